#include "forms/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// Title bars are their text with padding, their buttons somewhat taller: three text heights hold
// every one we know (Breeze's is 37 pixels over a 17-pixel font, sway's about 25 over 13).
constexpr int kTitleBarTextHeights = 3;
constexpr int kBorderDivisor = 3;

}  // namespace

QMargins frameRoom(const WindowFrame& frame) {
    QMargins room = frame.reported;
    if (room.isNull() && frame.drawnUnseen) {
        const int text = std::max(frame.titleTextHeight, 1);
        const int border = (text + kBorderDivisor - 1) / kBorderDivisor;
        room = QMargins(border, kTitleBarTextHeights * text + border, border, border);
    }
    // At a fractional ratio the frame is rounded to logical pixels, perhaps down: allow one more on each side.
    if (frame.devicePixelRatio != std::floor(frame.devicePixelRatio) && !room.isNull()) room += QMargins(1, 1, 1, 1);
    return room;
}

QSize largestClient(const ScreenArea& screen, const WindowFrame& frame) {
    const QMargins room = frameRoom(frame);
    const QSize available = screen.available.shrunkBy(room);
    const bool usable =
        available.width() >= kLeastUsableClient.width() && available.height() >= kLeastUsableClient.height();
    return (usable ? available : screen.whole.shrunkBy(room)).expandedTo(kLeastUsableClient);
}

}  // namespace forms
