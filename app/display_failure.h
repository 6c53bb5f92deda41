#pragma once
// A display that cannot be reached, or not painted on, said in one line.
//
// Qt meets an X or Wayland display that is not there, or a platform it cannot start,
// with a fatal message and an abort (and a core dump). While a DisplayFailureGuard
// lives, which is while the application object connects to its display, a fatal
// message ends the program instead with exit code 1: where Qt could not reach the
// display server of a platform it tried, with our own line naming that display and
// what to do; otherwise (a platform that does not exist, a set-uid start) with Qt's
// own words. Qt's other messages of that time are held back, so that they do not bury
// that line, and passed on when the guard ends, or before Qt's words of a fatal one;
// where the environment makes warnings fatal, they are passed on as they come.

namespace app {

class DisplayFailureGuard {
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
};

// Whether Qt can paint on the screen the application object connected to; when it cannot
// (an X screen of fewer than 15 bits), says so in one line and returns false.
bool checkScreenDepth();

}  // namespace app
