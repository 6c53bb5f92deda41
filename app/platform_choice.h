#pragma once
// The platform Qt starts on, where the user has not chosen one (QT_QPA_PLATFORM).
//
// GNOME's compositor draws no frames for Wayland clients, and Qt 6.4 then draws a fallback
// title bar of its own, unlike every other window there. Through Xwayland, GNOME frames the
// window itself: so on a GNOME Wayland session that offers an X display, the X11 platform comes
// first, Wayland second in case that display cannot be reached. But Xwayland has one scale for
// every monitor: where the monitors' scales differ, the window would be twice or half its size on
// one of them, so there Wayland comes first, exact on each. Everywhere else Qt chooses.

#include <QByteArray>
#include <QList>

#include <functional>

namespace app {

// The scales of the session's logical monitors as GNOME's compositor reports them on the session
// bus; empty where it does not answer.
QList<double> gnomeMonitorScales();

// The platforms to try in order, as Qt's -platform takes them; empty: Qt's own choice.
// `monitorScales` is asked only on a GNOME Wayland session with an X display.
QByteArray preferredPlatform(const std::function<QList<double>()>& monitorScales = gnomeMonitorScales);

}  // namespace app
