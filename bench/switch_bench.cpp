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
//
// Against the switch floor too: a bare window of the same size holding both
// pictures decoded already, in pixmaps, which swaps them on a click or on the
// key M or D: the least any Qt window can do to switch. Ours by the mouse, and
// by key tips (Alt, G untimed, then the timed M or D press to the picture).

#include "forms/application.h"
#include "forms/pictures/jpeg_image.h"
#include "main_window/form1.h"
#include "paint_watch.h"
#include "plain_qt/plain_form.h"
#include "ribbon/look/ribbon_layout.h"

#include <benchmark/benchmark.h>

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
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

    QWidget* focus() {
        QWidget* widget = QApplication::focusWidget();
        return widget ? widget : &form;
    }
    // Alt, then the tab's letter, untimed; the view's letter is the switch.
    void enterKeyTips() {
        QTest::keyPress(focus(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(focus(), Qt::Key_Alt);
        QCoreApplication::processEvents();
        QTest::keyClick(focus(), Qt::Key_G);
        QCoreApplication::processEvents();
    }
    bool key(Qt::Key view, PaintWatch& picture) {
        QTest::keyClick(focus(), view);
        return awaitPaint(picture);
    }
};

// With `asOurs`, the floor holds the pictures as ours does instead, 24-bit, and draws them
// as ours draws them (converted on every draw): what holding them in the window's own
// format, 0.7 MB more each, would save a switch.
class SwitchFloor : public QWidget {
public:
    explicit SwitchFloor(bool asOurs) {
        setWindowTitle(QStringLiteral("Form1"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(1022, 813);
        const char* files[] = {":/artwork/design_view.jpg", ":/artwork/msi_view.jpg"};
        for (int i = 0; i < 2; ++i) {
            if (asOurs) {
                const QResource file(QLatin1String(files[i]));
                ours_[i] = std::make_unique<forms::TJPEGImage>();
                ours_[i]->loadFromBytes(
                    QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), qsizetype(file.size())));
            } else if (!pixmaps_[i].load(QLatin1String(files[i]))) {
                throw std::runtime_error("the floor has no pictures");
            }
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (ours_[shown_])
            ours_[shown_]->draw(painter, rect());
        else
            painter.drawPixmap(0, 0, pixmaps_[shown_]);
    }
    void mousePressEvent(QMouseEvent*) override { swap(); }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_M || event->key() == Qt::Key_D) swap();
    }

private:
    void swap() {
        shown_ = 1 - shown_;
        update();
    }
    QPixmap pixmaps_[2];
    std::unique_ptr<forms::TJPEGImage> ours_[2];
    int shown_ = 0;
};

struct Floor {
    SwitchFloor form;
    PaintWatch window{&form};

    explicit Floor(bool asOurs = false) : form(asOurs) {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) throw std::runtime_error("the window was never exposed");
        QCoreApplication::processEvents();
    }
    bool switchPair() {
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(&form, Qt::LeftButton, {}, form.rect().center());
            if (!awaitPaint(window)) return false;
        }
        return true;
    }
    bool keyPair() {
        for (const Qt::Key key : {Qt::Key_M, Qt::Key_D}) {
            QTest::keyClick(&form, key);
            if (!awaitPaint(window)) return false;
        }
        return true;
    }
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

// One timed pair of switches: its microseconds, or a negative number when a switch did not repaint.
using Run = std::function<double()>;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

Run clocked(std::function<bool()> pair) {
    return [pair = std::move(pair)] {
        const auto start = Clock::now();
        return pair() ? micros(Clock::now() - start) : -1.0;
    };
}

// Times `ours` and `other` in interleaved pairs, taking turns going first, after 20 untimed
// pairs that decode and warm everything. `slower` lengthens each of ours by that fraction, on
// the CPU: the positive control, which the ratio must show.
bool timePairs(benchmark::State& state, const Run& ours, const Run& other, double slower = 0) {
    for (int i = 0; i < 20; ++i)
        if (ours() < 0 || other() < 0) return state.SkipWithError("a switch did not repaint its picture"), false;
    std::vector<double> oursUs, otherUs, ratios;
    bool oursFirst = true;
    bool ok = true;
    const auto runOurs = [&] {
        const double us = ours();
        const auto until = Clock::now() + std::chrono::duration<double, std::micro>(us * slower);
        while (Clock::now() < until) {
        }
        ok &= us >= 0;
        return us * (1 + slower);
    };
    const auto runOther = [&] {
        const double us = other();
        ok &= us >= 0;
        return us;
    };
    for (auto _ : state) {
        double o = 0, p = 0;
        if (oursFirst)
            o = runOurs(), p = runOther();
        else
            p = runOther(), o = runOurs();
        oursFirst = !oursFirst;
        oursUs.push_back(o);
        otherUs.push_back(p);
        ratios.push_back(o / p);
        state.SetIterationTime(o / 1e6);
    }
    if (!ok) return state.SkipWithError("a switch did not repaint its picture"), false;
    state.counters["ours_us"] = median(oursUs);
    state.counters["other_us"] = median(otherUs);
    state.counters["ratio"] = median(ratios);
    return true;
}

void BM_ViewSwitch(benchmark::State& state) {
    Ours ours;
    Plain plain;
    int layouts0 = -1, ribbonPaints0 = 0;
    // The counts start at the first warm-up pair and run over the timed ones too.
    const Run oursPair = clocked([&] {
        if (layouts0 < 0) layouts0 = ours.layouts, ribbonPaints0 = ours.ribbon.paints;
        return ours.switchPair();
    });
    if (!timePairs(state, oursPair, clocked([&] { return plain.switchPair(); }))) return;
    const double switches = 2.0 * double(state.iterations() + 20);
    state.counters["layouts_per_switch"] = double(ours.layouts - layouts0) / switches;
    state.counters["ribbon_paints_per_switch"] = double(ours.ribbon.paints - ribbonPaints0) / switches;
}
BENCHMARK(BM_ViewSwitch)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);

// Against the switch floor; Arg(10) is the positive control, ours made 10 % slower.
void BM_SwitchVsFloor(benchmark::State& state) {
    Ours ours;
    Floor floor;
    timePairs(state, clocked([&] { return ours.switchPair(); }), clocked([&] { return floor.switchPair(); }),
              double(state.range(0)) / 100.0);
}
BENCHMARK(BM_SwitchVsFloor)->Arg(0)->Arg(10)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

// The floor holding the pictures 24-bit, as ours does, against the floor holding pixmaps.
void BM_FloorBitmapFormat(benchmark::State& state) {
    Floor asOurs(true);
    Floor floor;
    timePairs(state, clocked([&] { return asOurs.switchPair(); }), clocked([&] { return floor.switchPair(); }));
}
BENCHMARK(BM_FloorBitmapFormat)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

// The key presses alone are timed: M to the MSI picture, D back to the design one.
void BM_KeyTipSwitchVsFloor(benchmark::State& state) {
    Ours ours;
    Floor floor;
    const Run oursPair = [&] {
        double us = 0;
        for (const auto& [key, picture] : {std::pair{Qt::Key_M, &ours.msi}, std::pair{Qt::Key_D, &ours.design}}) {
            ours.enterKeyTips();
            const auto start = Clock::now();
            if (!ours.key(key, *picture)) return -1.0;
            us += micros(Clock::now() - start);
        }
        return us;
    };
    timePairs(state, oursPair, clocked([&] { return floor.keyPair(); }));
}
BENCHMARK(BM_KeyTipSwitchVsFloor)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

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
