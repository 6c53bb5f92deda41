/*
 * Paints each part of the ribbon, its status bar, key tips, hints and keyboard frame in one of
 * three built-in colour schemes, and measures the ribbon's sizes from the font. A ColorScheme
 * holds one SchemeColors set, and every draw method derives its shades from that set through the
 * shared helpers mix, vertical, frameRounded and gloss. Button faces and hints use fixed colours
 * that are the same in every scheme. The schemes are built once, on first use, in a function-local
 * list, and ColorSchemes looks them up there by name, ignoring case.
 */
#include "ribbon/look/color_scheme.h"

#include "ribbon/look/rounded_outline.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ribbon {

namespace {

// The same for every scheme: the warm highlight of a hot, pressed or checked button.
struct FaceColors {
    // Top and bottom are the gloss gradient's end colours, and frame is the outline drawn round
    // the face.
    QColor top, bottom, frame;
};
const FaceColors kHot{QColor(0xFF, 0xF5, 0xCC), QColor(0xFF, 0xDB, 0x75), QColor(0xDB, 0xCE, 0x99)};
const FaceColors kPressed{QColor(0xFC, 0xB6, 0x7A), QColor(0xF9, 0x96, 0x3B), QColor(0x8B, 0x76, 0x54)};
// DownHot has no constant of its own: drawButtonFace builds it halfway between this and kPressed,
// keeping this frame.
const FaceColors kDown{QColor(0xFF, 0xD9, 0xAA), QColor(0xFF, 0xBB, 0x5C), QColor(0xC2, 0xA9, 0x78)};
// Used by drawHint and hintTextColor, so hints look the same whatever scheme is chosen.
const QColor kHintTop(0xFF, 0xFF, 0xFF), kHintBottom(0xE4, 0xE4, 0xF0), kHintFrame(0x76, 0x76, 0x76),
    kHintText(0x4C, 0x4C, 0x4C);

// Linear blend of each channel, alpha included: t 0 gives a and t 1 gives b, so mix(black, white,
// 0.25) is a grey of 0.25 in every channel. Every call in this file passes a t between 0 and 1.
QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Takes the colour by value, so the caller's colour keeps its alpha; alpha runs from 0 to 255.
QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

// The gradient's end points are in the rect's own coordinates, so it only fits shapes painted
// inside that rect.
QLinearGradient vertical(const QRectF& rect, const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

// Relative luminance of an sRGB colour: each channel is linearised, then weighted, and the weights
// sum to 1. White gives 1 and black gives 0.
double luminance(const QColor& color) {
    const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// Lightens `ground` by up to `most` toward white, but no further than `text` stays readable on it.
QColor lightenedUnder(const QColor& ground, qreal most, const QColor& text) {
    // Tries the strongest lightening first and steps down by 0.01, so the result is the lightest
    // shade that still gives the text kMinTextContrast. With most at 0.4 it tests 0.40, 0.39 and
    // so on.
    for (qreal t = most; t > 0; t -= 0.01) {
        // Going through QRgb rounds the colour to 8 bits and makes it opaque, because fromRgb
        // ignores QRgb's alpha; the contrast is therefore tested on exactly the colour that gets
        // painted.
        const QColor lighter = QColor::fromRgb(mix(ground, Qt::white, t).rgb());
        if (contrastRatio(lighter, text) >= kMinTextContrast) return lighter;
    }
    // No step keeps the text readable, so the ground stays as it was.
    return ground;
}

// Fills without a pen, then strokes the outline only if frame is valid, so passing QColor() gives
// a face with no line. The brush stays set afterwards, which is why every caller here wraps this
// call in save and restore.
void frameRounded(QPainter& painter, const QRect& rect, qreal radius, const QBrush& fill, const QColor& frame) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(outline(rect), radius, radius);
    if (frame.isValid()) strokeRoundedOutline(painter, rect, radius, frame);
}

// Top rounded, bottom square: a tab standing on the group area.
QPainterPath tabPath(const QRectF& r, qreal radius) {
    // The path is left open along the bottom: a stroke draws no bottom edge, so the selected tab
    // merges into the group area, while a fill closes the path along the bottom.
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.left(), r.top(), r.left() + radius, r.top());
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + radius);
    path.lineTo(r.right(), r.bottom());
    return path;
}

