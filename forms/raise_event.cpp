#include "forms/raise_event.h"

#include "forms/application.h"

namespace forms {

void raiseEvent(const NotifyEvent& handler, QObject* sender) {
    if (!handler) return;
    // A copy: the handler may replace the event it runs for, or delete its sender.
    const NotifyEvent run = handler;
    if (TApplication* app = TApplication::current())
        app->guard([&run, sender] { run(sender); });
    else
        run(sender);
}

}  // namespace forms
