// One start-up, timed from outside the window's code: built four times, as our
// entry sequence (PROBE_OURS: the same steps as app/main.cpp), as the plain-Qt
// window (PROBE_PLAIN), as a bare QWidget that paints nothing (the floor), and as
// that QWidget drawing one line of text (PROBE_TEXT), which adds what the first
// use of Qt's font system costs.
//
// The driver puts its CLOCK_MONOTONIC reading taken just before it spawned us in
// BENCH_SPAWN_NS. The first frame counts as done when the picture's widget has
// handled its first paint event, the pass it belongs to has been flushed (a
// zero timer runs only after the paint pass returns to the loop) and the X
// server has answered a round trip made after that flush, so it has the frame.
// Then MSI is clicked and the same is awaited for the MSI picture. One line on
// stdout: key=value pairs.

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>

#if defined(PROBE_OURS)
#include "forms/application.h"
#include "forms/jpeg_image.h"
#include "main_window/form1.h"
#include "ribbon/ribbon_layout.h"
#elif defined(PROBE_PLAIN)
#include "plain_qt/plain_form.h"
#endif

namespace {

long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

double msSinceSpawn() {
    const char* spawned = std::getenv("BENCH_SPAWN_NS");
    return spawned ? double(nowNs() - std::atoll(spawned)) / 1e6 : -1.0;
}

long peakRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Calls `then` once, after the first paint of `widget` has been flushed and the server has it.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* widget, std::function<void()> then) : then_(std::move(then)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QGuiApplication::sync();
                std::exchange(then_, nullptr)();
            });
        }
        return false;
    }

private:
    std::function<void()> then_;
};

class FloorWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
#if defined(PROBE_TEXT)
        QPainter(this).drawText(rect(), Qt::AlignCenter, QStringLiteral("Form1"));
#endif
    }
};

double g_appMs = 0, g_frameMs = 0, g_constructMs = -1;
long g_frameHwm = 0;

void report(long msiHwm, const char* extra = "") {
    std::printf("app_ms=%.3f startup_ms=%.3f construct_ms=%.3f hwm_frame_kb=%ld hwm_msi_kb=%ld%s\n", g_appMs, g_frameMs,
                g_constructMs, g_frameHwm, msiHwm, extra);
    std::fflush(stdout);
}

void firstFrameDone() {
    g_frameMs = msSinceSpawn();
    g_frameHwm = peakRssKb();
}

}  // namespace

int main(int argc, char** argv) {
    int qtArgc = argc > 0 ? 1 : 0;
#if defined(PROBE_OURS)
    forms::TApplication application(qtArgc, argv);
    g_appMs = msSinceSpawn();
    application.setMainFormOnTaskBar(true);
    const long long built = nowNs();
    application.createForm(main_window::Form1);
    g_constructMs = double(nowNs() - built) / 1e6;
    main_window::TForm1* form = main_window::Form1;
    const auto picture = [](forms::TImage* image) { return dynamic_cast<forms::TJPEGImage*>(image->Picture()); };
    std::unique_ptr<AfterFirstPaint> msi;
    AfterFirstPaint design(form->Image1, [&] {
        firstFrameDone();
        const ribbon::ButtonBox* box = form->tdxr->shownLayout().findButton(form->dxBarLargeButton4);
        if (picture(form->Image1)->decodeCount() != 1 || !box) return QCoreApplication::exit(3);
        msi = std::make_unique<AfterFirstPaint>(form->Image2, [&] {
            char held[96];
            std::snprintf(held, sizeof held, " held_design_bytes=%zu held_msi_bytes=%zu",
                          picture(form->Image1)->memoryHeld(), picture(form->Image2)->memoryHeld());
            report(peakRssKb(), held);
            QCoreApplication::exit(picture(form->Image2)->decodeCount() == 1 ? 0 : 3);
        });
        QTest::mouseClick(form->tdxr, Qt::LeftButton, {}, box->rect.center());
    });
    return application.run();
#elif defined(PROBE_PLAIN)
    QApplication application(qtArgc, argv);
    g_appMs = msSinceSpawn();
    const long long built = nowNs();
    plain_qt::PlainForm form;
    g_constructMs = double(nowNs() - built) / 1e6;
    std::unique_ptr<AfterFirstPaint> msi;
    AfterFirstPaint design(form.designPicture, [&] {
        firstFrameDone();
        msi = std::make_unique<AfterFirstPaint>(form.msiPicture, [] {
            report(peakRssKb());
            QCoreApplication::exit(0);
        });
        QTest::mouseClick(form.msiButton, Qt::LeftButton, {}, form.msiButton->rect().center());
    });
    form.show();
    return application.exec();
#else
    QApplication application(qtArgc, argv);
    g_appMs = msSinceSpawn();
    FloorWindow form;
    form.setWindowTitle(QStringLiteral("Form1"));
    form.resize(1022, 813);
    AfterFirstPaint first(&form, [] {
        firstFrameDone();
        report(0);
        QCoreApplication::exit(0);
    });
    form.show();
    return application.exec();
#endif
}