// Two-part gloss: a lighter upper part over a saturated lower part that brightens again.
QLinearGradient gloss(const QRectF& rect, const FaceColors& face) {
    // The stops at 0.4 and 0.401 are almost on top of each other, which makes a hard step between
    // the light upper half and the darker lower half instead of a smooth blend.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, mix(face.top, Qt::white, 0.35));
    gradient.setColorAt(0.4, face.top);
    gradient.setColorAt(0.401, mix(face.top, face.bottom, 0.75));
    gradient.setColorAt(0.8, face.bottom);
    gradient.setColorAt(1, mix(face.bottom, face.top, 0.55));
    return gradient;
}

// Built once, on the first call, as a function-local static. Nothing in this file adds or removes
// a scheme afterwards, so the pointers returned by find and the reference returned by first stay
// valid.
std::vector<std::unique_ptr<ColorScheme>>& registered() {
    static std::vector<std::unique_ptr<ColorScheme>> schemes = [] {
        std::vector<std::unique_ptr<ColorScheme>> list;
        // The values are written as 0xRRGGBB with no alpha byte; fromRgb treats alpha as 255, so
        // every scheme colour is opaque.
        const auto rgb = [](unsigned v) { return QColor::fromRgb(QRgb(v)); };
        // Registration order matters: Blue comes first, so first() returns it, and names() lists
        // the schemes in this order.
        list.push_back(
            std::make_unique<ColorScheme>(QStringLiteral("Blue"), SchemeColors{.tabRow = rgb(0xBFDBFF),
                                                                               .tabText = rgb(0x15428B),
                                                                               .areaTop = rgb(0xE7EFF9),
                                                                               .areaBottom = rgb(0xC9DBF1),
                                                                               .groupFrame = rgb(0x8DB2E3),
                                                                               .captionStrip = rgb(0xC2D8F1),
                                                                               .captionText = rgb(0x33588D),
                                                                               .buttonText = rgb(0x143E83),
                                                                               .statusTop = rgb(0xC7DAF5),
                                                                               .statusBottom = rgb(0xA9C5EB),
                                                                               .statusText = rgb(0x15428B)}));
        list.push_back(
            std::make_unique<ColorScheme>(QStringLiteral("Black"), SchemeColors{.tabRow = rgb(0x535353),
                                                                                .tabText = rgb(0xFFFFFF),
                                                                                .areaTop = rgb(0xEBEBEB),
                                                                                .areaBottom = rgb(0xCFCFCF),
                                                                                .groupFrame = rgb(0x9A9A9A),
                                                                                .captionStrip = rgb(0x666666),
                                                                                .captionText = rgb(0xFFFFFF),
                                                                                .buttonText = rgb(0x000000),
                                                                                .statusTop = rgb(0x555555),
                                                                                .statusBottom = rgb(0x3B3B3B),
                                                                                .statusText = rgb(0xFFFFFF)}));
        list.push_back(
            std::make_unique<ColorScheme>(QStringLiteral("Silver"), SchemeColors{.tabRow = rgb(0xD5DAE1),
                                                                                 .tabText = rgb(0x4C535C),
                                                                                 .areaTop = rgb(0xF6F7F8),
                                                                                 .areaBottom = rgb(0xDDE1E6),
                                                                                 .groupFrame = rgb(0xB5BBC4),
                                                                                 .captionStrip = rgb(0xD0D5DC),
                                                                                 .captionText = rgb(0x4C535C),
                                                                                 .buttonText = rgb(0x000000),
                                                                                 .statusTop = rgb(0xE4E7EB),
                                                                                 .statusBottom = rgb(0xCBD0D7),
                                                                                 .statusText = rgb(0x4C535C)}));
        return list;
    }();
    return schemes;
}

}  // namespace

// Symmetric in a and b. Two equal colours give 1, and black on white gives (1 + 0.05) / (0 + 0.05)
// = 21.
double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Keeps its own copies of the name and the colours.
ColorScheme::ColorScheme(const QString& name, const SchemeColors& colors) : name_(name), colors_(colors) {}

