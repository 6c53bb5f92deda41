#pragma once
// A display that cannot be reached, said in one line.
//
// Qt meets an X or Wayland display that is not there, or a platform it cannot start,
// with a fatal message and an abort (and a core dump). While a DisplayFailureGuard
// lives, which is while the application object connects to its display, a fatal
// message ends the program instead with our own line on stderr, naming the display
// and what to do, and exit code 1. Qt's other messages of that time are held back,
// so that they do not bury that line, and passed on when the guard ends.

namespace app {

class DisplayFailureGuard {
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
};

}  // namespace app
