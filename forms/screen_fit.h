#pragma once
// How large a top-level window's client area may open on a screen.
//
// The window, frame included, stays inside the screen's available area, and keeps the size it
// asks for wherever that fits. The frame is the one the platform reports. A compositor that
// draws the frame itself on Wayland reports none to Qt 6.4 (nor the bounds it would allow), so
// there a frame nobody reported is assumed: a title bar and borders sized from the title font,
// as window managers size theirs.

#include <QMargins>
#include <QSize>

namespace forms {

struct WindowFrame {
    QMargins reported;  // what the platform says, in logical pixels
    bool drawnUnseen = false;  // a compositor draws a frame that is not in `reported`
    int titleTextHeight = 0;  // the title font's text height, in logical pixels
    qreal devicePixelRatio = 1.0;
};

// The room the frame takes around the client area.
QMargins frameRoom(const WindowFrame& frame);

// `client` bounded so that it and its frame fit `available`.
QSize fitClient(const QSize& client, const QSize& available, const WindowFrame& frame);

}  // namespace forms
