#pragma once
// A fill for narrow areas (a frame's side, the strip beside a picture): Qt's raster
// engine hands any fill taller than about a hundred device rows to its thread pool,
// and waking the pool costs far more than such a fill takes.

#include <QBrush>
#include <QPainter>
#include <QRect>

namespace forms {

// QPainter::fillRect in bands of at most 64 device rows.
void fillInBands(QPainter& painter, const QRect& rect, const QBrush& brush);

}  // namespace forms
