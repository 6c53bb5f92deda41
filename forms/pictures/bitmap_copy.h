#pragma once
// Drawing a decoded picture onto the window.
//
// A picture's pixels are units of the painter's coordinates: on a high-density
// surface each becomes a block of device pixels, exact (n x n, unsmoothed) where
// the painter's scale is a whole number and smoothed where it is not.
//
// Qt draws a 24-bit blue-green-red bitmap through its generic pixel-format path,
// several times slower than a copy. When the painter's target is a 32-bit raster
// surface that it reaches with nothing but an offset and a whole-number scale,
// the rows are written there directly, inside the area the painter may touch;
// anything else (a fractional scale, a clip of the painter's own, opacity,
// another surface) is left to Qt.

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace forms {

// The bitmap's top-left pixel at rect's top-left corner, clipped by rect.
void drawBitmap(QPainter& painter, const QRect& rect, const QImage& bitmap);

// Copies the top-left `size` pixels of `bitmap` (Format_BGR888) so that they land
// at `topLeft` in the painter's logical coordinates. Returns false, having drawn
// nothing, when this painter needs Qt's own drawing.
bool copyBgrBitmap(QPainter& painter, QPoint topLeft, const QImage& bitmap, QSize size);

// One row: `count` pixels of blue, green, red to opaque 32-bit pixels.
void bgrRowToRgb32(const unsigned char* source, quint32* target, int count);

// The same at twice the width: `count` target pixels, each source pixel written twice
// (the last once when `count` is odd); the same pixels to `below` too unless it is null.
void bgrRowToRgb32Doubled(const unsigned char* source, quint32* target, quint32* below, int count);

// The implementations of the two row conversions that this processor can run, the portable
// one first; the functions above use the last. They give the same pixels, which a test of
// each shows on a machine whose processor would pick only one of them.
struct RowConversion {
    const char* name;
    void (*row)(const unsigned char* source, quint32* target, int count);
    void (*doubled)(const unsigned char* source, quint32* target, quint32* below, int count);
};
const std::vector<RowConversion>& rowConversions();

}  // namespace forms
