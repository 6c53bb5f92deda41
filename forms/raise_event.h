#pragma once

#include "forms/layout_context.h"

namespace forms {

// Runs a layout event's handler, if one is assigned, at one of our dispatch boundaries: an exception it
// throws goes to the application's error box (when there is an application object) instead of unwinding
// through Qt's event delivery.
void raiseEvent(const NotifyEvent& handler, QObject* sender);

}  // namespace forms