// Every height comes from the font's height, and the horizontal spacing is fixed. With a 16-pixel
// font the tab row is 26, the caption strip 20 and a key tip 18. An empty picture size falls back
// to 32 by 32.
RibbonMetrics ColorScheme::measure(const QFontMetrics& font, QSize picture) const {
    const int text = font.height();
    RibbonMetrics m{.textHeight = text,
                    .tabRowHeight = text + 10,
                    .tabTop = 3,
                    .tabsLeft = 8,
                    .tabPaddingX = 12,
                    .tabSpacing = 2,
                    .areaPaddingTop = 3,
                    .areaPaddingBottom = 5,
                    .areaPaddingX = 4,
                    .groupSpacing = 3,
                    .groupFrame = 1,
                    .groupPaddingX = 3,
                    .groupCaptionPaddingX = 8,
                    .captionStripHeight = text + 4,
                    .buttonInsetY = 1,
                    .buttonPaddingX = 5,
                    .buttonSpacing = 1,
                    .pictureTop = 2,
                    .captionGap = 2,
                    .separatorWidth = 7,
                    .picture = picture.isEmpty() ? QSize(32, 32) : picture,
                    .missingPicture = QSize(20, 20),
                    .scrollButtonWidth = 13,
                    .arrowSize = 5,
                    .arrowGap = 3,
                    .keyTipHeight = text + 2,
                    .keyTipMinWidth = text + 1,
                    .keyTipPaddingX = 4,
                    .keyTipTabRise = 3,
                    .keyTipItemRise = 2,
                    .minWidth = 300,
                    .minWindowHeight = 250};
    // A large button spans the three rows: picture, then up to two caption lines.
    const int button = 2 * m.buttonInsetY + m.pictureTop + m.picture.height() + m.captionGap + 2 * text + 1;
    // (button + 2) / 3 rounds up, so three rows always cover a large button. With a 13-pixel font
    // and 32-pixel pictures: button = 2 + 2 + 32 + 2 + 26 + 1 = 65, 67 / 3 = 22, and max(22, 22)
    // gives a row height of 22.
    m.rowHeight = std::max(text + 9, (button + 2) / 3);
    return m;
}

// The first value follows the font, so a 16-pixel font gives 26; the second stays 14 whatever the
// font.
StatusBarMetrics ColorScheme::measureStatusBar(const QFontMetrics& font) const {
    // The grip's dots are whole pixels at any font.
    return {font.height() + 10, 14};
}

QColor ColorScheme::tabTextColor(TabLook look) const {
    // The selected tab stands on the light group area, whatever the row behind the others.
    return look == TabLook::Selected ? colors_.buttonText : colors_.tabText;
}

// A disabled caption is 60% of the way from the button text colour to the area's bottom colour.
// The look is ignored, so every look uses the same text colours.
QColor ColorScheme::buttonTextColor(bool enabled, ButtonLook) const {
    return enabled ? colors_.buttonText : mix(colors_.buttonText, colors_.areaBottom, 0.6);
}

QColor ColorScheme::hintTextColor() const { return kHintText; }

void ColorScheme::drawTabRow(QPainter& painter, const QRect& rect) const {
    // Runs from the row colour lightened 12% at the top down to the plain row colour at the
    // bottom.
    painter.fillRect(rect, vertical(rect, mix(colors_.tabRow, Qt::white, 0.12), colors_.tabRow));
}

// A Normal tab gets no shape, only its caption. The caption is drawn after restore, so the pen set
// for it stays on the caller's painter.
void ColorScheme::drawTab(QPainter& painter, const QRect& rect, const QString& caption, TabLook look) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel lower than the row, so the tab covers the group area's top line beneath it.
    const QRectF shape = QRectF(rect).adjusted(0.5, 0.5, -0.5, 1.0);
    // Selected: fill, then an outline in the group frame colour, then a half-white line one pixel
    // inside with a smaller radius that gives the tab a lit edge.
    if (look == TabLook::Selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(vertical(shape, mix(colors_.areaTop, Qt::white, 0.6), colors_.areaTop));
        painter.drawPath(tabPath(shape, 3));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colors_.groupFrame, 1));
        painter.drawPath(tabPath(shape, 3));
        painter.setPen(QPen(withAlpha(Qt::white, 170), 1));
        painter.drawPath(tabPath(shape.adjusted(1, 1, -1, 0), 2));
    } else if (look == TabLook::Hot) {
        painter.setPen(Qt::NoPen);
        // Lighter than the row, never so light that the row's caption colour gets lost on it.
        painter.setBrush(vertical(shape, lightenedUnder(colors_.tabRow, 0.4, colors_.tabText),
                                  lightenedUnder(colors_.tabRow, 0.12, colors_.tabText)));
        // Raised back by one pixel, a hot tab stops at the row and leaves the group area's top
        // line visible, unlike the selected tab.
        painter.drawPath(tabPath(shape.adjusted(0, 0, 0, -1), 3));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(mix(colors_.groupFrame, colors_.tabRow, 0.3), 1));
        painter.drawPath(tabPath(shape.adjusted(0, 0, 0, -1.5), 3));
        // A warm edge along the bottom, the hot colour of the buttons.
        painter.setPen(QPen(withAlpha(kHot.bottom, 200), 1));
        painter.drawLine(QPointF(shape.left() + 2, shape.bottom() - 2), QPointF(shape.right() - 2, shape.bottom() - 2));
    }
    painter.restore();
    painter.setPen(tabTextColor(look));
    // Grown by one pixel at the bottom, like the tab's shape, so the caption is centred on the
    // shape that was painted.
    painter.drawText(rect.adjusted(0, 0, 0, 1), Qt::AlignCenter | Qt::TextSingleLine, caption);
}

