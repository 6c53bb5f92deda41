// Feeds arbitrary bytes to the JPEG picture: load, then the first draw's decode,
// once into a 24-bit and once into an 8-bit bitmap, then a draw onto a window-like
// surface that the picture overhangs on every side. Besides crashes and
// sanitizer reports, it fails if a decoded bitmap does not match the size the
// picture says it holds, or if a failure or the report of truncated data breaks
// the picture's promises (a failed picture holds no bitmap; each is reported once).
// Every header goes through the decode budget, kept small here so that a large
// one is refused as the program refuses a huge one, not decoded for seconds.

#include "forms/exception.h"
#include "forms/jpeg_image.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kFuzzBudget = std::size_t{1} << 20;

void decodeAt(const QByteArray& file, int depth) {
    forms::TJPEGImage::setStartupColorDepth(depth);
    forms::TJPEGImage picture;
    picture.loadFromBytes(file);
    try {
        picture.decode();
    } catch (const forms::Exception&) {
        if (!picture.failed() || !picture.Bitmap().isNull()) std::abort();
        return;
    }
    const QImage& bitmap = picture.Bitmap();
    if (bitmap.width() != picture.Width() || bitmap.height() != picture.Height() ||
        std::size_t(bitmap.sizeInBytes()) != picture.bitmapBytes() ||
        picture.memoryHeld() != picture.fileBytes() + picture.bitmapBytes() + std::size_t(bitmap.colorCount()) * 4 ||
        picture.bitmapBytes() > kFuzzBudget) {
        std::fprintf(stderr, "decoded %dx%d bitmap of %lld bytes for a %dx%d picture said to hold %zu\n",
                     bitmap.width(), bitmap.height(), static_cast<long long>(bitmap.sizeInBytes()), picture.Width(),
                     picture.Height(), picture.bitmapBytes());
        std::abort();
    }
    // Read every byte here, in instrumented code.
    const unsigned char* bits = bitmap.constBits();
    unsigned sum = 0;
    for (std::size_t i = 0; i < picture.bitmapBytes(); ++i) sum += bits[i];
    if (depth <= 8)
        for (int i = 0; i < bitmap.colorCount(); ++i) sum += bitmap.color(i);
    volatile unsigned sink = sum;
    (void)sink;

    // Offset and clipped both ways, as a window's surface shows a control.
    QImage surface(std::min(picture.Width() + 7, 301), std::min(picture.Height() + 5, 67),
                   QImage::Format_ARGB32_Premultiplied);
    surface.fill(0);
    QPainter painter(&surface);
    painter.translate(-3, 2);
    const QRect rect(1, 0, picture.Width(), picture.Height());
    for (int draw = 0; draw < 2; ++draw) {
        try {
            picture.draw(painter, rect);
        } catch (const forms::Exception&) {
            if (draw > 0 || !picture.truncated()) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    forms::TJPEGImage::setDecodeBudget(kFuzzBudget);
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    decodeAt(file, 24);
    decodeAt(file, 8);
    return 0;
}
