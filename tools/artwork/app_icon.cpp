#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// An open-flapped carton wrapped by a blue band, with an arrow dropping into it:
// a setup package being put together. Designed on a 32-unit grid and drawn as
// vectors at the requested size.
QImage drawAppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 32.0, size / 32.0);

    const QColor edge(0x5A, 0x3A, 0x14);
    const QPen outline(edge, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Shadow under the carton.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(QColor(0, 0, 0, 28));
        p.drawEllipse(QRectF(4 - i * 0.6, 27 - i * 0.3, 25 + i * 1.2, 4 + i * 0.6));
    }

    const QPolygonF front{QPointF(3, 13), QPointF(19, 16), QPointF(19, 29.5), QPointF(3, 26)};
    const QPolygonF side{QPointF(19, 16), QPointF(29, 12.5), QPointF(29, 25.5), QPointF(19, 29.5)};
    const QPolygonF inside{QPointF(3, 13), QPointF(13, 10), QPointF(29, 12.5), QPointF(19, 16)};
    const QPolygonF flapLeft{QPointF(3, 13), QPointF(13, 10), QPointF(9, 5.5), QPointF(0.8, 8.3)};
    const QPolygonF flapRight{QPointF(19, 16), QPointF(29, 12.5), QPointF(31.4, 17), QPointF(21.5, 21)};

    p.setPen(outline);
    p.setBrush(QColor(0x8A, 0x5C, 0x26));
    p.drawPolygon(inside);
    QLinearGradient flapGrad(0, 5, 0, 13);
    flapGrad.setColorAt(0, QColor(0xF2, 0xCC, 0x8C));
    flapGrad.setColorAt(1, QColor(0xD2, 0xA0, 0x5A));
    p.setBrush(flapGrad);
    p.drawPolygon(flapLeft);

    // The arrow drops into the open carton, so it is drawn before the front.
    QPainterPath arrow;
    arrow.moveTo(13.5, 1);
    arrow.lineTo(18.5, 1);
    arrow.lineTo(18.5, 8);
    arrow.lineTo(22, 8);
    arrow.lineTo(16, 14.5);
    arrow.lineTo(10, 8);
    arrow.lineTo(13.5, 8);
    arrow.closeSubpath();
    QLinearGradient green(10, 0, 22, 0);
    green.setColorAt(0, QColor(0x9A, 0xEE, 0x6A));
    green.setColorAt(1, QColor(0x1E, 0x8E, 0x1E));
    p.setPen(QPen(QColor(0x10, 0x50, 0x10), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(green);
    p.drawPath(arrow);

    p.setPen(outline);
    QLinearGradient frontGrad(3, 13, 19, 29);
    frontGrad.setColorAt(0, QColor(0xE8, 0xB8, 0x70));
    frontGrad.setColorAt(1, QColor(0xC4, 0x8A, 0x40));
    p.setBrush(frontGrad);
    p.drawPolygon(front);
    QLinearGradient sideGrad(19, 0, 29, 0);
    sideGrad.setColorAt(0, QColor(0xB0, 0x78, 0x34));
    sideGrad.setColorAt(1, QColor(0x96, 0x62, 0x28));
    p.setBrush(sideGrad);
    p.drawPolygon(side);
    p.setBrush(flapGrad);
    p.drawPolygon(flapRight);

    // The band around the carton, like a ribbon bar across a window.
    const QPolygonF bandFront{QPointF(3, 17.5), QPointF(19, 20.5), QPointF(19, 24.5), QPointF(3, 21.5)};
    const QPolygonF bandSide{QPointF(19, 20.5), QPointF(29, 16.8), QPointF(29, 20.8), QPointF(19, 24.5)};
    QLinearGradient blue(0, 17, 0, 25);
    blue.setColorAt(0, QColor(0x7C, 0xB8, 0xFF));
    blue.setColorAt(1, QColor(0x1A, 0x58, 0xC8));
    p.setPen(QPen(QColor(0x0C, 0x2E, 0x78), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(blue);
    p.drawPolygon(bandFront);
    p.setBrush(QColor(0x18, 0x4A, 0xA8));
    p.drawPolygon(bandSide);
    p.setPen(QPen(QColor(255, 255, 255, 150), 0.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 18.6), QPointF(18.5, 21.4));
    return image;
}
