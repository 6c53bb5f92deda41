// One start-up, timed phase by phase: built five times, as the program itself
// (PROBE_OURS: app::runEntrySequence, the very start of app/main.cpp), as the
// plain-Qt window (PROBE_PLAIN), as a bare QWidget that paints nothing (the
// floor), as that QWidget drawing one line of text (PROBE_TEXT), which adds
// what the first use of Qt's font system costs, and as the text floor that also
// decodes the design picture with bare libjpeg at its first paint and draws it
// 1:1 (PROBE_PICTURE): the least any Qt program that shows this picture in its
// first frame can do.
//
// The driver puts its CLOCK_MONOTONIC reading taken just before it spawned us in
// BENCH_SPAWN_NS; every moment is reported in ms since then. Moments: dynamic
// loading done (the first constructor of this executable), the application
// object made, the layout read, the first ribbon layout, the window built, the
// window shown, the first paint begins, the picture decoded, the frame held by
// the server. The program's own moments come from its milestone category
// (forms/milestone.h); the rest the probe sees from outside, through an event
// filter on the application installed while Qt starts.
//
// The first frame counts as done when the picture's widget has handled its
// first paint event, the pass it belongs to has been flushed (a zero timer runs
// only after the paint pass returns to the loop) and the X server has answered
// a round trip made after that flush, so it has the frame. The window is then
// left alone for half a second, to settle (ours sets its icon and hands back
// what the start freed), and its memory read again; then MSI is clicked and the
// same is awaited for the MSI picture. One line on stdout: key=value pairs,
// with the resident set at the first frame by kind of mapping, and by what the
// process wrote (private dirty) and what it only read (clean).
//
// BENCH_SLOWER=0.1 makes the probe a copy 10 % slower to its first frame (it
// spins for a tenth of its start before the frame counts as held): the bench's
// positive control, which a comparison of pairs must tell from the original.

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#if defined(PROBE_OURS)
#include "app/entry_sequence.h"
#include "forms/milestone.h"
#include "forms/pictures/jpeg_image.h"
#include "forms/pictures/pixel_memory.h"
#include "main_window/form1.h"
#include "ribbon/look/ribbon_layout.h"
#elif defined(PROBE_PLAIN)
#include "plain_qt/plain_form.h"
#elif defined(PROBE_PICTURE)
#include <QImage>
#include <QResource>

#include <jpeglib.h>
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

// The moments, in the order they come, each kept at its first occurrence.
enum Moment { kLoaded, kApp, kLayout, kRibbon, kBuilt, kShown, kPaint, kDecoded, kFrame, kMoments };
constexpr std::array<const char*, kMoments> kKeys = {"dyn_ms",   "app_ms",   "layout_ms",  "ribbon_ms", "built_ms",
                                                     "shown_ms", "paint_ms", "decoded_ms", "startup_ms"};
std::array<double, kMoments> g_at = [] {
    std::array<double, kMoments> at{};
    at.fill(-1);
    return at;
}();
int g_ribbonLayouts = 0;  // before the first frame

void stamp(Moment moment) {
    if (g_at[moment] < 0) g_at[moment] = msSinceSpawn();
}

// The resident set by kind of mapping, in kB, read without allocating so that the
// reading does not move what it reads.
struct Resident {
    long heap = 0, stack = 0, shm = 0, program = 0, qt = 0, libraries = 0, fonts = 0, other = 0;
    // Across every mapping: pages the process wrote, and pages it only read (which the kernel may
    // drop and read again); of the latter, those of the executable alone, which no other process shares.
    long dirty = 0, clean = 0, programClean = 0;
};

void classify(Resident& r, const char* path, long kb, const char* self) {
    const auto has = [path](const char* part) { return std::strstr(path, part) != nullptr; };
    if (!*path || has("[heap]") || has("[anon"))
        r.heap += kb;
    else if (has("[stack]"))
        r.stack += kb;
    else if (has("/SYSV") || has("/dev/shm") || has("memfd:"))
        r.shm += kb;
    else if (std::strcmp(path, self) == 0)
        r.program += kb;
    else if (has("/libQt6"))
        r.qt += kb;
    else if (has(".so"))
        r.libraries += kb;
    else if (has("/fonts/") || has("fontconfig"))
        r.fonts += kb;
    else
        r.other += kb;
}

