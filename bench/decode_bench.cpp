// The first draw of each built-in picture: TJPEGImage's load and decode against
// the library alone decoding the same bytes with the same settings, timed in
// the same run (alternating, so that drift hits both alike). Goals: the ratio
// at most 1.05; the picture holding its file and its bitmap and nothing more.

#include "forms/pictures/jpeg_image.h"
#include "jpeg_fixture.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <malloc.h>

// Every allocation of the process passes through here, so that what a picture
// keeps can be counted to the byte (usable sizes, so allocator rounding counts too).
namespace {
std::atomic<long long> g_heapInUse{0};
}

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) {
    void* block = __libc_malloc(size);
    if (block) g_heapInUse += static_cast<long long>(malloc_usable_size(block));
    return block;
}
void* calloc(std::size_t count, std::size_t size) {
    void* block = __libc_calloc(count, size);
    if (block) g_heapInUse += static_cast<long long>(malloc_usable_size(block));
    return block;
}
void* realloc(void* block, std::size_t size) {
    const auto old = static_cast<long long>(block ? malloc_usable_size(block) : 0);
    void* moved = __libc_realloc(block, size);
    if (moved)
        g_heapInUse += static_cast<long long>(malloc_usable_size(moved)) - old;
    else if (size == 0)
        g_heapInUse -= old;
    return moved;
}
void* memalign(std::size_t alignment, std::size_t size) {
    void* block = __libc_memalign(alignment, size);
    if (block) g_heapInUse += static_cast<long long>(malloc_usable_size(block));
    return block;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* block = memalign(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}
void free(void* block) {
    if (block) g_heapInUse -= static_cast<long long>(malloc_usable_size(block));
    __libc_free(block);
}
}

namespace {

struct Jumper {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void jump(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Jumper*>(cinfo->err)->jump, 1); }

// Returns the bitmap the caller owns, as a decoding program without our classes would.
unsigned char* bareDecode(const QByteArray& file, bool indexed) {
    jpeg_decompress_struct cinfo;
    Jumper err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jump;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    picture_test::startReferenceDecode(cinfo, file, indexed);
    const std::size_t stride = (std::size_t(cinfo.output_width) * cinfo.output_components + 3) & ~std::size_t{3};
    auto* pixels = new unsigned char[stride * cinfo.output_height];
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, cinfo.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels + (first + i) * stride;
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

long long heapInUse() { return g_heapInUse.load(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

const char* const kPictures[] = {":/artwork/design_view.jpg", ":/artwork/msi_view.jpg"};

void BM_FirstDraw(benchmark::State& state) {
    const char* path = kPictures[state.range(0)];
    const bool indexed = state.range(1) == 8;
    QFile resource(QString::fromLatin1(path));
    if (!resource.open(QIODevice::ReadOnly)) {
        state.SkipWithError("picture not embedded");
        return;
    }
    const QByteArray file = resource.readAll();
    forms::TJPEGImage::setStartupColorDepth(int(state.range(1)));
    state.SetLabel(QString::fromLatin1(path).section(u'/', -1).toStdString() + (indexed ? " 8-bit" : " 24-bit"));

    using Clock = std::chrono::steady_clock;
    Clock::duration bare{}, ours{};
    Clock::duration bareLast{}, oursLast{};
    std::vector<double> ratios;
    bool bareFirst = true;
    for (auto _ : state) {
        const auto runBare = [&] {
            const auto start = Clock::now();
            std::unique_ptr<unsigned char[]> pixels(bareDecode(file, indexed));
            benchmark::DoNotOptimize(pixels.get());
            bareLast = Clock::now() - start;
            bare += bareLast;
        };
        const auto runOurs = [&] {
            const auto start = Clock::now();
            forms::TJPEGImage picture;
            picture.loadFromBytes(file);
            picture.decode();
            benchmark::DoNotOptimize(picture.Bitmap().constBits());
            oursLast = Clock::now() - start;
            ours += oursLast;
            state.SetIterationTime(std::chrono::duration<double>(oursLast).count());
        };
        if (bareFirst)
            runBare(), runOurs();
        else
            runOurs(), runBare();
        bareFirst = !bareFirst;
        ratios.push_back(std::chrono::duration<double>(oursLast) / std::chrono::duration<double>(bareLast));
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare).count() / n;
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    // The median of the pairs: a busy machine stalls single runs, not whole pairs.
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_of_sums"] = std::chrono::duration<double>(ours) / std::chrono::duration<double>(bare);

    // What one decoded picture keeps, by its own account and by the allocator's with the
    // pixel mappings the allocator does not see (it includes its small bookkeeping: the
    // object, the QImage header).
    const auto held = [] { return heapInUse() + static_cast<long long>(forms::PixelMemory::mappedNow()); };
    const long long before = held();
    auto picture = std::make_unique<forms::TJPEGImage>();
    picture->loadFromBytes(file);
    picture->decode();
    const long long heap = held() - before;
    const double goal = double(picture->fileBytes() + picture->bitmapBytes());
    state.counters["file_bytes"] = double(picture->fileBytes());
    state.counters["bitmap_bytes"] = double(picture->bitmapBytes());
    state.counters["held_bytes"] = double(picture->memoryHeld());
    state.counters["held_over_goal"] = double(picture->memoryHeld()) - goal;
    state.counters["heap_over_goal"] = double(heap) - goal;
}

BENCHMARK(BM_FirstDraw)
    ->ArgsProduct({{0, 1}, {24, 8}})
    ->ArgNames({"picture", "depth"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
