#pragma once
// Colour schemes: one object both measures the ribbon for a font and draws
// every part of it, all from a handful of base colours. "Blue", "Black" and
// "Silver" are registered in that order; a new ribbon takes the first.

#include "ribbon/look/ribbon_layout.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QPainter;

namespace ribbon {

struct SchemeColors {
    QColor tabRow, tabText;
    QColor areaTop, areaBottom;  // selected tab and group area
    QColor groupFrame, captionStrip, captionText;
    QColor buttonText;
    QColor statusTop, statusBottom, statusText;
};

struct StatusBarMetrics {
    int height = 0;
    int gripSize = 0;  // square, in the bottom right corner
};

enum class TabLook { Normal, Hot, Selected };
enum class ButtonLook { Normal, Hot, Pressed, Down, DownHot };

// WCAG 2 contrast ratio of two colours, from 1 (the same luminance) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
// What every ribbon text keeps against what is behind it: level AA for text of the ribbon's size.
constexpr double kMinTextContrast = 4.5;
// What a mark that is not text, as the keyboard's frame, keeps against everything beside it.
constexpr double kMinMarkContrast = 3.0;

class ColorScheme {
public:
    ColorScheme(const QString& name, const SchemeColors& colors);
    virtual ~ColorScheme() = default;

    const QString& Name() const { return name_; }
    const SchemeColors& colors() const { return colors_; }

    // Sizes for a font and the large images' size (32 x 32 without one); at a text height of 13
    // and 32 x 32 pictures the ribbon is 116 pixels high.
    RibbonMetrics measure(const QFontMetrics& font, QSize picture = {}) const;
    // The status bar for its font: as high as the tab row, 23 at a text height of 13.
    StatusBarMetrics measureStatusBar(const QFontMetrics& font) const;

    virtual void drawTabRow(QPainter& painter, const QRect& rect) const;
    virtual void drawTab(QPainter& painter, const QRect& rect, const QString& caption, TabLook look) const;
    virtual void drawGroupArea(QPainter& painter, const QRect& rect) const;
    virtual void drawGroup(QPainter& painter, const QRect& frame, const QRect& captionStrip,
                           const QString& caption) const;
    virtual void drawSeparator(QPainter& painter, const QRect& rect) const;
    virtual void drawButtonFace(QPainter& painter, const QRect& rect, ButtonLook look) const;
    void drawButtonCaption(QPainter& painter, const QRect& rect, const QStringList& lines, bool enabled,
                           ButtonLook look) const;
    // A collapsed group: its frame without a caption strip, and the drop-down button's face in it.
    virtual void drawCollapsedGroup(QPainter& painter, const QRect& frame, const QRect& button, ButtonLook look) const;
    // Stands in for a picture where a collapsed group has none.
    virtual void drawGroupGlyph(QPainter& painter, const QRect& rect) const;
    virtual void drawDropDownArrow(QPainter& painter, const QRect& rect) const;
    // `direction` -1 points left, 1 right.
    virtual void drawScrollButton(QPainter& painter, const QRect& rect, int direction, bool hot) const;
    virtual void drawKeyTip(QPainter& painter, const QRect& rect, const QString& tip) const;
    // The keyboard's place among tabs and buttons while key tips are on.
    virtual void drawKeyboardFrame(QPainter& painter, const QRect& rect) const;
    virtual void drawHint(QPainter& painter, const QRect& rect, const QString& text) const;
    virtual void drawStatusBar(QPainter& painter, const QRect& rect) const;
    virtual void drawSizeGrip(QPainter& painter, const QRect& rect) const;

    virtual QColor tabTextColor(TabLook look) const;
    virtual QColor buttonTextColor(bool enabled, ButtonLook look) const;
    virtual QColor hintTextColor() const;
    virtual QColor keyTipTextColor() const { return colors_.buttonText; }
    virtual QColor keyboardFrameColor() const { return colors_.buttonText; }
    // A second colour edging the keyboard's frame where one colour cannot stand out from every face
    // it sits on; invalid for none.
    virtual QColor keyboardFrameEdge() const { return {}; }
    virtual QColor statusBarTextColor() const { return colors_.statusText; }
    // The hint window's padding around its text.
    QMargins hintMargins() const { return QMargins(6, 4, 6, 4); }
    // Between a hint and what it is for: the button beside or below it, the surface above it.
    static constexpr int kHintGap = 2;

private:
    QString name_;
    SchemeColors colors_;
};

class ColorSchemes {
public:
    // By name without regard to case; null when there is none.
    static const ColorScheme* find(const QString& name);
    static const ColorScheme& first();
    static QStringList names();
};

}  // namespace ribbon
