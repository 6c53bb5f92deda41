#include "jpeg_fixture.h"

#include "forms/pictures/jpeg_image.h"
#include "forms/pictures/pixel_memory.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace {

using forms::JpegColorSpace;
using forms::JpegError;
using forms::TJPEGImage;
using picture_test::JpegRecipe;
using picture_test::makeJpeg;
using picture_test::referenceDecode;

class ColorDepth {
public:
    explicit ColorDepth(int bits) : old_(TJPEGImage::startupColorDepth()) { TJPEGImage::setStartupColorDepth(bits); }
    ~ColorDepth() { TJPEGImage::setStartupColorDepth(old_); }

private:
    int old_;
};

class Budget {
public:
    explicit Budget(std::size_t bytes) : old_(TJPEGImage::decodeBudget()) { TJPEGImage::setDecodeBudget(bytes); }
    ~Budget() { TJPEGImage::setDecodeBudget(old_); }

private:
    std::size_t old_;
};

// A surface the picture fills, up to a size any test picture fits; a huge header does not make it huge.
QSize surface(const TJPEGImage& picture) {
    return {std::clamp(picture.Width(), 1, 1024), std::clamp(picture.Height(), 1, 1024)};
}

void drawOnce(TJPEGImage& picture) {
    QImage target(surface(picture), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    picture.draw(painter, target.rect());
}

QByteArray resource(const char* path) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bitmap's bytes, row by row over the padded stride.
std::vector<std::uint8_t> rows(const QImage& bitmap) {
    const auto* bits = bitmap.constBits();
    return {bits, bits + bitmap.sizeInBytes()};
}

TEST(JpegImage, LoadReadsTheHeaderOnlyAndTheFirstDrawDecodesOnce) {
    const QByteArray file = makeJpeg({.width = 37, .height = 23, .progressive = true});
    TJPEGImage picture;
    picture.loadFromBytes(file);
    EXPECT_EQ(picture.Width(), 37);
    EXPECT_EQ(picture.Height(), 23);
    EXPECT_TRUE(picture.progressive());
    EXPECT_EQ(picture.colorSpace(), JpegColorSpace::YCbCr);
    EXPECT_FALSE(picture.decoded());
    EXPECT_EQ(picture.decodeCount(), 0);
    EXPECT_TRUE(picture.Bitmap().isNull());
    EXPECT_EQ(picture.memoryHeld(), std::size_t(file.size()));

    drawOnce(picture);
    ASSERT_TRUE(picture.decoded());
    EXPECT_EQ(picture.decodeCount(), 1);
    const uchar* rows = picture.Bitmap().constBits();
    drawOnce(picture);
    drawOnce(picture);
    EXPECT_EQ(picture.decodeCount(), 1);
    EXPECT_EQ(picture.Bitmap().constBits(), rows) << "a draw copied or re-made the bitmap";
}

TEST(JpegImage, TheCallerChangingItsFileLaterChangesNothing) {
    QByteArray file = makeJpeg({});
    const auto expected = referenceDecode(file, false);
    TJPEGImage picture;
    picture.loadFromBytes(file);
    std::memset(file.data(), 0, std::size_t(file.size()));
    file.clear();
    picture.decode();
    EXPECT_EQ(rows(picture.Bitmap()), expected.rows);
}

struct DecodeCase {
    const char* name;
    JpegRecipe recipe;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeMatchesLibrary : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeMatchesLibrary, ByteForByteInBothDepths) {
    const QByteArray file = makeJpeg(GetParam().recipe);
    for (const int depth : {24, 8}) {
        SCOPED_TRACE(depth);
        const ColorDepth screen(depth);
        const auto expected = referenceDecode(file, depth <= 8);
        ASSERT_TRUE(expected.ok);
        TJPEGImage picture;
        picture.loadFromBytes(file);
        picture.decode();
        const QImage& bitmap = picture.Bitmap();
        ASSERT_EQ(bitmap.format(), depth <= 8 ? QImage::Format_Indexed8 : QImage::Format_BGR888);
        EXPECT_EQ(std::size_t(bitmap.bytesPerLine()), expected.stride);
        EXPECT_EQ(bitmap.bytesPerLine() % 4, 0);
        EXPECT_EQ(rows(bitmap), expected.rows);
        EXPECT_EQ(bitmap.colorTable(), expected.palette);
        EXPECT_FALSE(picture.damaged());
        EXPECT_EQ(picture.memoryHeld(),
                  std::size_t(file.size()) + expected.rows.size() + expected.palette.size() * sizeof(QRgb));
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, DecodeMatchesLibrary,
                         testing::Values(DecodeCase{"baseline420", {.width = 64, .height = 48}},
                                         DecodeCase{"oddSizePadded", {.width = 37, .height = 23}},
                                         DecodeCase{"full444", {.width = 33, .height = 17, .subsampled = false}},
                                         DecodeCase{"progressive", {.width = 45, .height = 30, .progressive = true}},
                                         DecodeCase{"arithmetic", {.width = 40, .height = 24, .arithmetic = true}},
                                         DecodeCase{"grey", {.width = 31, .height = 9, .components = 1}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(JpegImage, IndexedDecodeHasAtMost236ColoursAndAPalette) {
    const ColorDepth screen(8);
    TJPEGImage picture;
    picture.loadFromBytes(makeJpeg({.width = 120, .height = 80}));
    picture.decode();
    const QImage& bitmap = picture.Bitmap();
    ASSERT_EQ(bitmap.format(), QImage::Format_Indexed8);
    ASSERT_GT(bitmap.colorCount(), 16) << "the noisy fixture should need a real palette";
    EXPECT_LE(bitmap.colorCount(), 236);
    QSet<int> used;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) used.insert(bitmap.constScanLine(y)[x]);
    for (int index : used) EXPECT_LT(index, bitmap.colorCount());
    EXPECT_LE(used.size(), 236);
}

struct RealPicture {
    const char* resource;
    int width;
    int height;
    std::size_t bitmapBytes;
};
void PrintTo(const RealPicture& p, std::ostream* os) { *os << p.resource; }

class RealPictures : public testing::TestWithParam<RealPicture> {};

TEST_P(RealPictures, DecodeToThePaddedBitmapSizeAndMatchTheLibrary) {
    const QByteArray file = resource(GetParam().resource);
    if (file.isEmpty()) GTEST_SKIP() << GetParam().resource << " is not embedded in this build";
    const ColorDepth screen(24);
    TJPEGImage picture;
    picture.loadFromBytes(file);
    EXPECT_EQ(picture.Width(), GetParam().width);
    EXPECT_EQ(picture.Height(), GetParam().height);
    drawOnce(picture);
    EXPECT_EQ(picture.bitmapBytes(), GetParam().bitmapBytes);
    EXPECT_EQ(std::size_t(picture.Bitmap().sizeInBytes()), GetParam().bitmapBytes);
    EXPECT_EQ(picture.memoryHeld(), std::size_t(file.size()) + GetParam().bitmapBytes);
    EXPECT_EQ(rows(picture.Bitmap()), referenceDecode(file, false).rows);
}

INSTANTIATE_TEST_SUITE_P(Artwork, RealPictures,
                         testing::Values(RealPicture{":/artwork/design_view.jpg", 1013, 713, 2167520},
                                         RealPicture{":/artwork/msi_view.jpg", 1011, 714, 2167704}));

// --- Damaged files -------------------------------------------------------

enum class Outcome { HeaderFails, DecodeFails, TooLarge, Damaged, DecodesWithWarning };

struct Damage {
    const char* name;
    std::function<QByteArray()> make;
    Outcome outcome;
    int code;  // the jerror.h code of the error, or of the first warning; 0 where the library says nothing
    const char* says = nullptr;  // for damage, what the report tells of it
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

QByteArray good() { return makeJpeg({.width = 64, .height = 48}); }

QByteArray withByte(QByteArray file, qsizetype at, std::uint8_t value) {
    file[at] = char(value);
    return file;
}

// The first Huffman table's 16 code-length counts.
QByteArray withCodeCounts(const std::function<void(std::uint8_t* counts)>& change) {
    QByteArray file = good();
    const qsizetype dht = picture_test::findSegment(file, 0xC4);
    change(reinterpret_cast<std::uint8_t*>(file.data()) + dht + 5);
    return file;
}

QByteArray cutInsideFirst(std::uint8_t marker) {
    const QByteArray file = good();
    return file.left(picture_test::findSegment(file, marker) + 10);
}

QByteArray scanDataHalved(bool progressive) {
    const QByteArray file = makeJpeg({.width = 64, .height = 48, .progressive = progressive});
    const qsizetype scan = file.indexOf("\xFF\xDA");
    return file.left(scan + (file.size() - scan) / 2);
}

QByteArray scanDataScrambled() {
    QByteArray file = good();
    const qsizetype scan = file.indexOf("\xFF\xDA") + 20;
    std::uint32_t seed = 7;
    for (qsizetype i = scan; i < scan + 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        file[i] = char((seed >> 16) & 0x7F);  // no 0xFF: no false markers
    }
    return file;
}

// The end-of-image marker put halfway into the scan's data, ahead of what the decoder still needs.
QByteArray markerHalfwayThroughTheScan(const JpegRecipe& recipe = {}) {
    QByteArray file = makeJpeg(recipe);
    const qsizetype scan = file.indexOf("\xFF\xDA");
    return file.insert(scan + (file.size() - scan) / 2, "\xFF\xD9", 2);
}

// Bytes of no segment between the scan's data and the end-of-image marker; more than
// the decoder reads ahead, so that they cannot hide in its bit buffer.
QByteArray bytesBeforeTheEndMarker() {
    QByteArray file = good();
    return file.insert(file.size() - 2, QByteArray(64, '\x01'));
}

// A progressive file that ends after its first scan, which holds only each block's average.
QByteArray firstScanOnly() {
    const QByteArray file = makeJpeg({.width = 64, .height = 48, .progressive = true});
    const qsizetype second = file.indexOf("\xFF\xDA", file.indexOf("\xFF\xDA") + 2);
    return file.left(second) + QByteArray("\xFF\xD9", 2);
}

QByteArray taller(int extraRows) {
    QByteArray file = good();
    const qsizetype sof = picture_test::findSegment(file, 0xC0);
    const int height = ((uchar(file[sof + 5]) << 8) | uchar(file[sof + 6])) + extraRows;
    file[sof + 5] = char(height >> 8);
    file[sof + 6] = char(height & 0xFF);
    return file;
}

QByteArray jfifRevision(std::uint8_t major) {
    QByteArray file = good();
    return withByte(file, picture_test::findSegment(file, 0xE0) + 9, major);
}

const Damage kDamage[] = {
    {"empty", [] { return QByteArray(); }, Outcome::HeaderFails, JERR_INPUT_EMPTY},
    {"notAJpeg", [] { return QByteArray("\x89PNG\r\n\x1a\n not a jpeg at all"); }, Outcome::HeaderFails, JERR_NO_SOI},
    {"onlyTheStartMarker", [] { return QByteArray("\xFF\xD8"); }, Outcome::HeaderFails, JERR_NO_IMAGE},
    // Past the end the library reads end-of-image markers (FF D9) over and over; what
    // that does depends on where the cut falls. Quantizer values accept them, and then the file ends:
    {"cutInsideTheQuantTable", [] { return cutInsideFirst(0xDB); }, Outcome::HeaderFails, JERR_NO_IMAGE},
    // ... code counts do not (FF D9 ... sums past 256):
    {"cutInsideTheHuffmanTable", [] { return cutInsideFirst(0xC4); }, Outcome::HeaderFails, JERR_BAD_HUFF_TABLE},
    // ... and a complete-looking frame header is followed by the end, with no scan.
    {"cutInsideTheFrameHeader", [] { return cutInsideFirst(0xC0); }, Outcome::HeaderFails, JERR_SOF_NO_SOS},
    {"huffmanCountsBeyondTheTable", [] { return withCodeCounts([](std::uint8_t* counts) { counts[15] = 250; }); },
     Outcome::HeaderFails, JERR_BAD_HUFF_TABLE},
    {"zeroWidth",
     [] {
         const QByteArray f = good();
         const qsizetype sof = picture_test::findSegment(f, 0xC0);
         return withByte(withByte(f, sof + 7, 0), sof + 8, 0);
     },
     Outcome::HeaderFails, JERR_EMPTY_IMAGE},
    {"twelveBitSamples",
     [] {
         const QByteArray f = good();
         return withByte(f, picture_test::findSegment(f, 0xC0) + 4, 12);
     },
     Outcome::HeaderFails, JERR_BAD_PRECISION},
    {"hugeDimensions",
     [] {
         QByteArray f = good();
         const qsizetype sof = picture_test::findSegment(f, 0xC0);
         for (int i = 5; i <= 8; ++i) f[sof + i] = char(i % 2 ? 0xFF : 0xDC);  // 65500 x 65500
         return f;
     },
     Outcome::TooLarge, 0},
    // 12000 x 12000 over a few hundred bytes: the coefficient buffers alone would hold 432 MB.
    {"progressiveHugeDimensions",
     [] {
         QByteArray f = makeJpeg({.width = 16, .height = 16, .progressive = true});
         const qsizetype sof = picture_test::findSegment(f, 0xC2);
         for (int i = 5; i <= 8; ++i) f[sof + i] = char(i % 2 ? 0x2E : 0xE0);  // 12000 x 12000
         return f;
     },
     Outcome::TooLarge, 0},
    // Valid headers, but the codes cannot be built: all twelve DC codes one bit long.
    {"huffmanCodesOverflow",
     [] {
         return withCodeCounts([](std::uint8_t* counts) {
             int total = 0;
             for (int i = 0; i < 16; ++i) total += std::exchange(counts[i], 0);
             counts[0] = std::uint8_t(total);
         });
     },
     Outcome::DecodeFails, JERR_BAD_HUFF_TABLE},
    {"cmyk", [] { return makeJpeg({.components = 4}); }, Outcome::DecodeFails, JERR_CONVERSION_NOTIMPL},
    // The library pads what is missing or skips what it cannot use, and carries on.
    {"scanDataHalved", [] { return scanDataHalved(false); }, Outcome::Damaged, JWRN_JPEG_EOF, "ends early"},
    {"progressiveScanDataHalved", [] { return scanDataHalved(true); }, Outcome::Damaged, JWRN_JPEG_EOF, "ends early"},
    {"cutRightAfterTheScanHeader",
     [] {
         const QByteArray f = good();
         const qsizetype sos = f.indexOf("\xFF\xDA");
         return f.left(sos + 2 + ((uchar(f[sos + 2]) << 8) | uchar(f[sos + 3])));
     },
     Outcome::Damaged, JWRN_JPEG_EOF, "ends early"},
    {"markerHalfwayThroughTheScan", [] { return markerHalfwayThroughTheScan(); }, Outcome::Damaged, JWRN_HIT_MARKER,
     "ends early"},
    {"headerTallerThanItsData", [] { return taller(32); }, Outcome::Damaged, JWRN_HIT_MARKER, "ends early"},
    // The picture is whole, but the bytes stood where data was expected; the same warning
    // follows scan data the decoder misread, so it is said what was done, not that all is well.
    {"bytesBeforeTheEndMarker", bytesBeforeTheEndMarker, Outcome::Damaged, JWRN_EXTRANEOUS_DATA,
     "holds bytes that belong to no part of it"},
    {"scanDataScrambled", scanDataScrambled, Outcome::Damaged, JWRN_EXTRANEOUS_DATA,
     "bytes that belong to no part of it"},
    // Damage the library passes over silently.
    {"arithmeticMarkerHalfwayThroughTheScan", [] { return markerHalfwayThroughTheScan({.arithmetic = true}); },
     Outcome::Damaged, 0, "ends early"},
    {"progressiveFirstScanOnly", firstScanOnly, Outcome::Damaged, 0, "ends before its last scans"},
    // Nothing shown changes.
    {"unknownJfifRevision", [] { return jfifRevision(3); }, Outcome::DecodesWithWarning, JWRN_JFIF_MAJOR},
};

class DamagedFile : public testing::TestWithParam<Damage> {};

// What the first draw throws, or an empty string; the target shows what was drawn.
QString firstDrawError(TJPEGImage& picture, QImage* target) {
    *target = QImage(surface(picture), QImage::Format_RGB32);
    target->fill(Qt::magenta);
    QPainter painter(target);
    try {
        picture.draw(painter, target->rect());
    } catch (const forms::Exception& e) {
        return e.message();
    }
    return {};
}

TEST_P(DamagedFile, GivesItsOwnOutcome) {
    const Damage& damage = GetParam();
    const QByteArray file = damage.make();
    TJPEGImage picture;
    // Loading never fails: whatever is wrong shows at the first draw, so that a
    // damaged picture costs its error box, not the window it belongs to.
    ASSERT_NO_THROW(picture.loadFromBytes(file));
    EXPECT_FALSE(picture.decoded());
    QImage target;
    const QString error = firstDrawError(picture, &target);
    switch (damage.outcome) {
    case Outcome::HeaderFails:
    case Outcome::DecodeFails:
    case Outcome::TooLarge:
        if (damage.outcome == Outcome::TooLarge)
            EXPECT_TRUE(error.contains(QStringLiteral("is too large to show"))) << error.toStdString();
        else
            EXPECT_EQ(error, QStringLiteral("JPEG error #%1").arg(damage.code));
        if (damage.outcome == Outcome::HeaderFails) {
            EXPECT_EQ(picture.Width(), 0);
        }
        EXPECT_TRUE(picture.failed());
        EXPECT_TRUE(picture.Bitmap().isNull());
        EXPECT_EQ(picture.memoryHeld(), std::size_t(file.size())) << "the failed bitmap was kept";
        // Failed once, quiet afterwards: the person sees one error box, not one per paint.
        EXPECT_NO_THROW(drawOnce(picture));
        EXPECT_NO_THROW(picture.decode());
        EXPECT_EQ(picture.decodeCount(), 0);
        return;
    case Outcome::Damaged:
        EXPECT_TRUE(error.contains(QLatin1String(damage.says))) << error.toStdString();
        EXPECT_EQ(error.contains(QStringLiteral("(JPEG warning #%1)").arg(damage.code)), damage.code != 0)
            << error.toStdString();
        EXPECT_EQ(picture.damageCode(), damage.code);
        // Drawn before it was reported: what the file held is on show.
        EXPECT_EQ(target, picture.Bitmap().convertToFormat(QImage::Format_RGB32));
        EXPECT_NO_THROW(drawOnce(picture)) << "reported twice";
        break;
    case Outcome::DecodesWithWarning:
        EXPECT_EQ(error, QString());
        EXPECT_FALSE(picture.damaged());
        break;
    }
    EXPECT_TRUE(picture.decoded());
    EXPECT_EQ(picture.decodeWarnings() > 0, damage.code != 0);
    EXPECT_EQ(picture.firstWarningCode(), damage.code);
    EXPECT_EQ(rows(picture.Bitmap()), referenceDecode(file, false).rows);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DamagedFile, testing::ValuesIn(kDamage),
                         [](const auto& test) { return std::string(test.param.name); });

// A bitmap large enough for a mapping of its own, written by a decode that then fails.
TEST(JpegImage, ADecodeThatFailsGivesItsBitmapBack) {
    using forms::PixelMemory;
    constexpr std::size_t kBitmap = 3036 * 714;  // 1011 x 714, rows padded to 4 bytes
    if (!PixelMemory::largePage() || kBitmap < PixelMemory::largePage()) GTEST_SKIP() << "no mapping of its own";
    TJPEGImage picture;
    picture.loadFromBytes(makeJpeg({.width = 1011, .height = 714, .components = 4}));
    { const PixelMemory dropped = PixelMemory::allocate(kBitmap); }  // kept, for the decode to take
    ASSERT_GT(PixelMemory::keptNow(), 0u);
    const std::size_t mappedBefore = PixelMemory::mappedNow();
    EXPECT_THROW(picture.decode(), JpegError);
    EXPECT_EQ(PixelMemory::keptNow(), 0u) << "kept, resident, for no bitmap";
    EXPECT_EQ(PixelMemory::mappedNow(), mappedBefore);
}

}  // namespace

namespace {

// --- The decode budget ----------------------------------------------------

// 256 x 256, 4:2:0: a 24-bit bitmap of 196 608 bytes; as a progressive file, coefficient
// buffers of as much again; at 8 bits, a bitmap of 65 536 bytes and the quantiser's
// whole-picture buffer of 196 608.
constexpr std::size_t kBitmap24 = 196608;
constexpr std::size_t kCoefficients = 196608;
constexpr std::size_t kBitmap8 = 65536;

struct BudgetCase {
    const char* name;
    bool progressive;
    int depth;
    std::size_t budget;
    const char* refusal;  // the message's telling part, or null when it decodes
};

class DecodeBudget : public testing::TestWithParam<BudgetCase> {};

TEST_P(DecodeBudget, HoldsTheBitmapAndTheLibraryTogether) {
    const BudgetCase& c = GetParam();
    const ColorDepth screen(c.depth);
    const Budget budget(c.budget);
    const QByteArray file = makeJpeg({.width = 256, .height = 256, .progressive = c.progressive});
    TJPEGImage picture;
    picture.loadFromBytes(file);
    if (!c.refusal) {
        EXPECT_NO_THROW(picture.decode());
        EXPECT_TRUE(picture.decoded());
        return;
    }
    try {
        picture.decode();
        FAIL() << "decoded";
    } catch (const JpegError& e) {
        FAIL() << e.message().toStdString();
    } catch (const forms::Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("a JPEG picture of 256 x 256 pixels is too large to show")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String(c.refusal))) << e.message().toStdString();
    }
    EXPECT_TRUE(picture.failed());
    EXPECT_EQ(picture.memoryHeld(), std::size_t(file.size()));
}

// Refused before anything is allocated, the need named; or, with just enough for
// the estimate, by the library held to what the bitmap leaves it.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DecodeBudget,
    testing::Values(BudgetCase{"baselineFits", false, 24, kBitmap24 + (64 << 10), nullptr},
                    BudgetCase{"bitmapOver", false, 24, kBitmap24 - 1, "needs 1 MB, more than"},
                    BudgetCase{"progressiveFits", true, 24, kBitmap24 + kCoefficients + (256 << 10), nullptr},
                    BudgetCase{"coefficientsOver", true, 24, kBitmap24 + kCoefficients - 1, "needs 1 MB, more than"},
                    BudgetCase{"libraryOver", true, 24, kBitmap24 + kCoefficients, "needs more than"},
                    BudgetCase{"indexedFits", false, 8, kBitmap8 + kBitmap24 + (256 << 10), nullptr},
                    BudgetCase{"quantiserBufferOver", false, 8, kBitmap8 + kBitmap24 - 1, "needs 1 MB, more than"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