void ColorScheme::drawGroupArea(QPainter& painter, const QRect& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The area's colours are pulled 18% at the top and 30% at the bottom toward the row colour, so
    // the area blends into the row around it.
    const QColor top = mix(colors_.areaTop, colors_.tabRow, 0.18);
    const QColor bottom = mix(colors_.areaBottom, colors_.tabRow, 0.3);
    // The bottom pixel row is a shadow line on the row colour, below the frame.
    const QRect body = rect.adjusted(0, 0, 0, -1);
    painter.fillRect(rect, colors_.tabRow);
    frameRounded(painter, body, 2.5, vertical(body, top, bottom), colors_.groupFrame);
    // A half-white line one pixel inside the frame gives the area its raised edge.
    strokeRoundedOutline(painter, body.adjusted(1, 1, -1, -1), 2, withAlpha(Qt::white, 150));
    painter.restore();
}

void ColorScheme::drawGroup(QPainter& painter, const QRect& frame, const QRect& captionStrip,
                            const QString& caption) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor top = mix(colors_.areaTop, Qt::white, 0.35);
    const QColor bottom = mix(colors_.areaBottom, colors_.areaTop, 0.2);
    frameRounded(painter, frame, 3, vertical(frame, top, bottom), colors_.groupFrame);
    // Caption strip: its own colour, separated from the buttons by a soft line.
    painter.save();
    // IntersectClip keeps any clip the caller had already set and limits painting to the caption
    // strip as well.
    painter.setClipRect(captionStrip, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(vertical(captionStrip, mix(colors_.captionStrip, Qt::white, 0.1),
                              mix(colors_.captionStrip, colors_.groupFrame, 0.15)));
    // The rounded rect starts 4 pixels above the strip, so its top corners fall outside the clip
    // and only the strip's bottom corners come out rounded, following the group's frame.
    painter.drawRoundedRect(QRectF(captionStrip).adjusted(0, -4, 0, 0), 2.5, 2.5);
    painter.restore();
    // A one-pixel line across the top of the strip, 45% of the way toward the frame colour: the
    // soft line between the buttons and the caption.
    painter.fillRect(QRect(captionStrip.topLeft(), QSize(captionStrip.width(), 1)),
                     mix(colors_.captionStrip, colors_.groupFrame, 0.45));
    // A white inner edge lifts the group off the area.
    strokeRoundedOutline(painter, frame.adjusted(1, 1, -1, -1), 2, withAlpha(Qt::white, 140));
    painter.restore();
    painter.setPen(colors_.captionText);
    const QFontMetrics fm(painter.font());
    // Elided to 4 pixels less than the strip's width, which keeps the text about 2 pixels from
    // each side. It uses whatever font the painter has.
    painter.drawText(captionStrip, Qt::AlignCenter | Qt::TextSingleLine,
                     fm.elidedText(caption, Qt::ElideRight, captionStrip.width() - 4));
}

void ColorScheme::drawSeparator(QPainter& painter, const QRect& rect) const {
    // The line sits in the rect's middle column and is inset 3 pixels at the top and the bottom.
    const int x = rect.left() + rect.width() / 2;
    const QRectF line(x, rect.top() + 3, 1, rect.height() - 6);
    QLinearGradient dark = vertical(line, withAlpha(colors_.groupFrame, 40), colors_.groupFrame);
    dark.setColorAt(1, withAlpha(colors_.groupFrame, 60));
    painter.fillRect(line, dark);
    // A half-white line one pixel to the right of the dark one gives the separator its grooved
    // look.
    painter.fillRect(line.translated(1, 0), withAlpha(Qt::white, 150));
}

