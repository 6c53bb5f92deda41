#pragma once
// The ribbon's look for a desktop in high contrast: flat, in the palette's own colours (window,
// text, highlight, tool tip), every state told apart by a fill or a ring of at least 3:1 against
// what lies beside it rather than by hue.

#include "ribbon/look/color_scheme.h"

#include <QPalette>

namespace ribbon {

// A palette is a high-contrast one when of its window and window text the darker is no lighter
// than #111111 (relative luminance 0.006) and the lighter no darker than #F6F6F6 (0.92), so at
// least 17:1 apart: the extremes of the desktops' high-contrast themes, never the greys of Qt's
// own palette, Breeze, Breeze Dark or Adwaita.
bool isHighContrastPalette(const QPalette& palette);
constexpr double kHighContrastDarkest = 0.006;
constexpr double kHighContrastLightest = 0.92;

class HighContrastScheme : public ColorScheme {
public:
    explicit HighContrastScheme(const QPalette& palette);

    void drawTabRow(QPainter& painter, const QRect& rect) const override;
    void drawTab(QPainter& painter, const QRect& rect, const QString& caption, TabLook look) const override;
    void drawGroupArea(QPainter& painter, const QRect& rect) const override;
    void drawGroup(QPainter& painter, const QRect& frame, const QRect& captionStrip,
                   const QString& caption) const override;
    void drawSeparator(QPainter& painter, const QRect& rect) const override;
    void drawButtonFace(QPainter& painter, const QRect& rect, ButtonLook look) const override;
    void drawCollapsedGroup(QPainter& painter, const QRect& frame, const QRect& button, ButtonLook look) const override;
    void drawGroupGlyph(QPainter& painter, const QRect& rect) const override;
    void drawScrollButton(QPainter& painter, const QRect& rect, int direction, bool hot) const override;
    void drawKeyTip(QPainter& painter, const QRect& rect, const QString& tip) const override;
    void drawKeyboardFrame(QPainter& painter, const QRect& rect) const override;
    void drawHint(QPainter& painter, const QRect& rect, const QString& text) const override;
    void drawStatusBar(QPainter& painter, const QRect& rect) const override;
    void drawSizeGrip(QPainter& painter, const QRect& rect) const override;

    QColor tabTextColor(TabLook look) const override;
    QColor buttonTextColor(bool enabled, ButtonLook look) const override;
    QColor hintTextColor() const override { return tipText_; }
    QColor keyTipTextColor() const override { return tipText_; }
    QColor keyboardFrameColor() const override { return text_; }
    QColor keyboardFrameEdge() const override { return window_; }

private:
    QColor window_, text_, disabledText_;
    QColor accent_, accentText_;  // a hot face; the highlight where it keeps its contrasts
    QColor tipBase_, tipText_;
};

}  // namespace ribbon
