/*
 * Turns a layout's stored font, font height and colour values into Qt values. Each invalid value
 * throws LayoutError at that value's position.
 */
#include "forms/font.h"

#include <QFontMetrics>
#include <QHash>

namespace forms {

QFont TFont::toQFont(double scale) const {
    QFont font(name);
    // Either sign gives a pixel size, at least 1: a height of -11 at scale 1.5 gives 16.5, rounded
    // to 17.
    const int pixels = qMax(1, qRound(std::abs(height) * scale));
    font.setPixelSize(pixels);
    if (height > 0) {
        // A cell height includes the internal leading that a pixel size leaves out: shrink by this face's ratio.
        const int cell = QFontMetrics(font).height();
        // Scales by pixels/cell: 16 pixels measuring a 19-pixel cell become 16*16/19, about 13.5,
        // rounded to 13.
        if (cell > pixels) font.setPixelSize(qMax(1, qRound(pixels * double(pixels) / cell)));
    }
    // Style names match regardless of case.
    font.setBold(style.contains(QStringLiteral("fsBold"), Qt::CaseInsensitive));
    font.setItalic(style.contains(QStringLiteral("fsItalic"), Qt::CaseInsensitive));
    font.setUnderline(style.contains(QStringLiteral("fsUnderline"), Qt::CaseInsensitive));
    font.setStrikeOut(style.contains(QStringLiteral("fsStrikeOut"), Qt::CaseInsensitive));
    return font;
}

int fontHeightFromValue(const Value& value) {
    const qint64 height = toInteger(value);
    // Rejects 0 and any value whose magnitude exceeds kTextHeight.max.
    if (height == 0 || height < -kTextHeight.max || height > kTextHeight.max)
        throw LayoutError(value.pos, QStringLiteral("%1 is out of range for a font height (-%2 to -%3, or %3 to %2)")
                                         .arg(height)
                                         .arg(kTextHeight.max)
                                         .arg(kTextHeight.min));
    return static_cast<int>(height);
}

QColor colorFromValue(const Value& value) {
    if (value.kind == Value::Kind::Integer) {
        // Stored as $00BBGGRR.
        const auto v = static_cast<quint32>(value.integer);
        // A negative value, or one with any bit in its top byte, is not a colour.
        if (value.integer < 0 || (v >> 24) != 0)
            throw LayoutError(value.pos, QStringLiteral("colour %1 is not of the form $00BBGGRR").arg(value.integer));
        // The low byte is red: $00FF8000 gives red 0x00, green 0x80, blue 0xFF.
        return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    }
    // The classic system colours at their long-standing default values.
    static const QHash<QString, QColor> named = {
        {QStringLiteral("clbtnface"), QColor(0xF0, 0xF0, 0xF0)},
        {QStringLiteral("clwindow"), QColor(0xFF, 0xFF, 0xFF)},
        {QStringLiteral("clwindowtext"), QColor(0x00, 0x00, 0x00)},
        {QStringLiteral("clbtntext"), QColor(0x00, 0x00, 0x00)},
        {QStringLiteral("clblack"), QColor(0x00, 0x00, 0x00)},
        {QStringLiteral("clwhite"), QColor(0xFF, 0xFF, 0xFF)},
        {QStringLiteral("clhighlight"), QColor(0x33, 0x99, 0xFF)},
        {QStringLiteral("clhighlighttext"), QColor(0xFF, 0xFF, 0xFF)},
        {QStringLiteral("cldefault"), QColor()},
        {QStringLiteral("clnone"), QColor()},
    };
    // Lowercased so that identifiers match in any case; clDefault and clNone give an invalid
    // QColor.
    const QString id = toIdentifier(value).toLower();
    const auto found = named.constFind(id);
    // The message quotes the identifier as written, not its lowercase form.
    if (found == named.constEnd()) throw LayoutError(value.pos, QStringLiteral("unknown colour '%1'").arg(value.text));
    return found.value();
}

}  // namespace forms
