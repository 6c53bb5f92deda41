/*
 * Fills a rectangle in horizontal strips, each at most 64 device rows high.
 */
#include "forms/pictures/banded_fill.h"

#include <algorithm>
#include <cmath>

namespace forms {

void fillInBands(QPainter& painter, const QRect& rect, const QBrush& brush) {
    const qreal scale = std::max<qreal>(1, std::abs(painter.deviceTransform().m22()));
    // At scale 2, a band is 32 rows, so a 100-row fill goes in bands of 32, 32, 32 and 4.
    const int band = std::max(1, int(64 / scale));
    for (int top = rect.top(); top <= rect.bottom(); top += band)
        painter.fillRect(QRect(rect.left(), top, rect.width(), std::min(band, rect.bottom() - top + 1)), brush);
}

}  // namespace forms