// "55d0c0a00000-55d0c0a21000 r--p ...": a hexadecimal range opens each mapping's lines.
bool isMappingHeader(const char* line) {
    const char* p = line;
    while (std::isxdigit(static_cast<unsigned char>(*p))) ++p;
    return p != line && *p == '-';
}

Resident residentSet() {
    Resident r;
    char self[512] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) < 0) self[0] = 0;
    const int fd = ::open("/proc/self/smaps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return r;
    char buffer[16384];
    char line[1024];
    char path[512] = {};
    std::size_t used = 0;
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                if (used < sizeof line - 1) line[used++] = buffer[i];
                continue;
            }
            line[used] = 0;
            used = 0;
            long kb = 0;
            if (std::sscanf(line, "Rss: %ld kB", &kb) == 1) {
                classify(r, path, kb, self);
            } else if (std::sscanf(line, "Private_Dirty: %ld kB", &kb) == 1) {
                r.dirty += kb;
            } else if (std::sscanf(line, "Private_Clean: %ld kB", &kb) == 1) {
                r.clean += kb;
                if (std::strcmp(path, self) == 0) r.programClean += kb;
            } else if (std::sscanf(line, "Shared_Clean: %ld kB", &kb) == 1) {
                r.clean += kb;
            } else if (isMappingHeader(line)) {
                // A mapping's header: range, permissions, offset, device, inode, then the path.
                int fields = 0;
                const char* p = line;
                while (*p && fields < 5) {
                    while (*p && *p != ' ') ++p;
                    while (*p == ' ') ++p;
                    ++fields;
                }
                const std::size_t length = std::min(std::strlen(p), sizeof path - 1);
                std::memcpy(path, p, length);
                path[length] = 0;
            }
        }
    }
    ::close(fd);
    return r;
}

long statusKb(const char* field) {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (got <= 0) return -1;
    buffer[got] = 0;
    const char* at = std::strstr(buffer, field);
    return at ? std::atol(at + std::strlen(field)) : -1;
}

long peakRssKb() { return statusKb("VmHWM:"); }

long g_frameHwm = 0;
Resident g_frameResident;
struct mallinfo2 g_frameHeap {};
std::size_t g_framePixelMappings = 0;  // the pictures' own mappings, which malloc does not count
bool g_bridgeActive = false;  // Qt's accessibility bridge served the tree at the first frame

// The same, once the window has settled.
struct Settled {
    long hwm = 0, rss = 0, dirty = 0;
    struct mallinfo2 heap {};
} g_settled;
constexpr int kSettleMs = 500;

std::size_t pixelMappings() {
#if defined(PROBE_OURS)
    return forms::PixelMemory::mappedNow();
#else
    return 0;
#endif
}

// BENCH_SMAPS_TO names a file to copy the mappings to at the first frame, for an account by mapping.
void copySmaps() {
    const char* to = std::getenv("BENCH_SMAPS_TO");
    if (!to) return;
    const int in = ::open("/proc/self/smaps", O_RDONLY | O_CLOEXEC);
    const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    char buffer[16384];
    ssize_t got;
    while (in >= 0 && out >= 0 && (got = ::read(in, buffer, sizeof buffer)) > 0)
        if (::write(out, buffer, std::size_t(got)) != got) break;
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
}

// The positive control's extra work: a tenth (or BENCH_SLOWER) of the start so far, on the CPU.
void spinIfSlower() {
    const char* slower = std::getenv("BENCH_SLOWER");
    if (!slower) return;
    const double until = msSinceSpawn() * (1.0 + std::atof(slower));
    while (msSinceSpawn() < until) {
    }
}

void firstFrameDone() {
    spinIfSlower();
    stamp(kFrame);
    g_frameHwm = peakRssKb();
    g_frameHeap = mallinfo2();
    g_framePixelMappings = pixelMappings();
    g_bridgeActive = QAccessible::isActive();
    g_frameResident = residentSet();
    copySmaps();
}

// Calls `then` once the window has been left alone for kSettleMs, with its memory read.
void afterSettling(std::function<void()> then) {
    QTimer::singleShot(kSettleMs, qApp, [then = std::move(then)] {
        g_settled.hwm = peakRssKb();
        g_settled.rss = statusKb("VmRSS:");
        g_settled.heap = mallinfo2();
        g_settled.dirty = residentSet().dirty;
        then();
    });
}

