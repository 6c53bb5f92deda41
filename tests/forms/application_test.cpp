#include "forms/application.h"
#include "forms/exception.h"
#include "forms/form.h"
#include "reported_errors.h"

#include <gtest/gtest.h>

namespace {

TEST(ApplicationErrors, AHandlerThatThrowsIsReportedWithTheTitleAndTheLoopGoesOn) {
    forms::TApplication* app = forms::TApplication::Instance();
    ASSERT_TRUE(app);
    ReportedErrors().clear();
    bool after = false;
    app->Guard([] { throw forms::Exception(QStringLiteral("List index out of bounds (5)")); });
    app->Guard([] { throw 42; });
    app->Guard([&] { after = true; });
    EXPECT_TRUE(after);
    ASSERT_EQ(ReportedErrors().size(), 2);
    EXPECT_EQ(ReportedErrors()[0], app->Title() + QStringLiteral(": List index out of bounds (5)"));
    EXPECT_TRUE(ReportedErrors()[1].endsWith(QStringLiteral("An unknown error occurred.")));
}

TEST(ApplicationErrors, AShowHandlerThatThrowsIsReportedAndTheWindowStillShows) {
    ReportedErrors().clear();
    forms::TForm form;
    form.SetOnShow([](QObject*) { throw forms::Exception(QStringLiteral("show failed")); });
    form.show();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(ReportedErrors().size(), 1);
    EXPECT_TRUE(ReportedErrors()[0].endsWith(QStringLiteral("show failed")));
}

struct Probe : forms::TForm {
    static inline Probe** reference = nullptr;
    static inline bool storedBeforeConstruction = false;
    Probe() { storedBeforeConstruction = *reference == this; }
};

TEST(ApplicationForms, CreateFormStoresTheReferenceBeforeConstructingAndMakesTheFirstTheMainForm) {
    forms::TApplication* app = forms::TApplication::Instance();
    Probe* probe = nullptr;
    Probe::reference = &probe;
    app->CreateForm(probe);
    EXPECT_TRUE(Probe::storedBeforeConstruction);
    EXPECT_EQ(app->MainForm(), probe);
}

}  // namespace
