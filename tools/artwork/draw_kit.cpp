/*
 * Supplies the drawing helpers shared by the artwork painters: fixed fonts, text placed by the top
 * of its capitals, one-pixel dotted lines, tree expanders, a close button, scroll bars and a set
 * of pictograms. Fonts are sized in pixels with full hinting, and the sans face has kerning turned
 * off, so text metrics stay fixed for a given font set. glyph draws every pictogram in a 16 x 16
 * unit space. It saves the painter, turns on antialiasing, maps that space onto the box it is
 * given, and restores the painter at the end, so the shape helpers it calls may change pen, brush
 * and transform freely.
 */
#include "draw_kit.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace kit {

// Pixel size, not point size, so the height does not depend on screen resolution. With kerning
// off, a character's advance does not depend on its neighbours.
QFont uiFont(int pixelSize, bool bold, bool underline, bool italic) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setUnderline(underline);
    f.setItalic(italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The Monospace style hint lets font matching fall back to a fixed-pitch face if the named one is
// missing.
QFont monoFont(int pixelSize, bool italic) {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(pixelSize);
    f.setItalic(italic);
    f.setStyleHint(QFont::Monospace);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// drawText takes a baseline point, so the cap height, rounded to whole pixels, is added to put the
// tops of capital letters at capTop. With a cap height of 8.3, a capTop of 4 gives a baseline at
// 12.
void textAtCapTop(QPainter& p, int x, int capTop, const QString& text) {
    const QFontMetricsF fm(p.font());
    p.drawText(QPointF(x, capTop + std::round(fm.capHeight())), text);
}

// Sets every second pixel from x0 through x1, inclusive of x0. For 14 to 17 the pixels are 14 and
// 16, and if x1 < x0 nothing is drawn.
void dottedH(QPainter& p, int x0, int x1, int y, const QColor& c) {
    for (int x = x0; x <= x1; x += 2) p.fillRect(x, y, 1, 1, c);
}

// Same stepping as dottedH, down a column. An empty range, y1 < y0, draws nothing, which drawTree
// relies on for sections without entries.
void dottedV(QPainter& p, int x, int y0, int y1, const QColor& c) {
    for (int y = y0; y <= y1; y += 2) p.fillRect(x, y, 1, 1, c);
}

void dottedRect(QPainter& p, int x0, int y0, int x1, int y1, const QColor& c) {
    dottedH(p, x0, x1, y0, c);
    dottedH(p, x0, x1, y1, c);
    dottedV(p, x0, y0, y1, c);
    dottedV(p, x1, y0, y1, c);
}

// A 9 x 9 box: a grey border, a 7 x 7 gradient inside, and a black minus across its middle row at
// y + 4. A collapsed box adds the vertical bar to make a plus. drawTree passes top + 3, which puts
// the bar at top + 7, level with the dotted connectors.
void expander(QPainter& p, int x, int y, bool expanded) {
    p.fillRect(x, y, 9, 9, QColor(0x80, 0x80, 0x80));
    QLinearGradient g(x, y, x + 8, y + 8);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xD8, 0xD4, 0xC8));
    p.fillRect(x + 1, y + 1, 7, 7, g);
    p.fillRect(x + 2, y + 4, 5, 1, Qt::black);
    if (!expanded) p.fillRect(x + 4, y + 2, 1, 5, Qt::black);
}

// The half-unit offset puts the one-pixel outline on pixel centres, so it stays sharp and the
// button covers 13 x 13 pixels from (x, y). Save and restore keep antialiasing, pen and brush from
// leaking to the caller.
void closeButton(QPainter& p, int x, int y) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(x, y, x, y + 13);
    g.setColorAt(0, QColor(0xF0, 0x8A, 0x6E));
    g.setColorAt(1, QColor(0xC2, 0x35, 0x1A));
    p.setPen(QPen(QColor(0x8A, 0x22, 0x10), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(x + 0.5, y + 0.5, 12, 12), 2.5, 2.5);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x + 4, y + 4), QPointF(x + 9, y + 9));
    p.drawLine(QPointF(x + 9, y + 4), QPointF(x + 4, y + 9));
    p.restore();
}

