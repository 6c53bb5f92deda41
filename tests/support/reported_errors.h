#pragma once

#include <QStringList>

namespace forms {
class TApplication;
}

// What the application's error box would have shown during the test run, as "caption: message".
QStringList& reportedErrors();
// Puts that record in place of the modal error box, as every test has it.
void recordReportedErrors(forms::TApplication& app);
