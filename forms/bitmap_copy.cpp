/*
 * Converts rows of 24-bit BGR pixels to opaque 32-bit pixels, and copies a BGR888 image straight
 * into the painter's image surface when that gives exactly what drawing it would. CopyBgrBitmap
 * first asks PlainSurface whether the painter's state allows a direct write, then clips the
 * picture to the surface and to the system clip. It hands each row of each clipped rectangle to
 * BgrRowToRgb32, which uses the SSSE3 loop when the processor has it and the portable loop
 * otherwise.
 */
#include "bitmap_copy.h"

#include "device_offset.h"

#include <QPaintEngine>
#include <QRegion>

#include <optional>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FORMS_HAVE_SSSE3_ROW
#endif

namespace forms {

namespace {

// Packs blue into the low byte, then green, then red, with an alpha of 0xff on top: bytes 0x10,
// 0x20, 0x30 give 0xff302010.
inline quint32 Opaque(const unsigned char* bgr) {
    return 0xff000000u | quint32(bgr[2]) << 16 | quint32(bgr[1]) << 8 | bgr[0];
}

void RowPortable(const unsigned char* source, quint32* target, int count) {
    for (int x = 0; x < count; ++x, source += 3) target[x] = Opaque(source);
}

#if defined(FORMS_HAVE_SSSE3_ROW)
// Four pixels per step from a 16-byte load; the tail, where that load would
// reach past the row's pixels, goes through the portable loop.
__attribute__((target("ssse3"))) void RowSsse3(const unsigned char* source, quint32* target, int count) {
    // Each pixel's three bytes move to the low three bytes of a 32-bit lane; -1 zeroes the top
    // byte, which the OR with alpha then sets to 0xff.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    int x = 0;
    // The 16-byte load at 3 * x must end within the row's 3 * count bytes: with count 6 (18
    // bytes), only x = 0 passes, and pixels 4 and 5 go to the portable loop.
    for (; 3 * x + 16 <= 3 * count; x += 4) {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), _mm_or_si128(_mm_shuffle_epi8(bgr, spread), alpha));
    }
    RowPortable(source + 3 * x, target + x, count - x);
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

bool IsOpaque32(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// The painter's target surface, when a pixel written there is exactly a pixel drawn.
QImage* PlainSurface(QPainter& painter, QPoint& offset) {
    QPaintEngine* engine = painter.paintEngine();
    // A clip, partial opacity or another composition mode would change what lands on the surface,
    // so any of them makes CopyBgrBitmap return false.
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping()) return nullptr;
    if (painter.opacity() < 1.0) return nullptr;
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source) return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* surface = static_cast<QImage*>(device);
    if (!IsOpaque32(surface->format())) return nullptr;
    const std::optional<QPoint> shift = WholePixelOffset(painter);
    if (!shift) return nullptr;
    offset = *shift;
    return surface;
}

}  // namespace

void BgrRowToRgb32(const unsigned char* source, quint32* target, int count) {
#if defined(FORMS_HAVE_SSSE3_ROW)
    if (HasSsse3()) return RowSsse3(source, target, count);
#endif
    RowPortable(source, target, count);
}

bool CopyBgrBitmap(QPainter& painter, QPoint topLeft, const QImage& bitmap, QSize size) {
    if (bitmap.format() != QImage::Format_BGR888) return false;
    QPoint offset;
    QImage* surface = PlainSurface(painter, offset);
    if (!surface) return false;

    const QPoint origin = topLeft + offset;  // the bitmap's top-left on the surface
    // Negative origins, and bitmaps smaller than `size`, are cut here: origin (-5, 0) and size
    // 20x10 on a 100x100 surface leave (0, 0, 15, 10). The rows below then start 5 pixels, or 15
    // bytes, into the bitmap's scan line.
    const QRect picture = QRect(origin, size.boundedTo(bitmap.size())) & surface->rect();
    // The system clip is the part of the surface this paint may change; empty means all of it.
    const QRegion allowed = painter.paintEngine()->systemClip();
    const QRegion area = allowed.isEmpty() ? QRegion(picture) : allowed.intersected(picture);
    const qsizetype targetStride = surface->bytesPerLine();
    uchar* targetBits = surface->bits();
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const uchar* from = bitmap.constScanLine(y - origin.y()) + 3 * (r.left() - origin.x());
            auto* to = reinterpret_cast<quint32*>(targetBits + y * targetStride) + r.left();
            BgrRowToRgb32(from, to, r.width());
        }
    }
    return true;
}

}  // namespace forms