namespace {

const QColor kTrack(0xF1, 0xF5, 0xFC);
const QColor kButtonEdge(0xA3, 0xB8, 0xE0);
const QColor kArrow(0x4D, 0x61, 0x85);

// The gradient runs across the bar's thickness: left to right for vertical pieces, top to bottom
// for horizontal ones. The outline is drawn one pixel short on the right and bottom so it stays
// inside r.
void scrollPiece(QPainter& p, const QRect& r, bool vertical) {
    QLinearGradient g(r.topLeft(), vertical ? r.topRight() : r.bottomLeft());
    g.setColorAt(0, QColor(0xE4, 0xEC, 0xFB));
    g.setColorAt(1, QColor(0xB9, 0xCD, 0xF4));
    p.fillRect(r, g);
    p.setPen(kButtonEdge);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// A triangle 7 units wide and 4 long, centred on c. Any direction other than 0, 1 or 2 points
// right.
void arrowHead(QPainter& p, QPointF c, int direction) {
    // direction: 0 up, 1 down, 2 left, 3 right
    QPolygonF t;
    switch (direction) {
    case 0: t << QPointF(c.x() - 3.5, c.y() + 2) << QPointF(c.x() + 3.5, c.y() + 2) << QPointF(c.x(), c.y() - 2); break;
    case 1: t << QPointF(c.x() - 3.5, c.y() - 2) << QPointF(c.x() + 3.5, c.y() - 2) << QPointF(c.x(), c.y() + 2); break;
    case 2: t << QPointF(c.x() + 2, c.y() - 3.5) << QPointF(c.x() + 2, c.y() + 3.5) << QPointF(c.x() - 2, c.y()); break;
    default:
        t << QPointF(c.x() - 2, c.y() - 3.5) << QPointF(c.x() - 2, c.y() + 3.5) << QPointF(c.x() + 2, c.y());
        break;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    p.drawPolygon(t);
    p.restore();
}

}  // namespace

// The bounds are inclusive, so the width is x1 - x0 + 1. Each arrow button is a square of that
// width at one end, and the thumb spans thumbTop to thumbBottom inclusive. For x0 = 0 and x1 = 16
// the buttons are 17 x 17.
void vScrollBar(QPainter& p, int x0, int y0, int x1, int y1, int thumbTop, int thumbBottom) {
    const int w = x1 - x0 + 1;
    p.fillRect(x0, y0, w, y1 - y0 + 1, kTrack);
    const QRect up(x0, y0, w, w), down(x0, y1 - w + 1, w, w);
    scrollPiece(p, up, true);
    scrollPiece(p, down, true);
    arrowHead(p, QRectF(up).center(), 0);
    arrowHead(p, QRectF(down).center(), 1);
    const QRect thumb(x0, thumbTop, w, thumbBottom - thumbTop + 1);
    scrollPiece(p, thumb, true);
    const int mid = (thumbTop + thumbBottom) / 2;
    // Four one-pixel grip lines at mid - 3, - 1, + 1 and + 3, inset 4 pixels from each side. mid
    // uses integer division, so an odd span rounds toward the top.
    for (int k = -3; k <= 3; k += 2) p.fillRect(x0 + 4, mid + k, w - 8, 1, QColor(0x8C, 0xA5, 0xD6));
}

// The mirror of vScrollBar. The height sets the button size, and the grip lines stand upright
// around the thumb's middle column.
void hScrollBar(QPainter& p, int x0, int y0, int x1, int y1, int thumbLeft, int thumbRight) {
    const int h = y1 - y0 + 1;
    p.fillRect(x0, y0, x1 - x0 + 1, h, kTrack);
    const QRect left(x0, y0, h, h), right(x1 - h + 1, y0, h, h);
    scrollPiece(p, left, false);
    scrollPiece(p, right, false);
    arrowHead(p, QRectF(left).center(), 2);
    arrowHead(p, QRectF(right).center(), 3);
    const QRect thumb(thumbLeft, y0, thumbRight - thumbLeft + 1, h);
    scrollPiece(p, thumb, false);
    const int mid = (thumbLeft + thumbRight) / 2;
    for (int k = -3; k <= 3; k += 2) p.fillRect(mid + k, y0 + 4, 1, h - 8, QColor(0x8C, 0xA5, 0xD6));
}

// ---------------------------------------------------------------------------
// Pictograms, drawn in a 16 x 16 unit space.

namespace {

// The gradient is pinned to x = 0 and varies only in y, so any shape is shaded by its height
// alone, wherever it lies along x.
QBrush vgrad(qreal y0, qreal y1, QColor top, QColor bottom) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// With fold set, a 4-unit corner is cut off the top right and its triangle is filled in a darker
// shade. With fold unset the outline is a plain rectangle. The body is a vertical gradient that
// ends in fill at the bottom.
void page(QPainter& p, QRectF r, QColor fill, QColor edge, bool fold = true) {
    const qreal f = fold ? 4 : 0;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - f, r.top());
    path.lineTo(r.right(), r.top() + f);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(edge, 1));
    p.setBrush(vgrad(r.top(), r.bottom(), fill.lighter(112), fill));
    p.drawPath(path);
    if (fold) {
        // Left open, so the fill still covers the triangle while the stroke draws only the fold's
        // two inner edges.
        QPainterPath ear;
        ear.moveTo(r.right() - f, r.top());
        ear.lineTo(r.right() - f, r.top() + f);
        ear.lineTo(r.right(), r.top() + f);
        p.setBrush(fill.darker(115));
        p.drawPath(ear);
    }
}

// Every third line, at i = 2, 5 and so on, stops halfway between x0 and x1, like the end of a
// paragraph.
void textLines(QPainter& p, qreal x0, qreal x1, qreal y0, int count, qreal pitch, QColor c) {
    p.setPen(QPen(c, 1));
    for (int i = 0; i < count; ++i) {
        const qreal y = y0 + i * pitch;
        p.drawLine(QPointF(x0, y), QPointF(i % 3 == 2 ? (x0 + x1) / 2 : x1, y));
    }
}

void disc(QPainter& p, QPointF c, qreal r, QColor light, QColor dark, QColor edge) {
    // The light centre sits up and left of the disc's centre, so the disc looks lit from the upper
    // left.
    QRadialGradient g(c.x() - r * 0.35, c.y() - r * 0.4, r * 1.4);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// Walks teeth * 4 points evenly around the circle, two at the outer radius and then two at the
// inner, which gives each tooth a flat top. With 7 teeth that is 28 points about 12.9 degrees
// apart. A white hole at 0.38 of the inner radius is drawn over the middle.
void gear(QPainter& p, QPointF c, qreal outer, qreal inner, int teeth, QColor body, QColor edge) {
    QPolygonF poly;
    const int steps = teeth * 4;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        const qreal r = (i % 4 < 2) ? outer : inner;
        poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    QRadialGradient g(c.x() - outer * 0.3, c.y() - outer * 0.3, outer * 1.5);
    g.setColorAt(0, body.lighter(140));
    g.setColorAt(1, body);
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    p.drawPolygon(poly);
    p.setBrush(Qt::white);
    p.drawEllipse(c, inner * 0.38, inner * 0.38);
}

// e, 22% of the height, is the height of the elliptical ends. The body path runs down the left
// side, around the lower half of the bottom ellipse and up the right side, and the full top
// ellipse is painted over it. drawArc measures angles in sixteenths of a degree, hence 180 * 16
// for the half-arc that marks a band a third of the way down.
void cylinder(QPainter& p, QRectF r, QColor body, QColor edge) {
    const qreal e = r.height() * 0.22;
    QLinearGradient g(r.left(), 0, r.right(), 0);
    g.setColorAt(0, body.darker(115));
    g.setColorAt(0.35, body.lighter(135));
    g.setColorAt(1, body.darker(130));
    QPainterPath path;
    path.moveTo(r.left(), r.top() + e / 2);
    path.lineTo(r.left(), r.bottom() - e / 2);
    path.arcTo(QRectF(r.left(), r.bottom() - e, r.width(), e), 180, 180);
    path.lineTo(r.right(), r.top() + e / 2);
    path.closeSubpath();
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    p.drawPath(path);
    p.setBrush(body.lighter(150));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), e));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(r.left(), r.top() + r.height() * 0.33, r.width(), e), 180 * 16, 180 * 16);
}

