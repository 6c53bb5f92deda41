#include "app/platform_choice.h"

#include <QList>
#include <QtGlobal>

namespace app {

QByteArray preferredPlatform() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qgetenv("XDG_SESSION_TYPE") != "wayland" ||
        qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    for (const QByteArray& desktop : qgetenv("XDG_CURRENT_DESKTOP").split(':'))
        if (desktop.compare("GNOME", Qt::CaseInsensitive) == 0) return "xcb;wayland";
    return {};
}

}  // namespace app
