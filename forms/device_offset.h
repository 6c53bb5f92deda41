#pragma once
// Whether a painter reaches its device by nothing but a whole-pixel shift, so that
// a pixel addressed in its coordinates is exactly one device pixel.

#include <QPainter>
#include <QPoint>
#include <QTransform>

#include <cmath>
#include <optional>

namespace forms {

inline std::optional<QPoint> WholePixelOffset(const QPainter& painter) {
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxTranslate) return std::nullopt;
    if (device.dx() != std::floor(device.dx()) || device.dy() != std::floor(device.dy())) return std::nullopt;
    return QPoint(int(device.dx()), int(device.dy()));
}

}  // namespace forms
