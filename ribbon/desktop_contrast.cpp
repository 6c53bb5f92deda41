#include "ribbon/desktop_contrast.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QLibrary>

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

// The switch is GNOME's: elsewhere nothing sets it, and loading GIO with the six libraries it brings,
// its modules and dconf's worker thread would cost every start for nothing (and, short of memory,
// GLib aborts when it cannot make that thread).
bool onGnome() {
    for (const QByteArray& desktop : qgetenv("XDG_CURRENT_DESKTOP").split(':'))
        if (desktop.compare("GNOME", Qt::CaseInsensitive) == 0) return true;
    return false;
}

// GIO's few functions the switch needs, from the library loaded on a GNOME session only.
struct Gio {
    decltype(&g_settings_schema_source_get_default) sourceDefault = nullptr;
    decltype(&g_settings_schema_source_lookup) lookup = nullptr;
    decltype(&g_settings_schema_has_key) hasKey = nullptr;
    decltype(&g_settings_schema_unref) unrefSchema = nullptr;
    decltype(&g_settings_new_full) newSettings = nullptr;
    decltype(&g_settings_get_boolean) getBoolean = nullptr;
    decltype(&g_signal_connect_data) connect = nullptr;
    decltype(&g_object_unref) unref = nullptr;

    bool load() {
        QLibrary gio(QStringLiteral("gio-2.0"), 0);
        if (!gio.load()) return false;
        // GObject's own functions come with GIO, which needs that library loaded.
        QLibrary gobject(QStringLiteral("gobject-2.0"), 0);
        if (!gobject.load()) return false;
        sourceDefault = reinterpret_cast<decltype(sourceDefault)>(gio.resolve("g_settings_schema_source_get_default"));
        lookup = reinterpret_cast<decltype(lookup)>(gio.resolve("g_settings_schema_source_lookup"));
        hasKey = reinterpret_cast<decltype(hasKey)>(gio.resolve("g_settings_schema_has_key"));
        unrefSchema = reinterpret_cast<decltype(unrefSchema)>(gio.resolve("g_settings_schema_unref"));
        newSettings = reinterpret_cast<decltype(newSettings)>(gio.resolve("g_settings_new_full"));
        getBoolean = reinterpret_cast<decltype(getBoolean)>(gio.resolve("g_settings_get_boolean"));
        connect = reinterpret_cast<decltype(connect)>(gobject.resolve("g_signal_connect_data"));
        unref = reinterpret_cast<decltype(unref)>(gobject.resolve("g_object_unref"));
        return sourceDefault && lookup && hasKey && unrefSchema && newSettings && getBoolean && connect && unref;
    }
};
}  // namespace
#endif

struct DesktopContrast::Settings {
#ifdef RIBBON_HAVE_GIO
    Gio gio;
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
    Gio gio;
    if (!gio.load()) return;
    // Without the schema GSettings would abort; a desktop without it has no such switch.
    GSettingsSchemaSource* source = gio.sourceDefault();
    GSettingsSchema* schema = source ? gio.lookup(source, kSchema, TRUE) : nullptr;
    if (!schema) return;
    if (gio.hasKey(schema, kKey)) {
        settings_ = new Settings{gio, gio.newSettings(schema, nullptr, nullptr)};
        // Delivered by the GLib main context under Qt's event loop.
        gio.connect(settings_->settings, "changed::high-contrast",
                    G_CALLBACK(+[](GSettings*, const char*, DesktopContrast* self) { self->read(); }), this, nullptr,
                    GConnectFlags(0));
        requested_ = gio.getBoolean(settings_->settings, kKey);
    }
    gio.unrefSchema(schema);
#endif
}

DesktopContrast::~DesktopContrast() {
#ifdef RIBBON_HAVE_GIO
    if (settings_) settings_->gio.unref(settings_->settings);
#endif
    delete settings_;
}

bool DesktopContrast::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) emit changed();
    return QObject::eventFilter(watched, event);
}

void DesktopContrast::read() {
#ifdef RIBBON_HAVE_GIO
    const bool requested = settings_->gio.getBoolean(settings_->settings, kKey);
    if (requested == requested_) return;
    requested_ = requested;
    emit changed();
#endif
}

}  // namespace ribbon