void report(long msiHwm, double constructMs, const std::string& extra = {}) {
    std::string line;
    char field[160];
    for (int m = 0; m < kMoments; ++m) {
        std::snprintf(field, sizeof field, "%s=%.3f ", kKeys[m], g_at[m]);
        line += field;
    }
    const Resident& r = g_frameResident;
    std::snprintf(field, sizeof field, "construct_ms=%.3f ribbon_layouts=%d ", constructMs, g_ribbonLayouts);
    line += field;
    std::snprintf(field, sizeof field, "hwm_frame_kb=%ld hwm_msi_kb=%ld ", g_frameHwm, msiHwm);
    line += field;
    std::snprintf(field, sizeof field, "rss_heap_kb=%ld rss_stack_kb=%ld rss_shm_kb=%ld rss_program_kb=%ld ", r.heap,
                  r.stack, r.shm, r.program);
    line += field;
    std::snprintf(field, sizeof field, "rss_qt_kb=%ld rss_libraries_kb=%ld rss_fonts_kb=%ld rss_other_kb=%ld ", r.qt,
                  r.libraries, r.fonts, r.other);
    line += field;
    std::snprintf(field, sizeof field, "heap_used_kb=%zu heap_free_kb=%zu heap_mmapped_kb=%zu ",
                  g_frameHeap.uordblks >> 10, g_frameHeap.fordblks >> 10, g_frameHeap.hblkhd >> 10);
    line += field;
    std::snprintf(field, sizeof field, "rss_dirty_kb=%ld rss_clean_kb=%ld rss_program_clean_kb=%ld ", r.dirty, r.clean,
                  r.programClean);
    line += field;
    std::snprintf(field, sizeof field, "pixels_mapped_kb=%zu bridge_active=%d ", g_framePixelMappings >> 10,
                  int(g_bridgeActive));
    line += field;
    std::snprintf(field, sizeof field, "hwm_settled_kb=%ld rss_settled_kb=%ld dirty_settled_kb=%ld ", g_settled.hwm,
                  g_settled.rss, g_settled.dirty);
    line += field;
    std::snprintf(field, sizeof field, "heap_used_settled_kb=%zu heap_free_settled_kb=%zu heap_mmapped_settled_kb=%zu",
                  g_settled.heap.uordblks >> 10, g_settled.heap.fordblks >> 10, g_settled.heap.hblkhd >> 10);
    line += field;
    std::printf("%s%s\n", line.c_str(), extra.c_str());
    std::fflush(stdout);
}

// One round trip to the X server after what the paint flushed, so the server holds the frame.
// Not QGuiApplication::sync(): that runs the program's queued work first, and times it too.
void roundTrip() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return QGuiApplication::sync();
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Calls `then` once, after the first paint of `widget` has been flushed and the server has it.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* widget, std::function<void()> then) : QObject(qApp), then_(std::move(then)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                roundTrip();
                std::exchange(then_, nullptr)();
            });
        }
        return false;
    }

private:
    std::function<void()> then_;
};

// A left click as the window system delivers one, without QTest: the probes load no
// library the program does not.
[[maybe_unused]] void click(QWidget* widget, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(widget, &event);
    }
}

void watchFirstFrame();

// Sees, for every probe alike, the first window shown and the first paint of any widget.
class StartWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            g_at[kShown] < 0) {
            stamp(kShown);
            watchFirstFrame();
        } else if (event->type() == QEvent::Paint) {
            stamp(kPaint);
        }
        return false;
    }
};

void watchStart() { qApp->installEventFilter(new StartWatch(qApp)); }
Q_COREAPP_STARTUP_FUNCTION(watchStart)

__attribute__((constructor)) void dynamicLoadingDone() { stamp(kLoaded); }

#if defined(PROBE_PICTURE)

// The design picture as the program embeds it, decoded by libjpeg alone straight from where the
// executable holds it, into 24-bit rows as ours holds them: the same bytes.
QImage decodeDesignPicture() {
    const QResource file(QStringLiteral(":/artwork/design_view.jpg"));
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    QImage image(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

#endif

class FloorWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
#if defined(PROBE_TEXT) || defined(PROBE_PICTURE)
        QPainter painter(this);
#if defined(PROBE_PICTURE)
        if (picture_.isNull()) {
            picture_ = decodeDesignPicture();
            stamp(kDecoded);
        }
        painter.drawImage(0, 0, picture_);
#endif
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Form1"));
#endif
    }

private:
#if defined(PROBE_PICTURE)
    QImage picture_;
#endif
};

