// A view switch as a person makes it: a click on "MSI", then on "Design",
// through the real click path, each followed by the repaint of the window it
// causes, for our window and the plain-Qt one in the same run (alternating who
// goes first, so that drift hits both alike). Goal: ours at most 1.0 x plain Qt,
// at one ribbon layout and one ribbon repaint per switch. tools/bench runs it at
// scale 1 and again with QT_SCALE_FACTOR=2, where our picture is drawn in 2 x 2
// blocks and plain Qt's label draws its picture at the same size.
//
// A switch is done once the picture it brings has been painted and the events
// that were still pending after that have run, so that a layout Qt defers to a
// later pass is paid for too.

#include "forms/application.h"
#include "main_window/form1.h"
#include "paint_watch.h"
#include "plain_qt/plain_form.h"
#include "ribbon/look/ribbon_layout.h"

#include <benchmark/benchmark.h>

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs the loop until `picture` has been painted once more.
bool awaitPaint(PaintWatch& picture) {
    const int before = picture.paints;
    for (int i = 0; i < 10000 && picture.paints == before; ++i) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return picture.paints > before;
}

struct Ours {
    main_window::TForm1 form;
    PaintWatch ribbon{form.tdxr}, design{form.Image1}, msi{form.Image2};
    int layouts = 0;

    Ours() {
        QObject::connect(form.tdxr, &ribbon::TdxRibbon::layoutRecalculated, [this] { ++layouts; });
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) throw std::runtime_error("the window was never exposed");
        QCoreApplication::processEvents();
    }
    bool click(ribbon::TdxBarLargeButton* button, PaintWatch& picture) {
        const ribbon::ButtonBox* box = form.tdxr->shownLayout().findButton(button);
        if (!box) return false;
        QTest::mouseClick(form.tdxr, Qt::LeftButton, {}, box->rect.center());
        return awaitPaint(picture);
    }
    bool switchPair() { return click(form.dxBarLargeButton4, msi) && click(form.dxBarLargeButton6, design); }
};

struct Plain {
    plain_qt::PlainForm form;
    PaintWatch design{form.designPicture}, msi{form.msiPicture};

    Plain() {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) throw std::runtime_error("the window was never exposed");
        QCoreApplication::processEvents();
    }
    bool click(QToolButton* button, PaintWatch& picture) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return awaitPaint(picture);
    }
    bool switchPair() { return click(form.msiButton, msi) && click(form.designButton, design); }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_ViewSwitch(benchmark::State& state) {
    Ours ours;
    Plain plain;
    // Both pictures decoded and every cache warm before timing starts.
    for (int i = 0; i < 20; ++i)
        if (!ours.switchPair() || !plain.switchPair())
            return state.SkipWithError("a switch did not repaint its picture");
    const int layouts0 = ours.layouts, ribbonPaints0 = ours.ribbon.paints;

    std::vector<double> oursUs, plainUs, ratios;
    bool oursFirst = true;
    bool ok = true;
    for (auto _ : state) {
        double o = 0, p = 0;
        const auto runOurs = [&] {
            const auto start = Clock::now();
            ok &= ours.switchPair();
            o = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        };
        const auto runPlain = [&] {
            const auto start = Clock::now();
            ok &= plain.switchPair();
            p = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        };
        if (oursFirst)
            runOurs(), runPlain();
        else
            runPlain(), runOurs();
        oursFirst = !oursFirst;
        oursUs.push_back(o);
        plainUs.push_back(p);
        ratios.push_back(o / p);
        state.SetIterationTime(o / 1e6);
    }
    if (!ok) return state.SkipWithError("a switch did not repaint its picture");
    const double switches = 2.0 * double(state.iterations());
    state.counters["ours_us"] = median(oursUs);
    state.counters["plain_us"] = median(plainUs);
    state.counters["ratio"] = median(ratios);
    state.counters["layouts_per_switch"] = double(ours.layouts - layouts0) / switches;
    state.counters["ribbon_paints_per_switch"] = double(ours.ribbon.paints - ribbonPaints0) / switches;
}
BENCHMARK(BM_ViewSwitch)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    forms::TApplication app(argc, argv);
    // A modal error box would stall the run; say it and go on.
    app.setErrorPresenter([](const QString& caption, const QString& message) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(message));
    });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
