#include "ribbon/look/rounded_outline.h"

#include "forms/device_offset.h"
#include "forms/pictures/banded_fill.h"

#include <QPen>

#include <algorithm>
#include <cmath>

namespace ribbon {

QRectF outline(const QRect& rect) { return QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5); }

void strokeRoundedOutline(QPainter& painter, const QRect& rect, qreal radius, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // The straight runs are whole pixels only when the painter maps to the device by a whole-pixel offset
    // and a whole-number scale (the pen is then n device pixels wide, and covers them all).
    const int corner = int(std::ceil(radius)) + 1;
    if (!forms::wholePixelGrid(painter) || rect.width() <= 2 * corner || rect.height() <= 2 * corner) {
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
    // Each corner from a frame just larger than two corners, in the corner of the whole one:
    // the same pen near that corner, without stroking the whole frame four times.
    const QSize small(std::min(rect.width(), 2 * corner + 2), std::min(rect.height(), 2 * corner + 2));
    const QRect frames[] = {
        QRect(rect.topLeft(), small),
        QRect(QPoint(rect.right() - small.width() + 1, rect.top()), small),
        QRect(QPoint(rect.left(), rect.bottom() - small.height() + 1), small),
        QRect(QPoint(rect.right() - small.width() + 1, rect.bottom() - small.height() + 1), small),
    };
    for (int i = 0; i < 4; ++i) {
        painter.save();
        painter.setClipRect(corners[i], Qt::IntersectClip);
        painter.drawRoundedRect(outline(frames[i]), radius, radius);
        painter.restore();
    }
    const int across = rect.width() - 2 * corner, down = rect.height() - 2 * corner;
    painter.fillRect(QRect(rect.left() + corner, rect.top(), across, 1), color);
    painter.fillRect(QRect(rect.left() + corner, rect.bottom(), across, 1), color);
    forms::fillInBands(painter, QRect(rect.left(), rect.top() + corner, 1, down), color);
    forms::fillInBands(painter, QRect(rect.right(), rect.top() + corner, 1, down), color);
    painter.restore();
}

}  // namespace ribbon