#if defined(PROBE_OURS)

QtMessageHandler g_previousHandler = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!context.category || std::strcmp(context.category, forms::lcMilestone().categoryName()) != 0)
        return g_previousHandler(type, context, message);
    static const std::pair<const char*, Moment> kMilestones[] = {{"application object made", kApp},
                                                                 {"layout read", kLayout},
                                                                 {"ribbon laid out", kRibbon},
                                                                 {"window built", kBuilt},
                                                                 {"picture decoded", kDecoded}};
    for (const auto& [text, moment] : kMilestones)
        if (message == QLatin1String(text)) stamp(moment);
    if (message == QLatin1String("ribbon laid out") && g_at[kFrame] < 0) ++g_ribbonLayouts;
}

__attribute__((constructor)) void listenToMilestones() {
    g_previousHandler = qInstallMessageHandler(onMessage);
    QLoggingCategory::setFilterRules(QStringLiteral("installer-ribbon.milestone.debug=true"));
}

forms::TJPEGImage* picture(forms::TImage* image) { return dynamic_cast<forms::TJPEGImage*>(image->Picture()); }

void watchFirstFrame() {
    main_window::TForm1* form = main_window::Form1;
    new AfterFirstPaint(form->Image1, [form] {
        firstFrameDone();
        // For a heap profile of the start alone (valgrind --tool=massif, heaptrack).
        if (std::getenv("BENCH_FIRST_FRAME_ONLY"))
            return report(0, g_at[kBuilt] - g_at[kApp]), QCoreApplication::exit(0);
        afterSettling([form] {
            const ribbon::ButtonBox* box = form->tdxr->shownLayout().findButton(form->dxBarLargeButton4);
            if (picture(form->Image1)->decodeCount() != 1 || !box) return QCoreApplication::exit(3);
            new AfterFirstPaint(form->Image2, [form] {
                char held[96];
                std::snprintf(held, sizeof held, " held_design_bytes=%zu held_msi_bytes=%zu",
                              picture(form->Image1)->memoryHeld(), picture(form->Image2)->memoryHeld());
                report(peakRssKb(), g_at[kBuilt] - g_at[kApp], held);
                QCoreApplication::exit(picture(form->Image2)->decodeCount() == 1 ? 0 : 3);
            });
            click(form->tdxr, box->rect.center());
        });
    });
}

#elif defined(PROBE_PLAIN)

plain_qt::PlainForm* g_form = nullptr;
double g_constructMs = -1;

void watchFirstFrame() {
    new AfterFirstPaint(g_form->designPicture, [] {
        firstFrameDone();
        if (std::getenv("BENCH_FIRST_FRAME_ONLY")) return report(0, g_constructMs), QCoreApplication::exit(0);
        afterSettling([] {
            new AfterFirstPaint(g_form->msiPicture, [] {
                report(peakRssKb(), g_constructMs);
                QCoreApplication::exit(0);
            });
            click(g_form->msiButton, g_form->msiButton->rect().center());
        });
    });
}

#else

FloorWindow* g_form = nullptr;

void watchFirstFrame() {
    new AfterFirstPaint(g_form, [] {
        firstFrameDone();
        if (std::getenv("BENCH_FIRST_FRAME_ONLY")) return report(0, -1), QCoreApplication::exit(0);
        afterSettling([] {
            report(0, -1);
            QCoreApplication::exit(0);
        });
    });
}

#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(PROBE_OURS)
    return app::runEntrySequence(argc, argv);
#else
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    stamp(kApp);
#if defined(PROBE_PLAIN)
    const long long started = nowNs();
    plain_qt::PlainForm form;
    g_constructMs = double(nowNs() - started) / 1e6;
#else
    FloorWindow form;
    form.setWindowTitle(QStringLiteral("Form1"));
    form.resize(1022, 813);
#endif
    g_form = &form;
    stamp(kBuilt);
    form.show();
    return application.exec();
#endif
}
