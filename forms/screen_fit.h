#pragma once
// How large a top-level window's client area may open on a screen.
//
// The window, frame included, stays inside the screen's available area, and keeps the size it
// asks for wherever that fits. An available area too small to hold a usable window (a panel's
// strut larger than the screen, a work area set to nothing) is not one a window manager means:
// the screen's whole geometry serves then. However small the area, the room given never goes
// below a usable window: a window that cannot be seen whole is better than one that cannot be
// used at all.
//
// The frame is the one the platform reports. A compositor that draws the frame itself on Wayland
// reports none to Qt 6.4 (nor the bounds it would allow), so there a frame nobody reported is
// assumed: a title bar and borders sized from the title font, as window managers size theirs.

#include <QMargins>
#include <QSize>

namespace forms {

struct WindowFrame {
    QMargins reported;  // what the platform says, in logical pixels
    bool drawnUnseen = false;  // a compositor draws a frame that is not in `reported`
    int titleTextHeight = 0;  // the title font's text height, in logical pixels
    qreal devicePixelRatio = 1.0;
};

// A screen's sizes, in logical pixels.
struct ScreenArea {
    QSize available;  // what the window manager leaves for windows
    QSize whole;
};

// The smallest client area the room given to a window ever comes to.
inline constexpr QSize kLeastUsableClient(320, 240);

// The room the frame takes around the client area.
QMargins frameRoom(const WindowFrame& frame);

// The largest client area that, with its frame, fits the screen.
QSize largestClient(const ScreenArea& screen, const WindowFrame& frame);

}  // namespace forms
