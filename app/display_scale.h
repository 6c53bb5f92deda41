#pragma once
// A scale the user set (QT_SCALE_FACTOR, QT_FONT_DPI) at which Qt can make no window, refused
// before Qt takes it.
//
// Qt 6.4 takes any global scale it is given: at zero, below zero, not a number or infinite the
// window gets no size and the program would idle unseen; below a hundredth the laid-out window is
// under a pixel, and far above a thousand its size overflows the window system's coordinates. A
// font resolution it takes from 1 up; the window's text is 11 pixels high at 96, and where one line
// of it would be taller than the largest window X can make, nothing of the window can show.
// Between those bounds the window shows, fitted to the screen. A value that is no number at all
// Qt ignores, as it does a resolution of 0 or below, and so does the check.

#include <QByteArray>

namespace app {

// The line that says why `value` of the variable `name` (QT_SCALE_FACTOR or QT_FONT_DPI) cannot
// be shown; empty where it can.
QByteArray displayScaleRefusal(const char* name, const QByteArray& value);

// Says that line on stderr for the first such variable set and returns false; true where there is none.
bool checkDisplayScale();

}  // namespace app
