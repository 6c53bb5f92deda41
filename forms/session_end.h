#pragma once

#include <QObject>

class QSocketNotifier;

namespace forms {

// Turns SIGINT, SIGTERM and SIGHUP (Ctrl+C in the terminal, the end of the user's
// session) into an orderly end of the event loop: the signal handler only writes
// a byte to a pipe, and the loop reads it like any other event. A program that does
// not come to its end that way must not stay alive: a second signal, the first before
// a watcher exists, or an end in order still not done seconds after it was asked for,
// takes the asking signal's default action and ends the process.

// Installs the handlers; safe to call again. Call it before anything else: a signal
// that comes once a watcher exists waits in the pipe, and the loop ends on its first turn.
void catchSessionEndSignals();

class SessionEndWatcher : public QObject {
    Q_OBJECT
public:
    explicit SessionEndWatcher(QObject* parent);
    ~SessionEndWatcher() override;

signals:
    void sessionEnding();

private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace forms
