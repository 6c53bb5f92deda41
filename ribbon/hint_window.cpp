/*
 * A frameless tool-tip window, never activated and ignored by the mouse, that shows one line of
 * text in a colour scheme's hint style. ShowHint stores text, font and scheme, sizes the window
 * from them, places it on the screen holding the anchor, and hands the result to present, which
 * shows and raises it. Painting is left to the scheme.
 */
#include "ribbon/hint_window.h"

#include "ribbon/look/color_scheme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace ribbon {

HintWindow::HintWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void HintWindow::ShowHint(const QString& text, const ColorScheme& scheme, const QFont& font, const QRect& anchor,
                          int below) {
    setFont(font);
    text_ = text;
    scheme_ = &scheme;
    // sizeHint reads the font, text and scheme just set, so they must come first.
    const QSize size = sizeHint();
    QPoint pos(anchor.left(), below);
    // With no screen at the anchor's centre, the hint stays at the anchor's left edge and `below`,
    // unclamped.
    if (const QScreen* screen = QGuiApplication::screenAt(anchor.center()))
        pos = place(size, anchor, below, screen->availableGeometry());
    present(text, scheme, font, QRect(pos, size));
}

void HintWindow::present(const QString& text, const ColorScheme& scheme, const QFont& font, const QRect& geometry) {
    text_ = text;
    scheme_ = &scheme;
    setFont(font);
    setGeometry(geometry);
    show();
    raise();
    update();
}

QPoint HintWindow::place(QSize size, const QRect& anchor, int below, const QRect& area) {
    const auto clampX = [&](int x) {
        // The max keeps the upper bound at or above the lower one, as std::clamp needs, so a hint
        // wider than the area sits at its left edge.
        return std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    };
    const auto clampY = [&](int y) {
        return std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    };
    const int gap = ColorScheme::kHintGap;
    // For example, area bottom 1079, below 1000, height 60: 1060 ≤ 1080, so it fits under the
    // button.
    if (below + size.height() <= area.bottom() + 1) return {clampX(anchor.left()), std::max(below, area.top())};
    const int above = anchor.top() - gap - size.height();
    if (above >= area.top()) return {clampX(anchor.left()), above};
    // No room above or below: beside the button, right if it fits, else left.
    const int y = clampY(anchor.top());
    const int right = anchor.right() + 1 + gap;
    if (right + size.width() <= area.right() + 1) return {right, y};
    return {clampX(anchor.left() - gap - size.width()), y};
}

QSize HintWindow::sizeHint() const {
    const QFontMetrics fm(font());
    // Before any scheme is given, the first scheme's margins size it.
    const QMargins margins = (scheme_ ? *scheme_ : ColorSchemes::first()).hintMargins();
    return QSize(fm.horizontalAdvance(text_), fm.height()).grownBy(margins);
}

void HintWindow::paintEvent(QPaintEvent*) {
    if (!scheme_) return;
    QPainter painter(this);
    scheme_->drawHint(painter, rect(), text_);
}

}  // namespace ribbon