// A Normal look returns before anything is painted, so only hot, pressed and down buttons get a
// face.
void ColorScheme::drawButtonFace(QPainter& painter, const QRect& rect, ButtonLook look) const {
    FaceColors face;
    switch (look) {
    case ButtonLook::Normal: return;
    case ButtonLook::Hot: face = kHot; break;
    case ButtonLook::Pressed: face = kPressed; break;
    case ButtonLook::Down: face = kDown; break;
    case ButtonLook::DownHot:
        face = {mix(kDown.top, kPressed.top, 0.5), mix(kDown.bottom, kPressed.bottom, 0.5), kDown.frame};
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    frameRounded(painter, rect, 2.5, gloss(rect, face), face.frame);
    // The inner highlight is stronger on a Hot face (alpha 170) than on pressed or down faces
    // (alpha 90).
    strokeRoundedOutline(painter, rect.adjusted(1, 1, -1, -1), 2,
                         withAlpha(Qt::white, look == ButtonLook::Hot ? 170 : 90));
    painter.restore();
}

// Each line is one font height below the one before, centred across the rect and aligned to the
// top. Lines are neither elided nor wrapped, so the caller must give lines that fit.
void ColorScheme::drawButtonCaption(QPainter& painter, const QRect& rect, const QStringList& lines, bool enabled,
                                    ButtonLook look) const {
    painter.setPen(buttonTextColor(enabled, look));
    const QFontMetrics fm(painter.font());
    QRect line(rect.left(), rect.top(), rect.width(), fm.height());
    for (const QString& text : lines) {
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
        line.translate(0, fm.height());
    }
}

// The same frame and white inner line as drawGroup but with no caption strip, then a button face
// that drawButtonFace leaves out when the look is Normal.
void ColorScheme::drawCollapsedGroup(QPainter& painter, const QRect& frame, const QRect& button,
                                     ButtonLook look) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor top = mix(colors_.areaTop, Qt::white, 0.35);
    const QColor bottom = mix(colors_.areaBottom, colors_.areaTop, 0.2);
    frameRounded(painter, frame, 3, vertical(frame, top, bottom), colors_.groupFrame);
    strokeRoundedOutline(painter, frame.adjusted(1, 1, -1, -1), 2, withAlpha(Qt::white, 140));
    painter.restore();
    drawButtonFace(painter, button, look);
}

void ColorScheme::drawGroupGlyph(QPainter& painter, const QRect& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by a fifth of the width and height on each side. A 30 by 30 rect gives an 18 by 18
    // box.
    const QRect box = rect.adjusted(rect.width() / 5, rect.height() / 5, -rect.width() / 5, -rect.height() / 5);
    frameRounded(painter, box, 3, vertical(box, mix(colors_.areaTop, Qt::white, 0.5), colors_.captionStrip),
                 colors_.groupFrame);
    // Three small squares: buttons folded into one.
    const int cell = std::max(2, box.width() / 5);
    for (int i = 0; i < 3; ++i)
        painter.fillRect(
            QRect(box.left() + cell / 2 + i * (cell + cell / 2) + 1, box.center().y() - cell / 2, cell, cell),
            mix(colors_.groupFrame, colors_.captionText, 0.5));
    painter.restore();
}

void ColorScheme::drawDropDownArrow(QPainter& painter, const QRect& rect) const {
    painter.save();
    // Antialiasing is off so the triangle's rows come out as whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors_.buttonText);
    // A downward triangle, one pixel row narrower each line.
    for (int row = 0; row < rect.height(); ++row)
        painter.fillRect(QRect(rect.left() + row, rect.top() + row, rect.width() - 2 * row, 1), colors_.buttonText);
    painter.restore();
}

void ColorScheme::drawScrollButton(QPainter& painter, const QRect& rect, int direction, bool hot) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A hot scroll button uses the shared warm face; otherwise the face is built from the scheme's
    // area, caption strip and frame colours.
    const FaceColors face =
        hot ? kHot : FaceColors{mix(colors_.areaTop, Qt::white, 0.5), colors_.captionStrip, colors_.groupFrame};
    frameRounded(painter, rect, 2.5, gloss(rect, face), face.frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors_.buttonText);
    const QPointF c = QRectF(rect).center();
    const qreal w = 3, h = 4;
    // direction +1 puts the tip 3 pixels right of the centre, so the arrow points right, and -1
    // points it left; the triangle is 6 pixels wide and 8 tall.
    const QPointF tip(c.x() + direction * w, c.y());
    const QPointF points[] = {tip, QPointF(c.x() - direction * w, c.y() - h),
                              QPointF(c.x() - direction * w, c.y() + h)};
    painter.drawPolygon(points, 3);
    painter.restore();
}

