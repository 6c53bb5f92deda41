/*
 * Turns a desktop palette into ribbon colours and draws every ribbon part flat in them.
 * isHighContrastPalette decides from the luminance of the window and window-text colours whether a
 * palette qualifies. The HighContrastScheme constructor reads the palette once and keeps the
 * highlight, tool-tip and disabled colours only where they hold their contrast floors. Otherwise
 * it falls back to the window and text pair. After that, the draw and text-colour methods only
 * read the stored colours, so a text colour always matches the fill its draw method paints. Every
 * outline comes from ring, which stays inside the rectangle it is given.
 */
#include "ribbon/look/high_contrast_scheme.h"

#include <QPainter>

#include <algorithm>

namespace ribbon {

namespace {

// Worked numbers: white gives a ratio of 21, so 21 × 0.05 − 0.05 = 1.0; black gives 1, so 0.
double relativeLuminance(const QColor& color) {
    // Against black: contrast = (L + 0.05) / 0.05.
    return contrastRatio(color, Qt::black) * 0.05 - 0.05;
}

// Every surface takes the window colour and every line or text the text colour. areaTop and
// areaBottom match, so any gradient between them comes out flat.
SchemeColors flatColors(const QColor& window, const QColor& text) {
    return SchemeColors{.tabRow = window,
                        .tabText = text,
                        .areaTop = window,
                        .areaBottom = window,
                        .groupFrame = text,
                        .captionStrip = window,
                        .captionText = text,
                        .buttonText = text,
                        .statusTop = window,
                        .statusBottom = window,
                        .statusText = text};
}

// A rectangle's outline `width` pixels wide, inside it.
void ring(QPainter& painter, const QRect& rect, int width, const QColor& color) {
    // A rectangle no wider or taller than two widths would have its sides overlap, so it is filled
    // whole; with width 2, a 4-pixel-wide rect is solid. Otherwise the top and bottom strips span
    // the full width and the side strips fit between them, so no corner is painted twice; bottom()
    // + 1 − width starts the last `width` rows.
    if (rect.width() <= 2 * width || rect.height() <= 2 * width) return painter.fillRect(rect, color);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), color);
    painter.fillRect(QRect(rect.left(), rect.bottom() + 1 - width, rect.width(), width), color);
    painter.fillRect(QRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width), color);
    painter.fillRect(QRect(rect.right() + 1 - width, rect.top() + width, width, rect.height() - 2 * width), color);
}

}  // namespace

// min and max make light-on-dark and dark-on-light palettes qualify alike; only the Active group
// is read.
bool isHighContrastPalette(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    const double a = relativeLuminance(window), b = relativeLuminance(text);
    return std::min(a, b) <= kHighContrastDarkest && std::max(a, b) >= kHighContrastLightest;
}

// The base class gets the flat colours; window_ and text_ keep the same two for the draw methods
// here.
HighContrastScheme::HighContrastScheme(const QPalette& palette)
    : ColorScheme(QStringLiteral("HighContrast"), flatColors(palette.color(QPalette::Active, QPalette::Window),
                                                             palette.color(QPalette::Active, QPalette::WindowText))),
      window_(palette.color(QPalette::Active, QPalette::Window)),
      text_(palette.color(QPalette::Active, QPalette::WindowText)) {
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor highlighted = palette.color(QPalette::Active, QPalette::HighlightedText);
    // A highlight too close to the window, or unreadable under its own text, gives way to the
    // window's colours reversed.
    const bool highlightHolds = contrastRatio(highlight, window_) >= kMinMarkContrast &&
                                contrastRatio(highlight, highlighted) >= kMinTextContrast;
    // Fill and text switch together, so a hot face's text is always the colour chosen to pair with
    // its fill.
    accent_ = highlightHolds ? highlight : text_;
    accentText_ = highlightHolds ? highlighted : window_;
    const QColor tipBase = palette.color(QPalette::Active, QPalette::ToolTipBase);
    const QColor tipText = palette.color(QPalette::Active, QPalette::ToolTipText);
    // The tool-tip pair is checked only against itself, at text level, not against the window
    // around the tip.
    const bool tipHolds = contrastRatio(tipBase, tipText) >= kMinTextContrast;
    tipBase_ = tipHolds ? tipBase : window_;
    tipText_ = tipHolds ? tipText : text_;
    const QColor disabled = palette.color(QPalette::Disabled, QPalette::WindowText);
    // Disabled text needs only the 3:1 mark level against the window; below that it falls back to
    // the ordinary text colour, the same as enabled text.
    disabledText_ = contrastRatio(disabled, window_) >= kMinMarkContrast ? disabled : text_;
}

