#include "forms/pictures/bitmap_copy.h"

#include "forms/device_offset.h"

#include <QPaintEngine>
#include <QRegion>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FORMS_HAVE_SSSE3_ROW
#endif

namespace forms {

namespace {

inline quint32 opaque(const unsigned char* bgr) {
    return 0xff000000u | quint32(bgr[2]) << 16 | quint32(bgr[1]) << 8 | bgr[0];
}

void rowPortable(const unsigned char* source, quint32* target, int count) {
    for (int x = 0; x < count; ++x, source += 3) target[x] = opaque(source);
}

void rowDoubledPortable(const unsigned char* source, quint32* target, quint32* below, int count) {
    for (int x = 0; x < count; ++x) target[x] = opaque(source + 3 * (x / 2));
    if (below) std::memcpy(below, target, sizeof(quint32) * std::size_t(count));
}

#if defined(FORMS_HAVE_SSSE3_ROW)
// Four pixels per step from a 16-byte load; the tail, where that load would
// reach past the row's pixels, goes through the portable loop.
__attribute__((target("ssse3"))) void rowSsse3(const unsigned char* source, quint32* target, int count) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; 3 * x + 16 <= 3 * count; x += 4) {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), _mm_or_si128(_mm_shuffle_epi8(bgr, spread), alpha));
    }
    rowPortable(source + 3 * x, target + x, count - x);
}

// Four source pixels become eight target pixels per step, as in rowSsse3, stored to
// both rows at once rather than read back for the second; returns the source pixels done.
template <bool Stream>
__attribute__((target("ssse3"))) int doubledSteps(const unsigned char* source, quint32* target, quint32* below,
                                                  int count) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    const auto store = [](quint32* to, __m128i value) {
        if constexpr (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(to), value);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), value);
    };
    const int pixels = (count + 1) / 2;  // source pixels the row reads
    int x = 0;
    for (; 3 * x + 16 <= 3 * pixels && 2 * x + 8 <= count; x += 4) {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 3 * x));
        const __m128i four = _mm_or_si128(_mm_shuffle_epi8(bgr, spread), alpha);
        const __m128i low = _mm_unpacklo_epi32(four, four), high = _mm_unpackhi_epi32(four, four);
        store(target + 2 * x, low);
        store(target + 2 * x + 4, high);
        if (below) {
            store(below + 2 * x, low);
            store(below + 2 * x + 4, high);
        }
    }
    return x;
}

__attribute__((target("ssse3"))) void rowDoubledSsse3(const unsigned char* source, quint32* target, quint32* below,
                                                      int count) {
    // The rows go to the window's surface, which this paint does not read again: streaming
    // stores spare reading each line into the cache only to overwrite it.
    const bool aligned = (reinterpret_cast<quintptr>(target) | reinterpret_cast<quintptr>(below)) % 16 == 0;
    int x = 0;
    if (aligned) {
        x = doubledSteps<true>(source, target, below, count);
        _mm_sfence();
    } else {
        x = doubledSteps<false>(source, target, below, count);
    }
    rowDoubledPortable(source + 3 * x, target + 2 * x, below ? below + 2 * x : nullptr, count - 2 * x);
}

#endif

const RowConversion& fastest() {
    static const RowConversion& conversion = rowConversions().back();
    return conversion;
}

bool isOpaque32(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// The painter's target surface, when each unit it draws is exactly a block of its pixels.
QImage* plainSurface(QPainter& painter, PixelGrid& grid) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping()) return nullptr;
    if (painter.opacity() < 1.0) return nullptr;
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source) return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* surface = static_cast<QImage*>(device);
    if (!isOpaque32(surface->format())) return nullptr;
    const std::optional<PixelGrid> whole = wholePixelGrid(painter);
    if (!whole) return nullptr;
    grid = *whole;
    return surface;
}

// Each pixel of `row` repeated `scale` times; `phase` is how much of the first block lies left of `target`.
void spreadRow(const quint32* row, int scale, int phase, quint32* target, int count) {
    for (int x = 0; x < count; ++x) {
        target[x] = *row;
        if (++phase == scale) {
            phase = 0;
            ++row;
        }
    }
}

