#include "reported_errors.h"

#include "forms/application.h"

#include <gtest/gtest.h>

QStringList& ReportedErrors() {
    static QStringList errors;
    return errors;
}

void RecordReportedErrors(forms::TApplication& app) {
    // A modal box would wait for a person; tests read what would have been shown instead.
    app.SetErrorPresenter([](const QString& caption, const QString& message) {
        ReportedErrors() << caption + QStringLiteral(": ") + message;
    });
}

int main(int argc, char** argv) {
    // Widget tests need a platform; the offscreen one needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", OFFSCREEN_PLATFORM);
    testing::InitGoogleTest(&argc, argv);
    forms::TApplication app(argc, argv);
    RecordReportedErrors(app);
    return RUN_ALL_TESTS();
}
