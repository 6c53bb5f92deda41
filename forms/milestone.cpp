#include "forms/milestone.h"

namespace forms {

// Debug messages only when asked for: a category's default would print them.
Q_LOGGING_CATEGORY(lcMilestone, "installer-ribbon.milestone", QtInfoMsg)

}  // namespace forms
