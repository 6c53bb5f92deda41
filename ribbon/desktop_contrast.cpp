#include "ribbon/desktop_contrast.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>

#ifdef RIBBON_HAVE_GIO
// GIO names a struct member `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")
#endif

namespace ribbon {

#ifdef RIBBON_HAVE_GIO
namespace {
constexpr char kSchema[] = "org.gnome.desktop.a11y.interface";
constexpr char kKey[] = "high-contrast";

// The switch is GNOME's: elsewhere nothing sets it, and opening GSettings would start dconf's
// worker thread and GIO's modules for nothing (and, short of memory, GLib aborts on that thread).
bool onGnome() {
    for (const QByteArray& desktop : qgetenv("XDG_CURRENT_DESKTOP").split(':'))
        if (desktop.compare("GNOME", Qt::CaseInsensitive) == 0) return true;
    return false;
}
}  // namespace
#endif

struct DesktopContrast::Settings {
#ifdef RIBBON_HAVE_GIO
    GSettings* settings = nullptr;
#endif
};

DesktopContrast& DesktopContrast::instance() {
    static DesktopContrast contrast;
    return contrast;
}

DesktopContrast::DesktopContrast() {
    // A new application palette reaches the application itself, not every widget.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
#ifdef RIBBON_HAVE_GIO
    if (!onGnome()) return;
    // Without the schema GSettings would abort; a desktop without it has no such switch.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    if (!schema) return;
    if (g_settings_schema_has_key(schema, kKey)) {
        settings_ = new Settings{g_settings_new_full(schema, nullptr, nullptr)};
        // Delivered by the GLib main context under Qt's event loop.
        g_signal_connect_swapped(settings_->settings, "changed::high-contrast",
                                 G_CALLBACK(+[](DesktopContrast* self) { self->read(); }), this);
        requested_ = g_settings_get_boolean(settings_->settings, kKey);
    }
    g_settings_schema_unref(schema);
#endif
}

DesktopContrast::~DesktopContrast() {
#ifdef RIBBON_HAVE_GIO
    if (settings_) g_object_unref(settings_->settings);
#endif
    delete settings_;
}

bool DesktopContrast::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) emit changed();
    return QObject::eventFilter(watched, event);
}

void DesktopContrast::read() {
#ifdef RIBBON_HAVE_GIO
    const bool requested = g_settings_get_boolean(settings_->settings, kKey);
    if (requested == requested_) return;
    requested_ = requested;
    emit changed();
#endif
}

}  // namespace ribbon
