#include "app/display_failure.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace app {

namespace {

// Copies, as the strings of a message's context need not outlive the call.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::mutex g_mutex;
std::vector<HeldMessage> g_held;
QtMessageHandler g_previous = nullptr;

const char kAdvice[] = ", or run it under a virtual one: xvfb-run -a installer-ribbon\n";

// A variable's value as it is set, with what would break the line shown safely; null when unset.
QByteArray shownValue(const char* name) {
    QByteArray value = qgetenv(name);
    for (char& c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return value;
}

// The variable that names where a platform plugin connects, for the plugins that connect to a
// display server; null for the rest, whose failure is not about reaching anything.
const char* addressVariable(const QString& plugin) {
    if (plugin == QLatin1String("xcb")) return "DISPLAY";
    if (plugin.startsWith(QLatin1String("wayland"))) return "WAYLAND_DISPLAY";
    return nullptr;
}

// The display variable whose server a plugin says it could not connect to; null for any other message.
const char* connectionFailed(const HeldMessage& m) {
    if (m.category == "qt.qpa.xcb" && m.text.startsWith(QLatin1String("could not connect to display")))
        return "DISPLAY";
    if (m.text.startsWith(QLatin1String("Failed to create wl_display"))) return "WAYLAND_DISPLAY";
    return nullptr;
}

// Whether something listens where `variable` points, for a local display: a plugin that fails to
// connect while one does (short of memory, say) has not found the display unreachable. A remote X
// display, or one in a form not read here, is taken as the plugin says.
bool displayListens(const char* variable) {
    const QByteArray value = qgetenv(variable);
    QByteArray path;
    if (qstrcmp(variable, "DISPLAY") == 0) {
        const qsizetype colon = value.lastIndexOf(':');
        const QByteArray host = value.left(std::max<qsizetype>(colon, 0));
        if (colon < 0 || !(host.isEmpty() || host == "unix")) return false;
        QByteArray number = value.mid(colon + 1);
        number.truncate(number.indexOf('.') < 0 ? number.size() : number.indexOf('.'));
        path = "/tmp/.X11-unix/X" + number;
    } else {
        if (value.isEmpty()) return false;
        path = value.startsWith('/') ? value : qgetenv("XDG_RUNTIME_DIR") + '/' + value;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof(address.sun_path))) return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool listens = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return listens;
}

// The display variables of the plugins Qt tried and could not start for want of their display
// server, in the order it tried them, as its plugin loader says: `Could not load the Qt platform
// plugin "xcb" in "" even though it was found.` A plugin that failed before it tried to connect
// (its library could not be mapped, say) is not about a display, and is left to Qt's words.
std::vector<const char*> unreachedDisplays(const std::vector<HeldMessage>& held) {
    const QLatin1String lead("Could not load the Qt platform plugin \"");
    std::vector<const char*> tried, variables;
    for (const HeldMessage& m : held) {
        if (const char* variable = connectionFailed(m)) tried.push_back(variable);
        if (m.category != "qt.qpa.plugin" || !m.text.startsWith(lead)) continue;
        const qsizetype end = m.text.indexOf(u'"', lead.size());
        const char* variable = addressVariable(m.text.mid(lead.size(), end - lead.size()));
        if (variable && std::find(tried.begin(), tried.end(), variable) != tried.end() &&
            std::find(variables.begin(), variables.end(), variable) == variables.end() && !displayListens(variable))
            variables.push_back(variable);
    }
    return variables;
}

QByteArray joined(const std::vector<QByteArray>& parts, const char* separator) {
    QByteArray text;
    for (const QByteArray& part : parts) text += (text.isEmpty() ? "" : separator) + part;
    return text;
}

// Our line for the displays that were tried, each by its variable: what it was set to, or that it was not.
QByteArray failureLine(const std::vector<const char*>& tried) {
    std::vector<QByteArray> reached, unset, check;
    for (const char* name : tried) {
        const QByteArray value = shownValue(name);
        if (value.isEmpty()) {
            unset.push_back(name);
        } else {
            reached.push_back(name + ('=' + value));
            check.push_back(name);
        }
    }
    std::vector<QByteArray> why;
    if (!reached.empty()) why.push_back("cannot reach " + joined(reached, ", "));
    if (!unset.empty()) why.push_back(joined(unset, " and ") + (unset.size() == 1 ? " is not set" : " are not set"));
    QByteArray said = joined(why, "; ");
    if (const QByteArray platform = shownValue("QT_QPA_PLATFORM"); !platform.isEmpty()) {
        said = "QT_QPA_PLATFORM=" + platform + ": " + said;
        check.push_back("QT_QPA_PLATFORM");
    }
    const QByteArray advice = check.empty() ? QByteArray("run it on a desktop") : "check " + joined(check, " and ");
    return "installer-ribbon: no display to open the window on (" + said + "); " + advice + kAdvice;
}

void passOn(const std::vector<HeldMessage>& held) {
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        g_previous(m.type, context, m.text);
    }
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(g_mutex);
    g_held.push_back({type, context.file, context.line, context.function, context.category, text});
    if (type != QtFatalMsg) return;
    // Qt would abort next; nothing of the half-made application is worth unwinding. A display
    // that could not be reached is said in our line; anything else in Qt's own words.
    const std::vector<HeldMessage> held = std::move(g_held);
    if (const std::vector<const char*> tried = unreachedDisplays(held); !tried.empty())
        std::fputs(failureLine(tried).constData(), stderr);
    else
        passOn(held);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// Qt aborts right after passing on a message that these make fatal: held back, it would be lost.
bool warningsAreFatal() {
    return !qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS") || !qEnvironmentVariableIsEmpty("QT_FATAL_CRITICALS");
}

}  // namespace

DisplayFailureGuard::DisplayFailureGuard() {
    g_previous = qInstallMessageHandler(holdOrEnd);
    if (warningsAreFatal()) qInstallMessageHandler(g_previous);
}

DisplayFailureGuard::~DisplayFailureGuard() {
    qInstallMessageHandler(g_previous);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(g_mutex);
        held.swap(g_held);
    }
    passOn(held);
}

bool checkScreenDepth() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Qt's X backing store has no image format below 15 bits: every paint would fail.
    if (!screen || screen->depth() >= 15) return true;
    std::fprintf(stderr,
                 "installer-ribbon: the screen's colour depth of %d bits is not supported (DISPLAY=%s); "
                 "run it on a screen of 15 bits or more%s",
                 screen->depth(), shownValue("DISPLAY").constData(), kAdvice);
    return false;
}

}  // namespace app
