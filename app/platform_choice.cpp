/*
 * Builds the platform list Qt is handed on its command line. preferredPlatform returns empty
 * unless QT_QPA_PLATFORM is unset, XDG_SESSION_TYPE is "wayland", DISPLAY is non-empty and
 * XDG_CURRENT_DESKTOP names GNOME; only then does it ask the scale source it was given.
 * gnomeMonitorScales calls GetCurrentState over its own named session-bus connection, blocking up
 * to the timeout, and hands the reply's third argument to logicalMonitorScales, which walks that
 * array for each monitor's scale.
 */
#include "app/platform_choice.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <algorithm>

namespace app {

namespace {

// Long enough for a compositor that is starting up; a session bus that never answers costs no more.
constexpr int kDisplayConfigTimeoutMs = 1000;

bool isGnome() {
    // The variable is a colon-separated list: "ubuntu:GNOME" matches on its second entry, case
    // aside.
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return std::any_of(desktops.begin(), desktops.end(),
                       [](const QByteArray& desktop) { return desktop.compare("GNOME", Qt::CaseInsensitive) == 0; });
}

// Reads a(iiduba(ssss)a{sv}), GetCurrentState's logical monitors, keeping each one's scale.
QList<double> logicalMonitorScales(const QDBusArgument& monitors) {
    QList<double> scales;
    monitors.beginArray();
    while (!monitors.atEnd()) {
        int x = 0, y = 0;
        double scale = 0;
        uint transform = 0;
        bool primary = false;
        monitors.beginStructure();
        // QDBusArgument is read as a stream, so every field is taken in signature order even where
        // unused; skipping one would misalign each later read.
        monitors >> x >> y >> scale >> transform >> primary;
        monitors.beginArray();
        // Each logical monitor's list of physical monitors is read through and dropped, only to
        // reach the fields after it.
        while (!monitors.atEnd()) {
            QString connector, vendor, product, serial;
            monitors.beginStructure();
            monitors >> connector >> vendor >> product >> serial;
            monitors.endStructure();
        }
        monitors.endArray();
        QVariantMap properties;
        // The property map must be consumed too before the structure can be closed.
        monitors >> properties;
        monitors.endStructure();
        scales << scale;
    }
    monitors.endArray();
    return scales;
}

}  // namespace

QList<double> gnomeMonitorScales() {
    // A connection of its own: the application object, and with it the bus it may open, come later.
    const QString name = QStringLiteral("installer-ribbon-display-config");
    QList<double> scales;
    {
        // Scoped in a block so this handle is gone before the named connection is dropped below.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.Mutter.DisplayConfig"), QStringLiteral("/org/gnome/Mutter/DisplayConfig"),
            QStringLiteral("org.gnome.Mutter.DisplayConfig"), QStringLiteral("GetCurrentState"));
        const QDBusMessage reply = bus.call(call, QDBus::Block, kDisplayConfigTimeoutMs);
        // An error, a timeout or a reply of another shape leaves the list empty; the signature
        // check confirms a serial and an array precede the logical monitors at index 2.
        if (reply.type() == QDBusMessage::ReplyMessage && reply.signature().startsWith(QLatin1String("ua(")) &&
            reply.arguments().size() >= 3)
            scales = logicalMonitorScales(reply.arguments().at(2).value<QDBusArgument>());
    }
    QDBusConnection::disconnectFromBus(name);
    return scales;
}

QByteArray preferredPlatform(const std::function<QList<double>()>& monitorScales) {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qgetenv("XDG_SESSION_TYPE") != "wayland" ||
        qEnvironmentVariableIsEmpty("DISPLAY") || !isGnome())
        return {};
    const QList<double> scales = monitorScales();
    // An empty list never calls front(), since any_of tests nothing. Scales {1, 2} give
    // "wayland;xcb"; {2, 2} or none give "xcb;wayland".
    const bool mixed = std::any_of(scales.begin(), scales.end(), [&](double scale) { return scale != scales.front(); });
    return mixed ? "wayland;xcb" : "xcb;wayland";
}

}  // namespace app
