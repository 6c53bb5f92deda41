#include "forms/session_end.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace forms {

namespace {

// How long the end in order may take once asked for; past it, the program was stuck on the
// way (windows destroyed while the display does not answer) and the signal's action ends it.
constexpr unsigned kOrderlyEndSeconds = 5;

int g_pipe[2] = {-1, -1};
// Whether a loop reads the pipe, and the signal that asked it to end (0 before one did).
std::atomic<bool> g_listened{false};
std::atomic<int> g_asking{0};

void endBy(int signal) {
    struct sigaction original = {};
    original.sa_handler = SIG_DFL;
    sigemptyset(&original.sa_mask);
    ::sigaction(signal, &original, nullptr);
    ::raise(signal);  // delivered as the handler returns, if not at once
}

extern "C" void onSessionSignal(int signal) {
    // Asked twice, or with no loop to ask: whatever the program waits for (a display
    // that never answers, say), the signal's own action ends it.
    int none = 0;
    if (!g_listened.load() || !g_asking.compare_exchange_strong(none, signal)) {
        endBy(signal);
        return;
    }
    const char byte = 1;
    // The byte and the alarm: nothing else is async-signal-safe enough to do here.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    ::alarm(kOrderlyEndSeconds);
}

extern "C" void onOrderlyEndOverdue(int) { endBy(g_asking.load()); }

}  // namespace

void catchSessionEndSignals() {
    if (g_pipe[0] >= 0) return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action = {};
    action.sa_handler = onSessionSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
    struct sigaction overdue = {};
    overdue.sa_handler = onOrderlyEndOverdue;
    sigemptyset(&overdue.sa_mask);
    overdue.sa_flags = SA_RESTART;
    ::sigaction(SIGALRM, &overdue, nullptr);
}

SessionEndWatcher::SessionEndWatcher(QObject* parent) : QObject(parent) {
    catchSessionEndSignals();
    if (g_pipe[0] < 0) return;
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        emit sessionEnding();
    });
    // From here a signal's byte is read by the loop, the first turn of which may still be to come.
    g_listened.store(true);
}

SessionEndWatcher::~SessionEndWatcher() { g_listened.store(false); }

}  // namespace forms
