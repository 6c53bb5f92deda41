#pragma once
// A stored font (Font.Name, Font.Height, ...) and its registration, shared by
// every class whose layout carries one.

#include "forms/class_registry.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <type_traits>

namespace forms {

struct TFont {
    QString name = QStringLiteral("Tahoma");
    int height = -11;  // negative: character height in pixels; positive: cell height (character plus leading)
    QString color = QStringLiteral("clWindowText");
    QString charset = QStringLiteral("DEFAULT_CHARSET");
    QStringList style;  // fsBold, fsItalic, fsUnderline, fsStrikeOut

    // The Qt font at this screen's scale; fontconfig substitutes the family when it is missing.
    QFont toQFont(double scale = 1.0) const;
};

// A colour identifier of the layout (clBtnFace, clWindowText, $00BBGGRR, ...);
// clDefault and clNone give an invalid colour. Throws LayoutError for an unknown name.
QColor colorFromValue(const Value& value);

// A stored font height: text height in pixels of either sign (see TFont::height), within kTextHeight.
// Throws LayoutError at the value otherwise.
int fontHeightFromValue(const Value& value);

// Registers <prefix>.Name/.Height/.Color/.Charset/.Style on `builder`; `font(T&)` returns the TFont to fill
// and `changed(T&)` runs after each of them (may be null).
template <class T, class FontOf, class Changed>
void addFontProperties(ClassBuilder<T>& builder, const QString& prefix, FontOf font, Changed changed) {
    const auto done = [changed](T& t) {
        if constexpr (!std::is_same_v<Changed, std::nullptr_t>) changed(t);
    };
    builder
        .property(prefix + QStringLiteral(".Name"),
                  [font, done](T& t, const Value& v, LoadContext&) {
                      font(t).name = toString(v);
                      done(t);
                  })
        .property(prefix + QStringLiteral(".Height"),
                  [font, done](T& t, const Value& v, LoadContext&) {
                      font(t).height = fontHeightFromValue(v);
                      done(t);
                  })
        .property(prefix + QStringLiteral(".Color"),
                  [font, done](T& t, const Value& v, LoadContext&) {
                      colorFromValue(v);  // rejects unknown names here, where the position is known
                      font(t).color = v.kind == Value::Kind::Identifier ? v.text : QString::number(v.integer);
                      done(t);
                  })
        .property(prefix + QStringLiteral(".Charset"),
                  [font, done](T& t, const Value& v, LoadContext&) {
                      font(t).charset = toIdentifier(v);
                      done(t);
                  })
        .property(prefix + QStringLiteral(".Style"), [font, done](T& t, const Value& v, LoadContext&) {
            if (v.kind != Value::Kind::Set) throw LayoutError(v.pos, QStringLiteral("expected a set of font styles"));
            static const QStringList known = {QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                                              QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")};
            for (const QString& s : v.set)
                if (!known.contains(s, Qt::CaseInsensitive))
                    throw LayoutError(v.pos, QStringLiteral("'%1' is not a font style").arg(s));
            font(t).style = v.set;
            done(t);
        });
}

}  // namespace forms
