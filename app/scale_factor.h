#pragma once
// A global scale (QT_SCALE_FACTOR) at which Qt can make no window, refused before Qt takes it.
//
// Qt 6.4 takes any number it is given: at zero, below zero, not a number or infinite, the window
// gets no size and the program would idle unseen; below a hundredth the laid-out window is under
// a pixel, and far above a thousand its size overflows the window system's coordinates. Between
// those the window shows, fitted to the screen. A value that is no number at all Qt ignores, and
// so is it here.

#include <QByteArray>

namespace app {

// The line that says why `value` of QT_SCALE_FACTOR cannot be shown; empty where it can.
QByteArray scaleFactorRefusal(const QByteArray& value);

// Says that line on stderr and returns false where QT_SCALE_FACTOR is set to such a value.
bool checkScaleFactor();

}  // namespace app
