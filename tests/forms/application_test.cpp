/*
 * Checks how the application object catches whatever escapes a handler, a show event or the
 * building of a form, and reports it as one message that starts with the application title. Most
 * tests read the record that reportedErrors() keeps instead of looking at a real box. The last
 * test passes an empty presenter and expects a real modal QMessageBox. createForm is checked to
 * store the caller's pointer before the form's constructor runs, to make the first form it creates
 * the main form, and to leave the pointer null when construction throws.
 */
#include "forms/application.h"
#include "forms/exception.h"
#include "forms/form.h"
#include "reported_errors.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <new>

namespace {

TEST(ApplicationErrors, AHandlerThatThrowsIsReportedWithTheTitleAndTheLoopGoesOn) {
    forms::TApplication* app = forms::TApplication::current();
    ASSERT_TRUE(app);
    // The record is shared across tests, so it is cleared first and the size check counts only
    // this test's reports.
    reportedErrors().clear();
    bool after = false;
    app->guard([] { throw forms::Exception(QStringLiteral("List index out of bounds (5)")); });
    // A thrown value that is no exception type is still caught, and it is reported with the
    // generic unknown-error text.
    app->guard([] { throw 42; });
    // This runs only if guard returned normally after the two throws, so later handlers still run.
    app->guard([&] { after = true; });
    EXPECT_TRUE(after);
    ASSERT_EQ(reportedErrors().size(), 2);
    // The report has the form title, then ": ", then the exception's message.
    EXPECT_EQ(reportedErrors()[0], app->title() + QStringLiteral(": List index out of bounds (5)"));
    EXPECT_TRUE(reportedErrors()[1].endsWith(QStringLiteral("An unknown error occurred.")));
}

TEST(ApplicationErrors, AShowHandlerThatThrowsIsReportedAndTheWindowStillShows) {
    reportedErrors().clear();
    forms::TForm form;
    form.SetOnShow([](QObject*) { throw forms::Exception(QStringLiteral("show failed")); });
    form.show();
    // The throw inside OnShow does not stop the show from finishing.
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(reportedErrors().size(), 1);
    EXPECT_TRUE(reportedErrors()[0].endsWith(QStringLiteral("show failed")));
}

// Records at construction whether the caller's pointer already holds this object's address.
struct Probe : forms::TForm {
    static inline Probe** reference = nullptr;
    static inline bool storedBeforeConstruction = false;
    // reference must be set before construction, because it is dereferenced here.
    Probe() { storedBeforeConstruction = *reference == this; }
};

TEST(ApplicationForms, CreateFormStoresTheReferenceBeforeConstructingAndMakesTheFirstTheMainForm) {
    forms::TApplication* app = forms::TApplication::current();
    Probe* probe = nullptr;
    Probe::reference = &probe;
    app->createForm(probe);
    EXPECT_TRUE(Probe::storedBeforeConstruction);
    // This holds only because no earlier test has created a form through createForm.
    EXPECT_EQ(app->mainForm(), probe);
}

struct Unbuildable : forms::TForm {
    static inline std::function<void()> fail;
    Unbuildable() { fail(); }
};

// The entry sequence's boundary around building the main window: whatever escapes is
// shown once in the error box, and the program ends with a failure code, not an abort.
TEST(ApplicationErrors, AMainFormThatCannotBeBuiltIsShownAndEndsWithAFailureCode) {
    forms::TApplication* app = forms::TApplication::current();
    // Each case has a different kind of throw from the constructor and the text expected after the
    // title. For bad_alloc, the text is what that exception's what() returns.
    const struct {
        const char* name;
        std::function<void()> fail;
        QString message;
    } cases[] = {
        {"layoutError",
         [] { throw forms::Exception(QStringLiteral("layout line 85, column 24: no component named 'x'")); },
         QStringLiteral("layout line 85, column 24: no component named 'x'")},
        {"badAlloc", [] { throw std::bad_alloc(); }, QStringLiteral("std::bad_alloc")},
        {"notAnException", [] { throw 42; }, QStringLiteral("An unknown error occurred.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reportedErrors().clear();
        Unbuildable::fail = c.fail;
        Unbuildable* form = nullptr;
        int code = 0;
        try {
            app->createForm(form);
        } catch (...) {
            // showFatalError takes the caught exception as an exception_ptr, reports it, and
            // returns the exit code.
            code = app->showFatalError(std::current_exception());
        }
        EXPECT_NE(code, 0);
        // createForm stores the pointer before construction, but a failed construction must leave
        // it null again.
        EXPECT_EQ(form, nullptr);
        // Exactly one report per failure, so the box does not appear twice.
        EXPECT_EQ(reportedErrors(), QStringList{app->title() + QStringLiteral(": ") + c.message});
    }
}

// Every other test reads a record in place of the box: this one looks at the box itself. It runs
// after the form tests, so that a main window it makes cannot take their place as the first.
TEST(ErrorBox, ShowsTheMessageWithTheTitleAnErrorIconAndTheMainWindowAsOwner) {
    forms::TApplication* app = forms::TApplication::current();
    // A main window must exist to be the owner the box is checked against.
    if (!app->mainForm()) {
        forms::TForm* form = nullptr;
        app->createForm(form);
    }
    // With an empty presenter, handleException shows a real message box instead of recording.
    app->setErrorPresenter({});
    struct Seen {
        QString caption, text, copied;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* owner = nullptr;
        bool modal = false;
        int width = 0;
    } seen;
    QTimer look;
    look.setInterval(10);
    // Polls every 10 ms from whatever event loop runs while the box is up, and does nothing until
    // a modal message box is active.
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = {box->windowTitle(), box->text(), {}, box->icon(), box->parentWidget(), box->isModal(), box->width()};
        // Ctrl+C on a QMessageBox copies its title and text to the clipboard.
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        seen.copied = QGuiApplication::clipboard()->text();
        box->accept();
    });
    look.start();
    // A message shorter than the caption: the box is still wide enough for the title bar to show it.
    app->handleException(std::runtime_error("JPEG error #53"));
    const bool shown = QTest::qWaitFor([&] { return !seen.caption.isEmpty(); }, 5000);
    // Called before the assertion so that it still runs when no box came up and the assertion
    // returns early.
    recordReportedErrors(*app);
    ASSERT_TRUE(shown) << "no error box came up";

    EXPECT_EQ(seen.caption, app->title());
    EXPECT_EQ(seen.text, "JPEG error #53");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.owner, app->mainForm());
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.copied.contains(app->title()) && seen.copied.contains("JPEG error #53"))
        << seen.copied.toStdString();
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The box must be at least as wide as the bold caption plus four line heights, which leaves
    // room for the title bar's buttons.
    EXPECT_GE(seen.width, metrics.horizontalAdvance(app->title()) + 4 * metrics.height())
        << "no room for the caption beside the title bar's buttons";
}

}  // namespace
