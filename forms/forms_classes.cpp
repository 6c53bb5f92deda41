#include "form.h"
#include "forms_accessibility.h"
#include "layout_reader.h"
#include "picture_classes.h"

namespace forms {

namespace {

constexpr std::pair<const char*, TAlign> kAlignNames[] = {
    {"alNone", TAlign::alNone},     {"alTop", TAlign::alTop},     {"alBottom", TAlign::alBottom},
    {"alLeft", TAlign::alLeft},     {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient},
};

void RegisterControl(ClassRegistry& registry) {
    registry.Register<TControl>(QStringLiteral("TControl"), {})
        .Integer(QStringLiteral("Left"), &TControl::SetLeft)
        .Integer(QStringLiteral("Top"), &TControl::SetTop)
        .Integer(QStringLiteral("Width"), &TControl::SetWidth)
        .Integer(QStringLiteral("Height"), &TControl::SetHeight)
        .Property(QStringLiteral("Align"),
                  [](TControl& c, const Value& v, LoadContext&) { c.SetAlign(ToEnum(v, kAlignNames)); })
        // Keyboard order follows creation order here; the stored number changes nothing.
        .Ignored(QStringLiteral("TabOrder"));
}

void RegisterForm(ClassRegistry& registry) {
    auto form = registry.Register<TForm>(QStringLiteral("TForm"), QStringLiteral("TControl"));
    form.String(QStringLiteral("Caption"), &TForm::SetCaption)
        .Integer(QStringLiteral("ClientWidth"), &TForm::SetClientWidth)
        .Integer(QStringLiteral("ClientHeight"), &TForm::SetClientHeight)
        .Property(QStringLiteral("Color"),
                  [](TForm& f, const Value& v, LoadContext&) { f.SetColor(ColorFromValue(v)); })
        .Integer(QStringLiteral("TextHeight"), &TForm::SetTextHeight)
        .Event(QStringLiteral("OnShow"), &TForm::SetOnShow)
        // The window manager places a new window (the default position rule); the stored place is unused.
        .Ignored(QStringLiteral("Left"))
        .Ignored(QStringLiteral("Top"))
        // Design-time metrics; TextHeight alone decides the scaling.
        .Ignored(QStringLiteral("PixelsPerInch"))
        // There is no create handler, so the order it would run in changes nothing.
        .Ignored(QStringLiteral("OldCreateOrder"));
    AddFontProperties(form, QStringLiteral("Font"), [](TForm& f) -> TFont& { return f.Font(); },
                      [](TForm& f) { f.ApplyFont(); });
}

}  // namespace

void RegisterFormsClasses(ClassRegistry& registry) {
    InstallFormsAccessibility();
    RegisterControl(registry);
    RegisterForm(registry);
    RegisterPictureClasses(registry);
}

}  // namespace forms
