/*
 * Strokes a 1-pixel rounded outline with antialiased corners and, where the painter maps to whole
 * device pixels, draws the straight edges as solid one-pixel fills so they stay sharp.
 */
#include "rounded_outline.h"

#include "forms/device_offset.h"

#include <QPen>

#include <cmath>

namespace ribbon {

// Insets by half a pixel so the pen's centre falls on pixel centres: QRect(0,0,10,10) gives
// QRectF(0.5,0.5,9,9).
QRectF outline(const QRect& rect) { return QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5); }

void strokeRoundedOutline(QPainter& painter, const QRect& rect, qreal radius, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // The straight runs are whole pixels only when the painter maps to the device by a whole-pixel offset.
    const int corner = int(std::ceil(radius)) + 1;
    // With corner 4, a rectangle 8 or fewer pixels wide or high is drawn whole, as its straight
    // runs would be empty.
    if (!forms::wholePixelOffset(painter) || rect.width() <= 2 * corner || rect.height() <= 2 * corner) {
        painter.drawRoundedRect(outline(rect), radius, radius);
        painter.restore();
        return;
    }
    const QRect corners[] = {
        QRect(rect.left(), rect.top(), corner, corner),
        QRect(rect.right() - corner + 1, rect.top(), corner, corner),
        QRect(rect.left(), rect.bottom() - corner + 1, corner, corner),
        QRect(rect.right() - corner + 1, rect.bottom() - corner + 1, corner, corner),
    };
    // The whole rounded shape is drawn four times, each time clipped to one corner square, so only
    // the arcs come from it.
    for (const QRect& square : corners) {
        painter.save();
        painter.setClipRect(square, Qt::IntersectClip);
        painter.drawRoundedRect(outline(rect), radius, radius);
        painter.restore();
    }
    // Straight runs fill what lies between the corner squares: width 20 with corner 4 leaves 12.
    const int across = rect.width() - 2 * corner, down = rect.height() - 2 * corner;
    painter.fillRect(QRect(rect.left() + corner, rect.top(), across, 1), color);
    painter.fillRect(QRect(rect.left() + corner, rect.bottom(), across, 1), color);
    painter.fillRect(QRect(rect.left(), rect.top() + corner, 1, down), color);
    painter.fillRect(QRect(rect.right(), rect.top() + corner, 1, down), color);
    painter.restore();
}

}  // namespace ribbon
