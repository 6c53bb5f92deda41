/*
 * Paints five command pictograms, each on a 32-unit grid, and packs them into one transparent
 * sheet four cells wide. drawCommandIcons calls each painter in array order with the painter moved
 * to its cell's top-left corner and clipped to the 32 x 32 cell. A painter therefore draws in
 * local coordinates from 0 to 32 and cannot spill into a neighbour. Each painter sets its own pen
 * and brush before drawing, and a save and restore around each call undo the move and the clip
 * before the next cell.
 */
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace {

// A soft shadow made of stacked translucent outlines, so it stays identical
// from run to run without a blur filter.
void softShadow(QPainter& p, const QRectF& r, qreal radius) {
    // Paints three rounded rectangles from the outermost (i = 3, grown by 1.5 on each side, alpha
    // 26) to the innermost (i = 1, grown by 0.5, alpha 50). The overlapping layers darken toward
    // the middle. It leaves the pen at NoPen, so the caller sets a pen again afterwards.
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0x20, 0x28, 0x40, 26 + 12 * (3 - i)));
        p.drawRoundedRect(r.adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5), radius + i * 0.5, radius + i * 0.5);
    }
}

// A white sheet ruled with nine lines two units apart, from y = 7.5 to 23.5. Even lines run to x =
// 25 and odd ones stop at 17, so the page reads as paragraphs.
void textPage(QPainter& p) {
    const QRectF sheet(2.5, 5.5, 25, 20);
    // The shadow goes first, offset by 2, so the sheet then covers all of it but its lower-right
    // edge.
    softShadow(p, sheet.translated(2, 2), 1);
    p.setPen(QPen(QColor(0x4E, 0x62, 0x8C), 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(QColor(0x7E, 0x92, 0xB2), 1, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 9; ++i) {
        const qreal y = 7.5 + 2 * i;
        p.drawLine(QPointF(5, y), QPointF(i % 2 == 0 ? 25 : 17, y));
    }
}

void binoculars(QPainter& p) {
    // Builds a gradient across a given x span, so each piece gets its own highlight rather than
    // sharing one across the whole icon.
    auto metal = [](qreal x0, qreal x1) {
        QLinearGradient g(x0, 0, x1, 0);
        g.setColorAt(0, QColor(0x44, 0x54, 0x70));
        g.setColorAt(0.3, QColor(0xC8, 0xD4, 0xE6));
        g.setColorAt(0.55, QColor(0x7C, 0x8E, 0xAC));
        g.setColorAt(1, QColor(0x3A, 0x48, 0x62));
        return g;
    };
    const QColor edge(0x26, 0x30, 0x44);
    p.setPen(QPen(edge, 1));
    // Bridge first so the barrels overlap it.
    p.setBrush(metal(12, 20));
    p.drawRect(QRectF(12.5, 11.5, 7, 6));
    // One pass per barrel, at x = 2.5 and 17.5. In each pass the pen switches to NoPen for the
    // white glints and is set back to the edge pen at the end, because the next barrel's outlines
    // rely on it.
    for (const qreal x : {2.5, 17.5}) {
        p.setBrush(metal(x + 2, x + 9));
        p.drawRoundedRect(QRectF(x + 2, 3.5, 8, 8), 2, 2);
        p.setBrush(metal(x, x + 12));
        p.drawRoundedRect(QRectF(x, 9.5, 12, 19), 3, 3);
        QRadialGradient lens(x + 4.5, 22, 6);
        lens.setColorAt(0, QColor(0x9C, 0xC8, 0xF0));
        lens.setColorAt(0.6, QColor(0x2A, 0x4A, 0x7A));
        lens.setColorAt(1, QColor(0x10, 0x1C, 0x30));
        p.setBrush(lens);
        p.drawEllipse(QPointF(x + 6, 23.5), 4.5, 3.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(QPointF(x + 4.5, 22.3), 1.4, 1);
        p.drawRoundedRect(QRectF(x + 2.5, 11, 1.6, 7), 0.8, 0.8);
        p.setPen(QPen(edge, 1));
    }
}

void planDiagram(QPainter& p) {
    // Summary bar with a downward tip at each end.
    QPainterPath summary;
    summary.moveTo(2, 3);
    summary.lineTo(30, 3);
    summary.lineTo(30, 11);
    summary.lineTo(26.5, 7.5);
    summary.lineTo(5.5, 7.5);
    summary.lineTo(2, 11);
    summary.closeSubpath();
    QLinearGradient red(0, 3, 0, 11);
    red.setColorAt(0, QColor(0xFF, 0x70, 0x60));
    red.setColorAt(1, QColor(0xB8, 0x10, 0x10));
    p.setPen(QPen(QColor(0x70, 0x08, 0x08), 0.8));
    p.setBrush(red);
    p.drawPath(summary);

    const std::array<QRectF, 3> bars = {QRectF(2.5, 11.5, 8, 4), QRectF(12, 18.5, 8, 4), QRectF(21.5, 25.5, 8, 4)};
    // Loops over neighbouring pairs, so three bars give two arrows. Each arrow leaves the middle
    // of bar a's right edge, runs right to 3.5 units inside bar b, then drops to 2.2 above b's
    // top. The filled head reaches from 2.6 above b's top down to that top. For the first pair the
    // line runs from (10.5, 13.5) to (15.5, 13.5), then down to y 16.3, and the tip lands at
    // (15.5, 18.5).
    for (std::size_t i = 0; i + 1 < bars.size(); ++i) {
        // Bent arrow from the end of one task down onto the next.
        const QRectF& a = bars[i];
        const QRectF& b = bars[i + 1];
        const qreal x = b.left() + 3.5;
        p.setPen(QPen(QColor(0x18, 0x48, 0xC8), 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(
            QPolygonF{QPointF(a.right(), a.center().y()), QPointF(x, a.center().y()), QPointF(x, b.top() - 2.2)});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x18, 0x48, 0xC8));
        p.drawPolygon(QPolygonF{QPointF(x - 2, b.top() - 2.6), QPointF(x + 2, b.top() - 2.6), QPointF(x, b.top())});
    }
    // The bars are painted after the arrows, so their fills and outlines sit over the arrow ends.
    for (const QRectF& r : bars) {
        QLinearGradient green(0, r.top(), 0, r.bottom());
        green.setColorAt(0, QColor(0x9C, 0xEC, 0x7C));
        green.setColorAt(1, QColor(0x2C, 0x9C, 0x2C));
        p.setPen(QPen(QColor(0x14, 0x5C, 0x14), 0.8));
        p.setBrush(green);
        p.drawRect(r);
    }
}

// A dog-eared sheet whose shadow is a translucent copy of its path, offset by 1.2. Two check boxes
// follow, at y = 10.5 and 19.5, each with a grey line beside it.
void checklist(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(5.5, 2.5);
    sheet.lineTo(20.5, 2.5);
    sheet.lineTo(26.5, 8.5);
    sheet.lineTo(26.5, 29.5);
    sheet.lineTo(5.5, 29.5);
    sheet.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x28, 0x40, 40));
    p.drawPath(sheet.translated(1.2, 1.2));
    QLinearGradient paper(0, 2, 0, 30);
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, QColor(0xEC, 0xF0, 0xF6));
    p.setPen(QPen(QColor(0x70, 0x78, 0x88), 1));
    p.setBrush(paper);
    p.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(20.5, 2.5);
    fold.lineTo(20.5, 8.5);
    fold.lineTo(26.5, 8.5);
    fold.closeSubpath();
    p.setBrush(QColor(0xD4, 0xDA, 0xE4));
    p.drawPath(fold);
    for (const qreal y : {10.5, 19.5}) {
        p.setPen(QPen(QColor(0x80, 0x80, 0x88), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, y, 7, 7));
        p.setPen(QPen(QColor(0xA8, 0xB0, 0xC0), 1, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(18, y + 3.5), QPointF(24, y + 3.5));
        // The tick's long stroke ends 1.5 units above the box, so it crosses the box's top edge.
        p.setPen(QPen(QColor(0xD8, 0x14, 0x14), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(9.5, y + 3.5), QPointF(12, y + 6.2), QPointF(17, y - 1.5)});
    }
}

// Shades the triangle in two halves. The darker gradient fills the whole shape first. The lighter
// one is then painted again through a clip of the top half, above y = 16. The restore drops that
// clip before the outline is stroked around the full triangle.
void play(QPainter& p) {
    QPainterPath tri;
    tri.moveTo(7, 3.5);
    tri.lineTo(28, 16);
    tri.lineTo(7, 28.5);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x20, 0x50, 45));
    p.drawPath(tri.translated(1.2, 1.2));
    QLinearGradient lower(0, 16, 0, 29);
    lower.setColorAt(0, QColor(0x1A, 0x5C, 0xD0));
    lower.setColorAt(1, QColor(0x0C, 0x34, 0x92));
    p.setBrush(lower);
    p.drawPath(tri);
    p.save();
    p.setClipRect(QRectF(0, 0, 32, 16));
    QLinearGradient upper(0, 3, 0, 16);
    upper.setColorAt(0, QColor(0x9C, 0xCC, 0xFF));
    upper.setColorAt(1, QColor(0x48, 0x8C, 0xF0));
    p.setBrush(upper);
    p.drawPath(tri);
    p.restore();
    p.setPen(QPen(QColor(0x08, 0x24, 0x6C), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tri);
}

}  // namespace

QImage drawCommandIcons() {
    // In the image list's order: a button's LargeImageIndex is its place here. Four to a row, as
    // many rows as they need; the layout's image list says how many it takes.
    const std::array icons = {textPage, binoculars, planDiagram, checklist, play};
    constexpr int kCell = 32, kColumns = 4;
    // Rounds up. Five icons over four columns give (5 + 3) / 4 = 2 rows, so the sheet is 128 x 64,
    // and the last three cells of the second row stay transparent.
    const int rows = int(icons.size() + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCell, rows * kCell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // The save and restore undo each cell's clip and translation. Without them the offsets
        // would add up from one icon to the next.
        p.save();
        // Icon 4 lands in column 0 of row 1, so cx = 0 and cy = 32.
        const int cx = int(i % kColumns) * kCell, cy = int(i / kColumns) * kCell;
        p.setClipRect(cx, cy, kCell, kCell);
        p.translate(cx, cy);
        icons[i](p);
        p.restore();
    }
    return sheet;
}
