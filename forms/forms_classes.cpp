#include "forms/form.h"
#include "forms/forms_accessibility.h"
#include "forms/layout_reader.h"
#include "forms/pictures/picture_classes.h"

namespace forms {

namespace {

constexpr std::pair<const char*, TAlign> kAlignNames[] = {
    {"alNone", TAlign::alNone}, {"alTop", TAlign::alTop},     {"alBottom", TAlign::alBottom},
    {"alLeft", TAlign::alLeft}, {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient},
};

void checkedOnly(TForm&, int) {}

void registerControl(ClassRegistry& registry) {
    registry.registerClass<TControl>(QStringLiteral("TControl"), {})
        .integer(QStringLiteral("Left"), &TControl::SetLeft, kPosition)
        .integer(QStringLiteral("Top"), &TControl::SetTop, kPosition)
        .integer(QStringLiteral("Width"), &TControl::SetWidth, kSize)
        .integer(QStringLiteral("Height"), &TControl::SetHeight, kSize)
        .property(QStringLiteral("Align"),
                  [](TControl& c, const Value& v, LoadContext&) { c.SetAlign(toEnum(v, kAlignNames)); })
        // Keyboard order follows creation order here; the stored number changes nothing.
        .ignored(QStringLiteral("TabOrder"));
}

void registerForm(ClassRegistry& registry) {
    auto form = registry.registerClass<TForm>(QStringLiteral("TForm"), QStringLiteral("TControl"));
    form.string(QStringLiteral("Caption"), &TForm::SetCaption)
        .integer(QStringLiteral("Width"), &TForm::SetWidth, kWindowSize)
        .integer(QStringLiteral("Height"), &TForm::SetHeight, kWindowSize)
        .integer(QStringLiteral("ClientWidth"), &TForm::SetClientWidth, kWindowSize)
        .integer(QStringLiteral("ClientHeight"), &TForm::SetClientHeight, kWindowSize)
        .property(QStringLiteral("Color"),
                  [](TForm& f, const Value& v, LoadContext&) { f.SetColor(colorFromValue(v)); })
        .integer(QStringLiteral("TextHeight"), &TForm::SetTextHeight, kTextHeight)
        .event(QStringLiteral("OnShow"), &TForm::SetOnShow)
        // The window manager places a new window (the default position rule); the stored place is
        // unused, but must still be one.
        .integer(QStringLiteral("Left"), checkedOnly, kPosition)
        .integer(QStringLiteral("Top"), checkedOnly, kPosition)
        // Design-time metrics; TextHeight alone decides the scaling.
        .integer(QStringLiteral("PixelsPerInch"), checkedOnly, kPixelsPerInch)
        // There is no create handler, so the order it would run in changes nothing.
        .ignored(QStringLiteral("OldCreateOrder"));
    addFontProperties(
        form, QStringLiteral("Font"), [](TForm& f) -> TFont& { return f.Font(); }, [](TForm& f) { f.applyFont(); });
}

}  // namespace

void registerFormsClasses(ClassRegistry& registry) {
    installFormsAccessibility();
    registerControl(registry);
    registerForm(registry);
    registerPictureClasses(registry);
}

}  // namespace forms
