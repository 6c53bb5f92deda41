#pragma once

#include <QObject>

class QSocketNotifier;

namespace forms {

// Turns SIGTERM and SIGHUP (the end of the user's session) into an orderly quit
// of the event loop: the signal handler only writes a byte to a pipe, and the
// loop reads it like any other event.
class SessionEndWatcher : public QObject {
    Q_OBJECT
public:
    explicit SessionEndWatcher(QObject* parent);
    ~SessionEndWatcher() override;

signals:
    void SessionEnding();

private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace forms
