#pragma once
// The platform Qt starts on, where the user has not chosen one (QT_QPA_PLATFORM).
//
// GNOME's compositor draws no frames for Wayland clients, and Qt 6.4 then draws a fallback
// title bar of its own, unlike every other window there. Through Xwayland, GNOME frames the
// window itself: so on a GNOME Wayland session that offers an X display, the X11 platform comes
// first, Wayland second in case that display cannot be reached. Everywhere else Qt chooses.

#include <QByteArray>

namespace app {

// The platforms to try in order, as Qt's -platform takes them; empty: Qt's own choice.
QByteArray preferredPlatform();

}  // namespace app
