#pragma once
// Whether a painter reaches its device by a whole-pixel shift and a whole-number
// scale, so that a unit of its coordinates is exactly a block of device pixels.

#include <QPainter>
#include <QPoint>
#include <QTransform>

#include <cmath>
#include <optional>

namespace forms {

struct PixelGrid {
    QPoint offset;  // where the painter's origin lies, in device pixels
    int scale = 1;  // device pixels per unit, each way
};

inline std::optional<PixelGrid> wholePixelGrid(const QPainter& painter) {
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale) return std::nullopt;
    const qreal scale = device.m11();
    if (scale < 1 || scale != device.m22() || scale != std::floor(scale)) return std::nullopt;
    if (device.dx() != std::floor(device.dx()) || device.dy() != std::floor(device.dy())) return std::nullopt;
    return PixelGrid{QPoint(int(device.dx()), int(device.dy())), int(scale)};
}

}  // namespace forms