// Selected tabs are filled with text_ by drawTab, so their caption takes window_; hot tabs sit on
// accent_, so they take accentText_.
QColor HighContrastScheme::tabTextColor(TabLook look) const {
    switch (look) {
    case TabLook::Selected: return window_;
    case TabLook::Hot: return accentText_;
    case TabLook::Normal: break;
    }
    return text_;
}

// Disabled wins over every look. Pressed faces are filled with text_, so they need window_; Down
// is only ringed, so its face stays the window and keeps text_.
QColor HighContrastScheme::buttonTextColor(bool enabled, ButtonLook look) const {
    if (!enabled) return disabledText_;
    switch (look) {
    case ButtonLook::Hot:
    case ButtonLook::DownHot: return accentText_;
    case ButtonLook::Pressed: return window_;
    case ButtonLook::Normal:
    case ButtonLook::Down: break;
    }
    return text_;
}

void HighContrastScheme::drawTabRow(QPainter& painter, const QRect& rect) const { painter.fillRect(rect, window_); }

void HighContrastScheme::drawTab(QPainter& painter, const QRect& rect, const QString& caption, TabLook look) const {
    // Selected: the text colour, standing on the area's top line; hot: the highlight.
    if (look == TabLook::Selected)
        painter.fillRect(rect.adjusted(0, 0, 0, 1), text_);
    else if (look == TabLook::Hot)
        painter.fillRect(rect, accent_);
    painter.setPen(tabTextColor(look));
    // The text rect is lowered by one pixel for every look, so a caption does not move when its
    // tab becomes selected.
    painter.drawText(rect.adjusted(0, 0, 0, 1), Qt::AlignCenter | Qt::TextSingleLine, caption);
}

void HighContrastScheme::drawGroupArea(QPainter& painter, const QRect& rect) const {
    painter.fillRect(rect, window_);
    ring(painter, rect, 1, text_);
}

void HighContrastScheme::drawGroup(QPainter& painter, const QRect& frame, const QRect& captionStrip,
                                   const QString& caption) const {
    painter.fillRect(frame, window_);
    ring(painter, frame, 1, text_);
    // A one-pixel line along the top of the caption strip parts the caption from the buttons above
    // it.
    painter.fillRect(QRect(captionStrip.topLeft(), QSize(captionStrip.width(), 1)), text_);
    painter.setPen(text_);
    const QFontMetrics fm(painter.font());
    // The caption is elided to 4 pixels under the strip's width, leaving 2 on each side.
    painter.drawText(captionStrip, Qt::AlignCenter | Qt::TextSingleLine,
                     fm.elidedText(caption, Qt::ElideRight, captionStrip.width() - 4));
}

void HighContrastScheme::drawSeparator(QPainter& painter, const QRect& rect) const {
    // One pixel wide at the rect's horizontal middle, stopping 3 pixels short of top and bottom: a
    // 60-high rect gives a 54-high line.
    painter.fillRect(QRect(rect.left() + rect.width() / 2, rect.top() + 3, 1, rect.height() - 6), text_);
}

void HighContrastScheme::drawButtonFace(QPainter& painter, const QRect& rect, ButtonLook look) const {
    switch (look) {
    // Normal draws nothing, so the group's window fill shows through.
    case ButtonLook::Normal: return;
    case ButtonLook::Hot: painter.fillRect(rect, accent_); return;
    case ButtonLook::Pressed: painter.fillRect(rect, text_); return;
    case ButtonLook::Down: ring(painter, rect, 2, accent_); return;
    case ButtonLook::DownHot:
        // Hot, and still ringed as checked: the window's colour parts the ring from the face.
        painter.fillRect(rect, accent_);
        // The outer 2 pixels of accent stay as the checked ring; the 1-pixel window ring inside
        // them separates it from the hot fill.
        ring(painter, rect.adjusted(2, 2, -2, -2), 1, window_);
        return;
    }
}

