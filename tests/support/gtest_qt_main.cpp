#include "reported_errors.h"

#include "forms/application.h"

#include <gtest/gtest.h>

QStringList& reportedErrors() {
    static QStringList errors;
    return errors;
}

void recordReportedErrors(forms::TApplication& app) {
    // A modal box would wait for a person; tests read what would have been shown instead.
    app.setErrorPresenter([](const QString& caption, const QString& message) {
        reportedErrors() << caption + QStringLiteral(": ") + message;
    });
}

int main(int argc, char** argv) {
    // Widget tests need a platform; the offscreen one needs no display. Named bare, it has a screen
    // of 800 x 800, on which the laid-out window does not fit: the tests' own screen is given instead.
    if (const QByteArray platform = qgetenv("QT_QPA_PLATFORM"); platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", OFFSCREEN_PLATFORM);
    // Sizes and pixels hold for the faces the tests name, not for whichever the machine has.
    qputenv("FONTCONFIG_FILE", TEST_FONT_CONFIG);
    testing::InitGoogleTest(&argc, argv);
    forms::TApplication app(argc, argv);
    recordReportedErrors(app);
    return RUN_ALL_TESTS();
}