void ColorScheme::drawKeyTip(QPainter& painter, const QRect& rect, const QString& tip) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Dark on light in every scheme, framed by the scheme's own line colour so it reads over any part.
    frameRounded(painter, rect, 2, vertical(rect, Qt::white, mix(colors_.areaTop, colors_.captionStrip, 0.5)),
                 mix(colors_.groupFrame, colors_.buttonText, 0.4));
    painter.restore();
    // Drawn after restore, like a tab's caption, so the pen chosen for the text stays on the
    // caller's painter.
    painter.setPen(keyTipTextColor());
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, tip);
}

void ColorScheme::drawKeyboardFrame(QPainter& painter, const QRect& rect) const {
    // Solid and two pixels wide inside the face's own frame: it must read on a pressed face's orange too.
    const QRect outer = rect.adjusted(2, 2, -2, -2);
    const QRect inner = outer.adjusted(2, 2, -2, -2);
    // The frame needs inner to be non-empty, so a rect of 8 pixels or less across or down gets no
    // frame at all.
    if (inner.isEmpty()) return;
    const QColor color = keyboardFrameColor();
    // The top and bottom bars span the whole outer width, and the side bars only the inner height,
    // so the corners are painted once. A 40 by 30 rect gives 2-pixel bars around a 36 by 26
    // outline.
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), 2), color);
    painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), 2), color);
    painter.fillRect(QRect(outer.left(), inner.top(), 2, inner.height()), color);
    painter.fillRect(QRect(inner.right() + 1, inner.top(), 2, inner.height()), color);
}

void ColorScheme::drawHint(QPainter& painter, const QRect& rect, const QString& text) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Uses the fixed hint colours, so a hint looks the same in every scheme.
    frameRounded(painter, rect, 2, vertical(rect, kHintTop, kHintBottom), kHintFrame);
    painter.restore();
    painter.setPen(kHintText);
    painter.drawText(rect.marginsRemoved(hintMargins()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void ColorScheme::drawStatusBar(QPainter& painter, const QRect& rect) const {
    painter.fillRect(rect, vertical(rect, colors_.statusTop, colors_.statusBottom));
    // A line darkened 25% toward black at the top, and a line lightened 45% toward white just
    // under it, set the status bar apart from the view above.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), mix(colors_.statusBottom, Qt::black, 0.25));
    painter.fillRect(QRect(rect.left(), rect.top() + 1, rect.width(), 1), mix(colors_.statusTop, Qt::white, 0.45));
}

void ColorScheme::drawSizeGrip(QPainter& painter, const QRect& rect) const {
    // Six dots in a triangle against the corner, each with a light shadow below and right.
    const QColor dot = mix(colors_.statusText, colors_.statusBottom, 0.35);
    const QColor light = withAlpha(Qt::white, 190);
    // Row 0 has one dot and row 2 has three, with dots 4 pixels apart. The bottom row sits 3
    // pixels above the rect's bottom, and its dots are 3, 7 and 11 pixels left of the right edge.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col <= row; ++col) {
            const int x = rect.right() - 3 - 4 * col;
            const int y = rect.bottom() - 3 - 4 * (2 - row);
            painter.fillRect(QRect(x, y, 2, 2), light);
            // Each dot is drawn one pixel up and left of its light square, so the light shows
            // below and to the right of the dot.
            painter.fillRect(QRect(x - 1, y - 1, 2, 2), dot);
        }
    }
}

// Compares names without regard to case, so "blue" finds Blue. The first match is returned, and
// null when no scheme has that name.
const ColorScheme* ColorSchemes::find(const QString& name) {
    for (const auto& scheme : registered())
        if (scheme->Name().compare(name, Qt::CaseInsensitive) == 0) return scheme.get();
    return nullptr;
}

// The list always holds the three built-in schemes, so front() always has a scheme to return.
const ColorScheme& ColorSchemes::first() { return *registered().front(); }

QStringList ColorSchemes::names() {
    QStringList names;
    for (const auto& scheme : registered()) names << scheme->Name();
    return names;
}

}  // namespace ribbon