void HighContrastScheme::drawCollapsedGroup(QPainter& painter, const QRect& frame, const QRect& button,
                                            ButtonLook look) const {
    // Unlike drawGroup, no caption strip or caption is drawn; the caption belongs to the drop-down
    // button.
    painter.fillRect(frame, window_);
    ring(painter, frame, 1, text_);
    drawButtonFace(painter, button, look);
}

void HighContrastScheme::drawGroupGlyph(QPainter& painter, const QRect& rect) const {
    // The box is inset by a fifth on each side. For a 32-wide rect that is 6, so the box is 20
    // wide and cell = 4. The squares then start 3, 9 and 15 pixels into the box and end inside its
    // ring.
    const QRect box = rect.adjusted(rect.width() / 5, rect.height() / 5, -rect.width() / 5, -rect.height() / 5);
    painter.fillRect(box, window_);
    ring(painter, box, 1, text_);
    const int cell = std::max(2, box.width() / 5);
    for (int i = 0; i < 3; ++i)
        painter.fillRect(
            QRect(box.left() + cell / 2 + i * (cell + cell / 2) + 1, box.center().y() - cell / 2, cell, cell), text_);
}

void HighContrastScheme::drawScrollButton(QPainter& painter, const QRect& rect, int direction, bool hot) const {
    painter.fillRect(rect, hot ? accent_ : window_);
    ring(painter, rect, 1, text_);
    // save and restore keep the antialiasing, pen and brush from reaching later draws.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hot ? accentText_ : text_);
    const QPointF c = QRectF(rect).center();
    const qreal w = 3, h = 4;
    // The tip lies 3 pixels toward `direction` and the base 3 pixels the other way, 8 high;
    // direction 1 points right.
    const QPointF points[] = {QPointF(c.x() + direction * w, c.y()), QPointF(c.x() - direction * w, c.y() - h),
                              QPointF(c.x() - direction * w, c.y() + h)};
    painter.drawPolygon(points, 3);
    painter.restore();
}

void HighContrastScheme::drawKeyTip(QPainter& painter, const QRect& rect, const QString& tip) const {
    // Key tips use the tool-tip pair chosen in the constructor, ringed in its text colour.
    painter.fillRect(rect, tipBase_);
    ring(painter, rect, 1, tipText_);
    painter.setPen(tipText_);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, tip);
}

void HighContrastScheme::drawKeyboardFrame(QPainter& painter, const QRect& rect) const {
    // Two pixels of text colour edged on both sides by the window's: it reads on the window, the
    // highlight and the text colour's fill alike.
    const QRect outer = rect.adjusted(1, 1, -1, -1);
    // After a 1-pixel margin, the frame takes 4 pixels on each side (1 window, 2 text, 1 window).
    // Without room for more than that, nothing is drawn.
    if (outer.adjusted(4, 4, -4, -4).isEmpty()) return;
    ring(painter, outer, 1, window_);
    ring(painter, outer.adjusted(1, 1, -1, -1), 2, text_);
    ring(painter, outer.adjusted(3, 3, -3, -3), 1, window_);
}

void HighContrastScheme::drawHint(QPainter& painter, const QRect& rect, const QString& text) const {
    painter.fillRect(rect, tipBase_);
    ring(painter, rect, 1, tipText_);
    painter.setPen(tipText_);
    // The text sits inside hintMargins, 6 pixels left and right and 4 top and bottom.
    painter.drawText(rect.marginsRemoved(hintMargins()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void HighContrastScheme::drawStatusBar(QPainter& painter, const QRect& rect) const {
    painter.fillRect(rect, window_);
    // A one-pixel text-coloured line along the top parts the status bar from what is above it.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), text_);
}

void HighContrastScheme::drawSizeGrip(QPainter& painter, const QRect& rect) const {
    // Six 2 × 2 dots on a 4-pixel pitch make a staircase: one dot in the top row and three in the
    // bottom row, toward the bottom-right corner. The last few pixels of the corner stay clear.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col <= row; ++col)
            painter.fillRect(QRect(rect.right() - 4 - 4 * col, rect.bottom() - 4 - 4 * (2 - row), 2, 2), text_);
}

}  // namespace ribbon
