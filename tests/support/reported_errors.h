#pragma once

#include <QStringList>

// What the application's error box would have shown during the test run, as "caption: message".
QStringList& ReportedErrors();
