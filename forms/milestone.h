#pragma once
// Named moments of the program's work ("layout read", "picture decoded"), sent as debug
// messages of the logging category installer-ribbon.milestone. The category is off unless a
// logging rule turns it on, and off a moment costs one flag test; on, it lets a run be timed
// phase by phase from outside, as the start-up benchmark does, or by hand, with
// QT_LOGGING_RULES='installer-ribbon.milestone.debug=true' and
// QT_MESSAGE_PATTERN='%{time process} %{message}' in the environment.

#include <QLoggingCategory>

namespace forms {

Q_DECLARE_LOGGING_CATEGORY(lcMilestone)

inline void milestone(const char* moment) { qCDebug(lcMilestone, "%s", moment); }

}  // namespace forms