bool wholeNumberScale(const QPainter& painter) {
    const QTransform device = painter.deviceTransform();
    return device.type() <= QTransform::TxScale && device.m11() == device.m22() &&
           device.m11() == std::floor(device.m11());
}

}  // namespace

const std::vector<RowConversion>& rowConversions() {
    static const std::vector<RowConversion> conversions = [] {
        std::vector<RowConversion> all{{"portable", rowPortable, rowDoubledPortable}};
#if defined(FORMS_HAVE_SSSE3_ROW)
        if (__builtin_cpu_supports("ssse3")) all.push_back({"ssse3", rowSsse3, rowDoubledSsse3});
#endif
        return all;
    }();
    return conversions;
}

void bgrRowToRgb32(const unsigned char* source, quint32* target, int count) { fastest().row(source, target, count); }

void bgrRowToRgb32Doubled(const unsigned char* source, quint32* target, quint32* below, int count) {
    fastest().doubled(source, target, below, count);
}

bool copyBgrBitmap(QPainter& painter, QPoint topLeft, const QImage& bitmap, QSize size) {
    if (bitmap.format() != QImage::Format_BGR888) return false;
    PixelGrid grid;
    QImage* surface = plainSurface(painter, grid);
    if (!surface) return false;

    const int n = grid.scale;
    const QPoint origin = topLeft * n + grid.offset;  // the bitmap's top-left on the surface
    const QRect picture = QRect(origin, size.boundedTo(bitmap.size()) * n) & surface->rect();
    // The system clip is the part of the surface this paint may change; empty means all of it.
    const QRegion allowed = painter.paintEngine()->systemClip();
    const QRegion area = allowed.isEmpty() ? QRegion(picture) : allowed.intersected(picture);
    const qsizetype targetStride = surface->bytesPerLine();
    uchar* targetBits = surface->bits();
    std::vector<quint32> blockRow;  // one bitmap row's pixels, converted once for the n surface rows it covers
    for (const QRect& r : area) {
        const int firstColumn = (r.left() - origin.x()) / n;
        const int phase = (r.left() - origin.x()) % n;
        blockRow.resize(std::size_t((r.right() - origin.x()) / n - firstColumn + 1));
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const int sourceRow = (y - origin.y()) / n;
            const uchar* from = bitmap.constScanLine(sourceRow) + 3 * firstColumn;
            auto* to = reinterpret_cast<quint32*>(targetBits + y * targetStride) + r.left();
            if (n == 1) {
                bgrRowToRgb32(from, to, r.width());
            } else if (n == 2) {
                // Both rows of the block where the area holds both; a block cut at its
                // left edge starts with the second half of its first pixel.
                const bool pair = (y - origin.y()) % 2 == 0 && y < r.bottom();
                quint32* below =
                    pair ? reinterpret_cast<quint32*>(targetBits + (y + 1) * targetStride) + r.left() : nullptr;
                if (phase == 1) {
                    *to = opaque(from);
                    if (below) *below = *to;
                }
                bgrRowToRgb32Doubled(from + 3 * phase, to + phase, below ? below + phase : nullptr, r.width() - phase);
                y += pair;
            } else if (y > r.top() && (y - origin.y()) % n != 0) {
                std::memcpy(to, reinterpret_cast<const uchar*>(to) - targetStride, sizeof(quint32) * r.width());
            } else {
                bgrRowToRgb32(from, blockRow.data(), int(blockRow.size()));
                spreadRow(blockRow.data(), n, phase, to, r.width());
            }
        }
    }
    return true;
}

void drawBitmap(QPainter& painter, const QRect& rect, const QImage& bitmap) {
    const QSize size = rect.size().boundedTo(bitmap.size());
    if (size.isEmpty()) return;
    if (copyBgrBitmap(painter, rect.topLeft(), bitmap, size)) return;
    painter.save();
    // Smoothing only where a picture pixel cannot become a whole block of device pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !wholeNumberScale(painter));
    painter.drawImage(QRect(rect.topLeft(), size), bitmap, QRect(QPoint(0, 0), size));
    painter.restore();
}

}  // namespace forms
