// Many view switches through the real click path, as a long session makes them:
// once warm, the process must not grow, and every switch must still cost one
// ribbon layout and paint the picture it brings. SOAK_SWITCHES sets the count
// (the memcheck run in tools/ci-hardening uses a short one).

#include "forms/pictures/jpeg_image.h"
#include "main_window/form1.h"
#include "paint_watch.h"
#include "reported_errors.h"
#include "ribbon/look/ribbon_layout.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A leak of a few bytes per switch shows over this many; fewer prove nothing about memory.
constexpr int kMeasuredSwitchesForRss = 5000;
constexpr long kAllowedGrowthKb = 64;

int switchCount() {
    if (const char* n = std::getenv("SOAK_SWITCHES")) return std::max(2, std::atoi(n));
    // Under AddressSanitizer freed memory sits in quarantine, so the resident set means nothing; keep the run short.
    return kSanitized ? 2000 : 10000;
}

long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

struct Session {
    main_window::TForm1 form;
    int layouts = 0;
    PaintWatch design{form.Image1}, msi{form.Image2};
    QPoint designAt, msiAt;

    Session() {
        QObject::connect(form.tdxr, &ribbon::TdxRibbon::layoutRecalculated, [this] { ++layouts; });
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        // The two buttons share a group that never moves, whichever view is shown.
        designAt = form.tdxr->shownLayout().findButton(form.dxBarLargeButton6)->rect.center();
        msiAt = form.tdxr->shownLayout().findButton(form.dxBarLargeButton4)->rect.center();
    }

    // Returns whether the switch landed in its view.
    bool switchView(bool toMsi) {
        QTest::mouseClick(form.tdxr, Qt::LeftButton, {}, toMsi ? msiAt : designAt);
        QCoreApplication::processEvents();
        return form.cxPageControl1->activePageIndex() == (toMsi ? 1 : 0) && form.dxBarLargeButton4->Down() == toMsi;
    }
};

TEST(Soak, ManyViewSwitchesKeepMemoryFlatAndEachCostsOneLayoutAndOnePictureRepaint) {
    reportedErrors().clear();
    const int switches = switchCount();
    const int warmUp = std::min(500, switches / 2);
    Session s;
    int wrong = 0;
    for (int i = 0; i < warmUp; ++i) wrong += !s.switchView(i % 2 == 0);
    const long before = residentKb();
    const int layouts = s.layouts, paints = s.design.paints + s.msi.paints;
    for (int i = warmUp; i < switches; ++i) wrong += !s.switchView(i % 2 == 0);
    const long after = residentKb();
    const int measured = switches - warmUp;

    EXPECT_EQ(wrong, 0) << "switches that did not land in their view";
    EXPECT_EQ(s.layouts - layouts, measured);
    EXPECT_EQ(s.design.paints + s.msi.paints - paints, measured) << "one picture paint per switch";
    EXPECT_TRUE(reportedErrors().isEmpty()) << reportedErrors().join(u'\n').toStdString();
    for (forms::TImage* image : {s.form.Image1, s.form.Image2})
        EXPECT_EQ(dynamic_cast<forms::TJPEGImage*>(image->Picture())->decodeCount(), 1);

    std::printf("resident set %ld kB after %d warm-up switches, %ld kB after %d more (%+ld kB)\n", before, warmUp,
                after, measured, after - before);
    if (kSanitized || measured < kMeasuredSwitchesForRss) {
        std::printf("resident set not judged: %s\n", kSanitized ? "sanitizer build" : "too few switches");
        return;
    }
    EXPECT_LE(after - before, kAllowedGrowthKb);
}

}  // namespace
