#include "display_failure.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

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

// The variables that choose the display, as they are set; a value that would break the line is shown safely.
QByteArray displayVariables(QByteArray* names) {
    QByteArray shown;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        QByteArray value = qgetenv(name);
        if (value.isEmpty()) continue;
        for (char& c : value)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        if (!shown.isEmpty()) {
            shown += ", ";
            *names += " and ";
        }
        shown += name + ('=' + value);
        *names += name;
    }
    return shown;
}

QByteArray failureLine() {
    QByteArray names;
    const QByteArray shown = displayVariables(&names);
    const QByteArray why = shown.isEmpty() ? QByteArray("(DISPLAY is not set); run it on a desktop")
                                           : "(cannot reach " + shown + "); check " + names;
    return "installer-ribbon: no display to open the window on " + why +
           ", or run it under a virtual one: xvfb-run -a installer-ribbon\n";
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt would abort next; nothing of the half-made application is worth unwinding.
        std::fputs(failureLine().constData(), stderr);
        std::_Exit(EXIT_FAILURE);
    }
    const std::lock_guard lock(g_mutex);
    g_held.push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

DisplayFailureGuard::DisplayFailureGuard() { g_previous = qInstallMessageHandler(holdOrEnd); }

DisplayFailureGuard::~DisplayFailureGuard() {
    qInstallMessageHandler(g_previous);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(g_mutex);
        held.swap(g_held);
    }
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

}  // namespace app