// d, 30% of the width, is the depth. The front is the lower-left face, and the top and side lean
// up and right by d. The top is lighter and the side darker, so the light seems to come from
// above.
void box3d(QPainter& p, QRectF r, QColor body, QColor edge) {
    const qreal d = r.width() * 0.3;
    QPolygonF front, top, side;
    front << QPointF(r.left(), r.top() + d) << QPointF(r.right() - d, r.top() + d) << QPointF(r.right() - d, r.bottom())
          << QPointF(r.left(), r.bottom());
    top << QPointF(r.left(), r.top() + d) << QPointF(r.left() + d, r.top()) << QPointF(r.right(), r.top())
        << QPointF(r.right() - d, r.top() + d);
    side << QPointF(r.right() - d, r.top() + d) << QPointF(r.right(), r.top()) << QPointF(r.right(), r.bottom() - d)
         << QPointF(r.right() - d, r.bottom());
    p.setPen(QPen(edge, 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(body);
    p.drawPolygon(front);
    p.setBrush(body.lighter(125));
    p.drawPolygon(top);
    p.setBrush(body.darker(120));
    p.drawPolygon(side);
}

// The title bar is 3 units high and inset by half a unit, so it sits inside the frame's stroke.
void window(QPainter& p, QRectF r, QColor title) {
    p.setPen(QPen(title.darker(150), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(r.top(), r.top() + 3, title.lighter(140), title));
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, 3));
}

// The darker back panel carries a tab at the upper left. The front face is drawn from 4.5 units
// down over it, leaving the tab and a strip of the back visible.
void folder(QPainter& p, QRectF r, QColor body, QColor edge) {
    QPainterPath back;
    back.moveTo(r.left(), r.top() + 1);
    back.lineTo(r.left() + 5, r.top() + 1);
    back.lineTo(r.left() + 6.5, r.top() + 2.5);
    back.lineTo(r.right(), r.top() + 2.5);
    back.lineTo(r.right(), r.bottom());
    back.lineTo(r.left(), r.bottom());
    back.closeSubpath();
    p.setPen(QPen(edge, 1));
    p.setBrush(body.darker(112));
    p.drawPath(back);
    p.setBrush(vgrad(r.top() + 4, r.bottom(), body.lighter(125), body));
    p.drawRect(QRectF(r.left(), r.top() + 4.5, r.width(), r.height() - 4.5));
}

// Two blobs of land on a lit disc, all scaled by r so the shape holds at any radius. The second
// blob closes back to its start at (c.x + 0.3 r, c.y + 0.2 r).
void globe(QPainter& p, QPointF c, qreal r) {
    disc(p, c, r, QColor(0x9F, 0xD4, 0xFF), QColor(0x1F, 0x5F, 0xC0), QColor(0x10, 0x3A, 0x80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3C, 0xA0, 0x3A));
    QPainterPath land;
    land.moveTo(c.x() - r * 0.6, c.y() - r * 0.5);
    land.cubicTo(c.x() - r * 0.1, c.y() - r * 0.9, c.x() + r * 0.1, c.y() - r * 0.2, c.x() - r * 0.2, c.y() + r * 0.1);
    land.cubicTo(c.x() - r * 0.4, c.y() + r * 0.4, c.x() - r * 0.9, c.y(), c.x() - r * 0.6, c.y() - r * 0.5);
    land.moveTo(c.x() + r * 0.3, c.y() + r * 0.2);
    land.cubicTo(c.x() + r * 0.8, c.y(), c.x() + r * 0.8, c.y() + r * 0.5, c.x() + r * 0.2, c.y() + r * 0.75);
    land.closeSubpath();
    p.drawPath(land);
}

// u is the unit direction and n its normal. The shaft is width wide, and the head is 1.8 × width
// long and twice that across. From (8, 12.5) to (15.5, 12.5) with width 2, the head starts at x =
// 11.9 and spans y 8.9 to 16.1. from and to must differ, or len is zero.
void arrowShape(QPainter& p, QPointF from, QPointF to, QColor c, qreal width) {
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u(d.x() / len, d.y() / len), n(-u.y(), u.x());
    const qreal head = width * 1.8;
    const QPointF base = to - u * head;
    QPolygonF poly;
    poly << from + n * (width / 2) << base + n * (width / 2) << base + n * head << to << base - n * head
         << base - n * (width / 2) << from - n * (width / 2);
    p.setPen(QPen(c.darker(140), 0.8, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPolygon(poly);
}

// Three points around at, scaled by s: a start down to the left, a low corner, and a longer rise
// to the upper right.
void tick(QPainter& p, QPointF at, qreal s, QColor c, qreal width) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF t;
    t << at + QPointF(-s * 0.5, 0) << at + QPointF(-s * 0.1, s * 0.4) << at + QPointF(s * 0.6, -s * 0.5);
    p.drawPolyline(t);
}

// The stand is drawn first, just below the screen's bottom edge, then the bezel. The blue screen
// sits 1.5 units inside the bezel on every side.
void monitor(QPainter& p, QRectF screen) {
    p.setPen(QPen(QColor(0x40, 0x48, 0x58), 1));
    p.setBrush(QColor(0xB8, 0xC0, 0xCC));
    p.drawRect(QRectF(screen.center().x() - 3, screen.bottom(), 6, 2));
    p.setBrush(QColor(0xDD, 0xE2, 0xEA));
    p.drawRoundedRect(screen, 1, 1);
    p.setBrush(vgrad(screen.top(), screen.bottom(), QColor(0x7F, 0xC4, 0xFF), QColor(0x21, 0x6A, 0xC9)));
    p.drawRect(screen.adjusted(1.5, 1.5, -1.5, -1.5));
}

}  // namespace

// Maps the 16 x 16 design space onto box, so a 32 x 32 box scales everything by 2. The helpers
// change pen, brush, font and transforms, and the closing restore hands the caller's painter back
// unchanged.
void glyph(QPainter& p, const QRectF& box, Glyph g) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(box.topLeft());
    p.scale(box.width() / 16.0, box.height() / 16.0);
    const QColor ink(0x40, 0x40, 0x48);
    switch (g) {
    case Glyph::Properties:
        page(p, QRectF(2.5, 0.5, 11, 15), QColor(0xF6, 0xF8, 0xFC), QColor(0x5A, 0x6A, 0x88));
        textLines(p, 4.5, 10.5, 4.5, 4, 2, QColor(0x4A, 0x78, 0xC0));
        // The gear is drawn last, at the page's lower right, so it overlaps the page's corner.
        gear(p, QPointF(11, 12), 3.6, 2.6, 7, QColor(0x9A, 0x9A, 0xA8), ink);
        break;
    case Glyph::Summary:
        disc(p, QPointF(8, 8), 7, QColor(0xB8, 0xDC, 0xFF), QColor(0x1E, 0x5C, 0xC4), QColor(0x12, 0x3C, 0x88));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 4.6), 1.2, 1.2);
        p.drawRoundedRect(QRectF(6.9, 6.6, 2.2, 6), 0.6, 0.6);
        break;
    case Glyph::AddRemove:
        monitor(p, QRectF(0.5, 1.5, 12, 10));
        disc(p, QPointF(11.5, 11.5), 4, QColor(0xA8, 0xF0, 0x90), QColor(0x2A, 0x9A, 0x20), QColor(0x16, 0x60, 0x10));
        p.setPen(QPen(Qt::white, 1.4));
        p.drawLine(QPointF(9.3, 11.5), QPointF(13.7, 11.5));
        p.drawLine(QPointF(11.5, 9.3), QPointF(11.5, 13.7));
        break;
    case Glyph::Requirements:
        monitor(p, QRectF(0.5, 1.5, 13, 10));
        // A pale halo keeps the tick readable against the blue screen.
        tick(p, QPointF(10, 10), 7, Qt::white, 3.6);
        // The green tick is drawn over the white one with a thinner pen, so the white shows as an
        // edge around it.
        tick(p, QPointF(10, 10), 7, QColor(0x1F, 0xA0, 0x1F), 2.2);
        break;
    case Glyph::Runtimes:
        // Three bars stacked from the bottom up, each one unit narrower on each side and 4 units
        // higher than the last. Their hues step from 270 through 240 to 210 degrees.
        for (int i = 0; i < 3; ++i) {
            const QColor c = QColor::fromHsv(270 - i * 30, 150, 220);
            p.setPen(QPen(c.darker(170), 1));
            p.setBrush(vgrad(0, 16, c.lighter(120), c));
            p.drawRoundedRect(QRectF(1.5 + i, 10.5 - i * 4, 13 - 2 * i, 4), 1, 1);
        }
        break;
    case Glyph::Features: {
        const QColor cs[3] = {QColor(0xE0, 0x40, 0x30), QColor(0x30, 0x90, 0xE0), QColor(0x40, 0xB0, 0x40)};
        const QPointF at[3] = {QPointF(1.5, 1.5), QPointF(8.5, 1.5), QPointF(5, 8.5)};
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(cs[i].darker(160), 1));
            p.setBrush(vgrad(at[i].y(), at[i].y() + 6, cs[i].lighter(140), cs[i]));
            p.drawRect(QRectF(at[i], QSizeF(6, 6)));
        }
        break;
    }
    case Glyph::Files:
        // The back page goes first so the yellow front page covers its lower left.
        page(p, QRectF(4.5, 0.5, 9, 11), QColor(0xFF, 0xFF, 0xFF), QColor(0x70, 0x70, 0x70));
        page(p, QRectF(1.5, 3.5, 9, 12), QColor(0xFF, 0xE0, 0x80), QColor(0x9A, 0x7A, 0x20));
        break;
    case Glyph::Registry: {
        // The upper box is drawn last, so it sits over the two boxes below it.
        const QPointF at[3] = {QPointF(1, 7), QPointF(8, 7), QPointF(4.5, 0.5)};
        for (const QPointF& a : at)
            box3d(p, QRectF(a, QSizeF(7, 7.5)), QColor(0x50, 0x70, 0xD8), QColor(0x20, 0x2A, 0x70));
        break;
    }
    case Glyph::Shortcuts:
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 4.5, 11, 11));
        p.setPen(QPen(QColor(0x1A, 0x50, 0xC0), 2.2, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        {
            QPainterPath a;
            a.moveTo(4, 13);
            a.cubicTo(4, 8, 7, 6, 11, 6);
            p.drawPath(a);
        }
        // The arrowhead is drawn after the curve, and the curve ends at x = 11 inside it, so the
        // curve's end is covered.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1A, 0x50, 0xC0));
        p.drawPolygon(QPolygonF{QPointF(10, 2.5), QPointF(15, 6), QPointF(10, 9.5)});
        break;
    case Glyph::Assemblies:
        gear(p, QPointF(6, 6), 5.5, 4, 8, QColor(0x8A, 0x50, 0xC0), QColor(0x40, 0x20, 0x60));
        gear(p, QPointF(11.5, 11.5), 4, 2.9, 7, QColor(0xC0, 0x70, 0xD0), QColor(0x40, 0x20, 0x60));
        break;
    case Glyph::FileAssociations:
        page(p, QRectF(2.5, 0.5, 10, 14), Qt::white, QColor(0x70, 0x70, 0x70));
        p.setPen(QPen(QColor(0xD0, 0x80, 0x10), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(4.5, 7, 5, 3.5), 1.7, 1.7);
        p.drawRoundedRect(QRectF(8, 9.5, 5, 3.5), 1.7, 1.7);
        break;
    case Glyph::Dialogs:
    // Dialogs and DialogWindow share the window frame. Dialogs adds a larger button and two text
    // lines, while DialogWindow adds only a smaller button.
    case Glyph::DialogWindow:
        window(p, QRectF(0.5, 2.5, 15, 12), QColor(0x2A, 0x62, 0xD8));
        p.setPen(QPen(QColor(0x9A, 0xA8, 0xC0), 1));
        p.setBrush(QColor(0xE8, 0xEC, 0xF4));
        if (g == Glyph::Dialogs) {
            p.drawRect(QRectF(8.5, 10.5, 5, 2.5));
            textLines(p, 2.5, 12.5, 7.5, 2, 2, QColor(0x90, 0x98, 0xA8));
        } else {
            p.drawRect(QRectF(9.5, 11, 4, 2));
        }
        break;
    case Glyph::Creatives: {
        QPainterPath pal;
        pal.addEllipse(QRectF(0.5, 2.5, 15, 11.5));
        QPainterPath hole;
        hole.addEllipse(QRectF(9, 9, 3.2, 3));
        p.setPen(QPen(QColor(0x8A, 0x60, 0x30), 1));
        p.setBrush(vgrad(2, 14, QColor(0xF4, 0xD8, 0xA8), QColor(0xD0, 0xA0, 0x60)));
        // The thumb hole is cut out of the palette path, so whatever lies behind shows through it
        // rather than being painted over.
        p.drawPath(pal.subtracted(hole));
        const QColor dots[4] = {Qt::red, QColor(0x20, 0x90, 0xF0), QColor(0xF0, 0xD0, 0x10), QColor(0x20, 0xB0, 0x30)};
        const QPointF at[4] = {QPointF(4, 6), QPointF(7.5, 4.8), QPointF(11.5, 5.6), QPointF(4.5, 10)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(at[i], 1.5, 1.5);
        }
        break;
    }
    case Glyph::License:
        page(p, QRectF(1.5, 0.5, 11, 15), Qt::white, QColor(0x70, 0x70, 0x70));
        textLines(p, 3.5, 10.5, 3.5, 4, 2, QColor(0x80, 0x80, 0x90));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC0, 0x20, 0x20));
        // The ribbon tails are drawn before the seal, so the seal covers their tops.
        p.drawPolygon(
            QPolygonF{QPointF(9.5, 12), QPointF(9, 16), QPointF(10.8, 15), QPointF(12.5, 16), QPointF(12, 12)});
        disc(p, QPointF(10.8, 11), 2.8, QColor(0xFF, 0x80, 0x70), QColor(0xC0, 0x10, 0x10), QColor(0x80, 0x10, 0x10));
        break;
    case Glyph::Odbc:
        cylinder(p, QRectF(1.5, 1.5, 9, 12), QColor(0xE8, 0xB8, 0x30), QColor(0x80, 0x60, 0x10));
        arrowShape(p, QPointF(8, 12.5), QPointF(15.5, 12.5), QColor(0x30, 0x90, 0x30), 2);
        break;
    case Glyph::Services: gear(p, QPointF(8, 8), 7, 5, 9, QColor(0xF0, 0x90, 0x20), QColor(0x70, 0x40, 0x08)); break;
    case Glyph::Environment:
        p.setPen(QPen(QColor(0x30, 0x60, 0x30), 1));
        p.setBrush(vgrad(1, 15, QColor(0xD8, 0xF4, 0xC8), QColor(0x80, 0xC8, 0x60)));
        p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
        p.setPen(QPen(QColor(0x10, 0x40, 0x10), 1.4));
        p.drawLine(QPointF(3, 6), QPointF(6, 10));
        p.drawLine(QPointF(6, 6), QPointF(3, 10));
        p.drawLine(QPointF(8.5, 7), QPointF(13, 7));
        p.drawLine(QPointF(8.5, 9.5), QPointF(13, 9.5));
        break;
    case Glyph::AccessControl:
        p.setPen(QPen(QColor(0x70, 0x70, 0x78), 1.8));
        p.setBrush(Qt::NoBrush);
        // The shackle is the upper half of an ellipse; arc angles are in sixteenths of a degree.
        // Short legs run down from its ends, and the body drawn next hides their lower part.
        p.drawArc(QRectF(4, 1, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(4, 6), QPointF(4, 8));
        p.drawLine(QPointF(12, 6), QPointF(12, 8));
        p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
        p.setBrush(vgrad(7, 15, QColor(0xFF, 0xE0, 0x60), QColor(0xD0, 0x98, 0x10)));
        p.drawRoundedRect(QRectF(2, 7.5, 12, 8), 1.2, 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x50, 0x38, 0x00));
        p.drawEllipse(QPointF(8, 10.8), 1.3, 1.3);
        p.drawRect(QRectF(7.4, 11, 1.2, 2.8));
        break;
    case Glyph::RunPrograms:
        window(p, QRectF(0.5, 0.5, 13, 11), QColor(0x60, 0x70, 0x90));
        p.setPen(QPen(QColor(0x10, 0x60, 0x10), 1));
        p.setBrush(vgrad(6, 16, QColor(0x90, 0xF0, 0x70), QColor(0x20, 0xA0, 0x20)));
        p.drawPolygon(QPolygonF{QPointF(7.5, 6.5), QPointF(15.5, 11), QPointF(7.5, 15.5)});
        break;
    case Glyph::Drivers:
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1.2));
        // Grid lines at 4, 6.7, 9.4 and 12.1 across the whole box, drawn before the chip, so only
        // their ends beyond the chip's edges show, as pins.
        for (int i = 0; i < 4; ++i) {
            const qreal v = 4 + i * 2.7;
            p.drawLine(QPointF(v, 0.5), QPointF(v, 15.5));
            p.drawLine(QPointF(0.5, v), QPointF(15.5, v));
        }
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(vgrad(2, 14, QColor(0x60, 0x60, 0x68), QColor(0x20, 0x20, 0x28)));
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0xC0, 0x40));
        p.drawEllipse(QPointF(5, 5), 1, 1);
        break;
    case Glyph::WebSites: globe(p, QPointF(8, 8), 7); break;
    case Glyph::SharedFolders:
        folder(p, QRectF(0.5, 1.5, 15, 12), QColor(0xF6, 0xD0, 0x60), QColor(0x9A, 0x78, 0x20));
        p.setPen(QPen(QColor(0x20, 0x40, 0x90), 1));
        p.setBrush(QColor(0x40, 0x80, 0xE0));
        p.drawPolygon(QPolygonF{QPointF(1, 15.5), QPointF(5, 11.5), QPointF(11, 11.5), QPointF(15, 15.5)});
        break;
    case Glyph::SqlDatabases:
        cylinder(p, QRectF(2.5, 0.5, 11, 15), QColor(0x40, 0x80, 0xD8), QColor(0x18, 0x38, 0x70));
        break;
    case Glyph::BuildSettings:
        box3d(p, QRectF(0.5, 4, 11, 11.5), QColor(0xC8, 0x98, 0x58), QColor(0x60, 0x40, 0x18));
        gear(p, QPointF(11.5, 5), 4.2, 3, 8, QColor(0x90, 0xA0, 0xB8), QColor(0x30, 0x38, 0x48));
        break;
    case Glyph::WebMedia:
        globe(p, QPointF(6.5, 6.5), 6);
        // The box is drawn after the globe, so it covers the globe's lower right.
        box3d(p, QRectF(7.5, 7.5, 8, 8), QColor(0xC8, 0x98, 0x58), QColor(0x60, 0x40, 0x18));
        break;
    case Glyph::CodeSigning:
        page(p, QRectF(0.5, 1.5, 15, 11), QColor(0xFF, 0xF8, 0xE0), QColor(0x90, 0x80, 0x50), false);
        textLines(p, 2.5, 9, 4.5, 2, 2, QColor(0x90, 0x80, 0x60));
        p.setPen(QPen(QColor(0x20, 0x30, 0xA0), 1, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        {
            QPainterPath s;
            s.moveTo(2.5, 10);
            s.cubicTo(4, 7, 5, 11, 6.5, 9);
            s.cubicTo(7.5, 8, 7.5, 10.5, 9, 9.5);
            p.drawPath(s);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC0, 0x20, 0x20));
        p.drawPolygon(
            QPolygonF{QPointF(11, 12), QPointF(10.5, 16), QPointF(12.2, 15), QPointF(14, 16), QPointF(13.5, 12)});
        disc(p, QPointF(12.3, 10.5), 2.6, QColor(0xFF, 0xE0, 0x60), QColor(0xD0, 0x90, 0x10), QColor(0x80, 0x50, 0x00));
        break;
    case Glyph::MergeModules:
        box3d(p, QRectF(0.5, 0.5, 7.5, 7.5), QColor(0x60, 0xB0, 0x60), QColor(0x20, 0x50, 0x20));
        box3d(p, QRectF(7.5, 7.5, 8, 8), QColor(0xC8, 0x98, 0x58), QColor(0x60, 0x40, 0x18));
        arrowShape(p, QPointF(3, 9), QPointF(6.5, 13.5), QColor(0x30, 0x70, 0xE0), 1.6);
        break;
    case Glyph::Patches: {
        p.save();
        // Drawn in a frame turned 40 degrees anticlockwise about the centre (8, 8), so the band is
        // laid out around zero. Save and restore confine the turn to this glyph.
        p.translate(8, 8);
        p.rotate(-40);
        p.setPen(QPen(QColor(0x90, 0x60, 0x30), 1));
        p.setBrush(vgrad(-3.5, 3.5, QColor(0xF8, 0xD8, 0xB0), QColor(0xE0, 0xA8, 0x70)));
        p.drawRoundedRect(QRectF(-7.5, -3, 15, 6), 3, 3);
        p.setBrush(QColor(0xFF, 0xF0, 0xE0));
        p.drawRect(QRectF(-2.5, -3, 5, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC0, 0x90, 0x70));
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) p.drawEllipse(QPointF(-1 + 2 * i, -1 + 2 * j), 0.45, 0.45);
        p.restore();
        break;
    }
    case Glyph::ScheduledTasks:
        disc(p, QPointF(8, 8), 7, Qt::white, QColor(0xC8, 0xD4, 0xE8), QColor(0x30, 0x40, 0x70));
        p.setPen(QPen(QColor(0x20, 0x20, 0x30), 1.4, Qt::SolidLine, Qt::RoundCap));
        // Two hands from the centre in the dark pen, then a thin red third hand pointing to the
        // lower left.
        p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
        p.drawLine(QPointF(8, 8), QPointF(11.5, 9.5));
        p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 0.8));
        p.drawLine(QPointF(8, 8), QPointF(5, 12));
        break;
    case Glyph::UpdatePacks:
        box3d(p, QRectF(0.5, 5, 11, 10.5), QColor(0xC8, 0x98, 0x58), QColor(0x60, 0x40, 0x18));
        arrowShape(p, QPointF(12, 0.5), QPointF(12, 10), QColor(0x30, 0xB0, 0x30), 2.4);
        break;
    case Glyph::Versions:
        // The pages are drawn back to front. The back page (i = 2) sits at the upper right, and
        // only the front page (i = 0) is tinted and folded. The 6-pixel font is in glyph units, so
        // it scales with the box.
        for (int i = 2; i >= 0; --i)
            page(p, QRectF(0.5 + i * 2, 0.5 + (2 - i) * 2, 10, 11), i == 0 ? QColor(0xE8, 0xF2, 0xFF) : Qt::white,
                 QColor(0x50, 0x60, 0x80), i == 0);
        p.setPen(QColor(0x20, 0x40, 0xA0));
        p.setFont(uiFont(6, true));
        p.drawText(QRectF(0.5, 7, 10, 7), Qt::AlignCenter, QStringLiteral("1.2"));
        break;
    case Glyph::Folder:
        folder(p, QRectF(0.5, 1.5, 15, 12.5), QColor(0xF8, 0xD4, 0x58), QColor(0xA0, 0x78, 0x18));
        break;
    case Glyph::Package:
        box3d(p, QRectF(1, 1.5, 14, 13.5), QColor(0xD0, 0xA0, 0x60), QColor(0x60, 0x40, 0x18));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x60, 0xC0));
        // A blue strap across the box's front face, drawn after the box so it lies on top.
        p.drawRect(QRectF(4.2, 5.7, 2.2, 9));
        break;
    case Glyph::SupportFile:
        page(p, QRectF(2.5, 1.5, 11, 14), QColor(0xFF, 0xE8, 0x90), QColor(0x9A, 0x7A, 0x20));
        p.setPen(QPen(QColor(0x20, 0x50, 0xC8), 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(4.3, 0.5, 2.6, 7), 1.3, 1.3);
        p.drawLine(QPointF(5.6, 2.5), QPointF(5.6, 6));
        break;
    case Glyph::ScriptFile:
        page(p, QRectF(2.5, 0.5, 11, 15), Qt::white, QColor(0x60, 0x60, 0x70));
        textLines(p, 4.5, 11, 4, 5, 2, QColor(0x20, 0x80, 0x20));
        break;
    case Glyph::Globe: globe(p, QPointF(8, 8), 6.5); break;
    }
    p.restore();
}

}  // namespace kit
