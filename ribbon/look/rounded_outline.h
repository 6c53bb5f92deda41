#pragma once
// The one-pixel rounded frame that the ribbon draws around areas, groups and buttons.

#include <QColor>
#include <QPainter>
#include <QRect>

namespace ribbon {

// A rectangle's outline through pixel centres, so a one-pixel pen lands on whole pixels.
QRectF outline(const QRect& rect);

// Exactly the pixels of an antialiased one-pixel pen along outline(rect) with
// rounded corners. Qt's antialiased stroke blends pixel by pixel, which makes a
// ribbon-wide frame cost a third of a millisecond (more at ratio 2); here only the
// corners take that path and the straight runs, which the pen covers fully at a
// whole-number ratio, are filled.
void strokeRoundedOutline(QPainter& painter, const QRect& rect, qreal radius, const QColor& color);

}  // namespace ribbon
