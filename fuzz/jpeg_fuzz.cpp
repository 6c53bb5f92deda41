// Feeds arbitrary bytes to the JPEG picture: load, then the first draw's decode,
// once into a 24-bit and once into an 8-bit bitmap, then a draw onto a window-like
// surface that the picture overhangs on every side. Besides crashes and
// sanitizer reports, it fails if a decoded bitmap does not match the size the
// picture says it holds, or if a failure or the report of damaged data breaks
// the picture's promises (a failed picture holds no bitmap; each is reported once).
// Every header goes through the decode budget, kept small here so that a large
// one is refused as the program refuses a huge one, not decoded for seconds.
//
// An input that decodes whole is then damaged on purpose, in the middle of its first
// scan: cut there, the damage must be reported; with an end-of-image marker put
// there, it must be reported unless the picture came out the same, whether its data
// is Huffman- or arithmetic-coded.

#include "forms/exception.h"
#include "forms/pictures/jpeg_image.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::size_t kFuzzBudget = std::size_t{1} << 20;

// What became of one input: whether it was reported (at the decode or the first draw),
// and the bitmap it decoded to, if it did.
struct Outcome {
    bool reported = false;
    QImage bitmap;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

Outcome decodeAt(const QByteArray& file, int depth) {
    forms::TJPEGImage::setStartupColorDepth(depth);
    forms::TJPEGImage picture;
    picture.loadFromBytes(file);
    try {
        picture.decode();
    } catch (const forms::Exception&) {
        if (!picture.failed() || !picture.Bitmap().isNull()) std::abort();
        return {true, {}};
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
    bool reported = false;
    for (int draw = 0; draw < 2; ++draw) {
        try {
            picture.draw(painter, rect);
        } catch (const forms::Exception&) {
            if (draw > 0 || !picture.damaged()) std::abort();
            reported = true;
        }
    }
    if (picture.damaged() != reported) fail("damaged data was not reported");
    return {reported, bitmap.copy()};
}

struct Scan {
    qsizetype begin;  // the first byte of coded data
    qsizetype end;  // the marker that ends it
};

// The first scan's coded data, walking the segments as the decoder does; none for a
// file the walk cannot follow, which the library would not have decoded whole either.
std::optional<Scan> firstScan(const QByteArray& file) {
    const auto byte = [&](qsizetype at) { return static_cast<unsigned char>(file[at]); };
    qsizetype at = 2;
    while (at + 4 <= file.size() && byte(at) == 0xFF) {
        const unsigned char marker = byte(at + 1);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        const qsizetype length = (qsizetype(byte(at + 2)) << 8) | byte(at + 3);
        if (marker == 0xDA) {
            const qsizetype begin = at + 2 + length;
            for (qsizetype p = begin; p + 1 < file.size(); ++p) {
                const unsigned char next = byte(p + 1);
                if (byte(p) == 0xFF && next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7))
                    return Scan{begin, p};
            }
            return std::nullopt;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// Past this many bytes from its end, a scan's data is no longer only what the decoder
// read ahead of what it needed (a 64-bit bit buffer), so a marker there cuts real data.
constexpr qsizetype kReadAhead = 16;

void damageOnPurpose(const QByteArray& file, const Outcome& whole) {
    const std::optional<Scan> scan = firstScan(file);
    if (!scan || scan->end - scan->begin < 2) return;
    const qsizetype middle = scan->begin + (scan->end - scan->begin) / 2;
    if (!decodeAt(file.left(middle), 24).reported) fail("a file cut in its first scan was not reported");
    if (scan->end - middle <= kReadAhead) return;
    const Outcome marked = decodeAt(file.left(middle) + QByteArray("\xFF\xD9", 2) + file.mid(middle), 24);
    if (!marked.reported && marked.bitmap != whole.bitmap)
        fail("a marker in the middle of the first scan changed the picture unreported");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    forms::TJPEGImage::setDecodeBudget(kFuzzBudget);
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Outcome whole = decodeAt(file, 24);
    decodeAt(file, 8);
    if (!whole.reported && !whole.bitmap.isNull()) damageOnPurpose(file, whole);
    return 0;
}
