// Checks the embedded artwork as the program receives it: how the pictures are
// coded (markers, tables, sampling), what they show at a few fixed places, and
// that the icon sheets keep the alpha conventions the program relies on.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// Reads a resource under :/artwork/. A missing or unreadable one gives an empty array, which
// PictureCoding's SetUp treats as a failure.
QByteArray readResource(const char* name) {
    QFile file(QStringLiteral(":/artwork/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// One marker segment. SOI and EOI have no length field, so they are kept with empty payloads and
// the list shows the stream's whole marker order.
struct Segment {
    int marker;
    std::vector<std::uint8_t> payload;  // without the length field
};

// Splits a JPEG stream into its marker segments. Entropy-coded data after SOS is
// skipped (stuffed zeros and restart markers stay inside it). Returns false if
// the stream is malformed or anything follows EOI.
bool splitSegments(const QByteArray& data, std::vector<Segment>* out) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(data.constData());
    const std::size_t n = static_cast<std::size_t>(data.size());
    // The stream must open with SOI, FF D8. Four bytes is the least a stream holding SOI and EOI
    // can have.
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    out->push_back({0xD8, {}});
    std::size_t i = 2;
    // Each pass reads the marker at i. Running out of bytes before EOI leaves the loop and fails
    // below.
    while (i + 1 < n) {
        if (b[i] != 0xFF) return false;
        const int marker = b[i + 1];
        i += 2;
        // EOI succeeds only as the last two bytes, so anything after it fails.
        if (marker == 0xD9) {
            out->push_back({marker, {}});
            return i == n;
        }
        if (i + 2 > n) return false;
        // The length is big-endian and counts its own two bytes: len 16 carries 14 payload bytes.
        // A len below 2 is impossible.
        const std::size_t len = (static_cast<std::size_t>(b[i]) << 8) | b[i + 1];
        if (len < 2 || i + len > n) return false;
        out->push_back({marker, std::vector<std::uint8_t>(b + i + 2, b + i + len)});
        i += len;
        // After SOS, steps to the next FF that starts a real marker. FF 00 is a stuffed data byte
        // and FF D0 to FF D7 are restart markers, so both stay inside the scan data.
        if (marker == 0xDA) {
            while (i + 1 < n && !(b[i] == 0xFF && b[i + 1] != 0x00 && (b[i + 1] < 0xD0 || b[i + 1] > 0xD7))) ++i;
        }
    }
    // Reached when the data ends without an EOI.
    return false;
}

// Example tables of the JPEG standard (Annex K), in natural row order.
constexpr std::array<int, 64> kLuminanceQuant = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                                 14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                                 18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                                 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChrominanceQuant = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                                   24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Position in natural order of the k-th coefficient in zigzag order.
constexpr std::array<int, 64> kZigzag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The IJG quality rule at quality 85, limited to baseline values.
std::array<int, 64> quality85(const std::array<int, 64>& base) {
    // IJG maps quality 85 to a scale of 30 percent. The first luminance entry 16 becomes (16 * 30
    // + 50) / 100 = 5, and 99 becomes 30.
    const int scale = 200 - 2 * 85;
    std::array<int, 64> zigzagOrder{};
    // Reads the natural-order table through kZigzag, so the result is in zigzag order, the order
    // in which DQT segments store their 64 values.
    for (int k = 0; k < 64; ++k) {
        int q = (base[static_cast<std::size_t>(kZigzag[static_cast<std::size_t>(k)])] * scale + 50) / 100;
        // Clamped to 1..255, the range an 8-bit baseline table can hold.
        if (q < 1) q = 1;
        if (q > 255) q = 255;
        zigzagOrder[static_cast<std::size_t>(k)] = q;
    }
    return zigzagOrder;
}

// One DHT entry: class and id from its first byte, then the number of codes of each length from 1
// to 16 bits, then one value per code.
struct HuffmanTable {
    int tableClass;  // 0 DC, 1 AC
    int id;
    std::vector<std::uint8_t> counts;  // 16 code-length counts
    std::vector<std::uint8_t> values;
    bool operator==(const HuffmanTable&) const = default;
};

// Counts of the four standard tables, DC and AC for luminance and chrominance. The AC value lists
// stay empty because only counts are compared.
std::vector<HuffmanTable> standardHuffmanTables() {
    return {
        {0, 0, {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {0, 1, {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {1, 0, {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D}, {}},
        {1, 1, {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77}, {}},
    };
}

// A picture resource and the frame size its SOF must declare.
struct PictureCase {
    const char* name;
    int width;
    int height;
};

// Lets gtest print a case as its resource name.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureCoding : public testing::TestWithParam<PictureCase> {
protected:
    // Every test of the suite starts from the resource split into segments. A missing resource or
    // a malformed stream stops the test here.
    void SetUp() override {
        data_ = readResource(GetParam().name);
        ASSERT_FALSE(data_.isEmpty()) << "resource missing";
        ASSERT_TRUE(splitSegments(data_, &segments_)) << "malformed marker structure";
    }
    // Pointers into segments_, in stream order. They stay valid only while segments_ is unchanged.
    std::vector<const Segment*> withMarker(int marker) const {
        std::vector<const Segment*> found;
        for (const Segment& s : segments_)
            if (s.marker == marker) found.push_back(&s);
        return found;
    }
    QByteArray data_;
    std::vector<Segment> segments_;
};

// The stream must be SOI, then JFIF APP0, then only quantisation, Huffman, baseline-frame and scan
// segments, ending in EOI. There must be exactly one APP0, one frame and one scan, with no other
// APPn, comment, restart-interval or progressive segment.
TEST_P(PictureCoding, HasOnlyTheExpectedMarkers) {
    ASSERT_GE(segments_.size(), 2u);
    EXPECT_EQ(segments_.front().marker, 0xD8);
    EXPECT_EQ(segments_[1].marker, 0xE0) << "JFIF APP0 must follow SOI";
    EXPECT_EQ(segments_.back().marker, 0xD9);
    for (const Segment& s : segments_) {
        const int m = s.marker;
        const bool allowed = m == 0xD8 || m == 0xE0 || m == 0xDB || m == 0xC4 || m == 0xC0 || m == 0xDA || m == 0xD9;
        EXPECT_TRUE(allowed) << "unexpected marker 0x" << std::hex << m;
    }
    EXPECT_EQ(withMarker(0xE0).size(), 1u);
    EXPECT_EQ(withMarker(0xC0).size(), 1u);
    EXPECT_EQ(withMarker(0xDA).size(), 1u);
}

TEST_P(PictureCoding, JfifHeader) {
    const auto app0 = withMarker(0xE0);
    ASSERT_EQ(app0.size(), 1u);
    // JFIF identifier with its terminating zero, version 1.1, density in dots per inch at 72 by
    // 72, and no thumbnail.
    const std::vector<std::uint8_t> expected = {'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 72, 0, 72, 0, 0};
    EXPECT_EQ(app0[0]->payload, expected);
}

TEST_P(PictureCoding, QuantisationTablesAreQuality85) {
    // Indexed by table id. A later definition of the same id replaces an earlier one.
    std::array<std::vector<int>, 4> tables;
    for (const Segment* s : withMarker(0xDB)) {
        std::size_t i = 0;
        // A DQT segment may hold several tables back to back. Each is one byte of precision and id
        // followed by 64 values.
        while (i < s->payload.size()) {
            const int precision = s->payload[i] >> 4, id = s->payload[i] & 15;
            ASSERT_EQ(precision, 0) << "baseline tables are 8-bit";
            ASSERT_LT(id, 4);
            ASSERT_LE(i + 65, s->payload.size());
            tables[static_cast<std::size_t>(id)].assign(s->payload.begin() + static_cast<long>(i) + 1,
                                                        s->payload.begin() + static_cast<long>(i) + 65);
            i += 65;
        }
    }
    // Luma must use table 0 and chroma table 1, both at quality 85. Ids 2 and 3 must stay
    // undefined.
    const auto lum = quality85(kLuminanceQuant), chrom = quality85(kChrominanceQuant);
    EXPECT_EQ(tables[0], std::vector<int>(lum.begin(), lum.end()));
    EXPECT_EQ(tables[1], std::vector<int>(chrom.begin(), chrom.end()));
    EXPECT_TRUE(tables[2].empty() && tables[3].empty());
}

TEST_P(PictureCoding, BaselineFrameWithSubsampledChroma) {
    const auto sof = withMarker(0xC0);
    ASSERT_EQ(sof.size(), 1u);
    const std::vector<std::uint8_t>& f = sof[0]->payload;
    // Six header bytes (precision, height, width, component count) plus three per component, for
    // three components.
    ASSERT_EQ(f.size(), 6u + 3 * 3);
    EXPECT_EQ(f[0], 8);
    EXPECT_EQ((f[1] << 8) | f[2], GetParam().height);
    EXPECT_EQ((f[3] << 8) | f[4], GetParam().width);
    ASSERT_EQ(f[5], 3);
    // id, sampling (h << 4 | v), quantisation table
    const std::vector<std::uint8_t> components = {1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    // Luma is sampled 2 by 2 against 1 by 1 for each chroma component, which is 4:2:0. Both chroma
    // components use table 1.
    EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + 6, f.end()), components);
}

// Passes only if every Huffman table's counts differ from the standard table of the same class and
// id, so the encoder built its tables for this picture.
TEST_P(PictureCoding, HuffmanTablesAreOptimised) {
    std::vector<HuffmanTable> found;
    for (const Segment* s : withMarker(0xC4)) {
        std::size_t i = 0;
        while (i < s->payload.size()) {
            // Each entry needs its class-and-id byte and 16 counts. The sum of the counts then
            // says how many value bytes follow.
            ASSERT_LE(i + 17, s->payload.size());
            HuffmanTable t{s->payload[i] >> 4,
                           s->payload[i] & 15,
                           std::vector<std::uint8_t>(s->payload.begin() + static_cast<long>(i) + 1,
                                                     s->payload.begin() + static_cast<long>(i) + 17),
                           {}};
            int total = 0;
            for (std::uint8_t c : t.counts) total += c;
            ASSERT_LE(i + 17 + static_cast<std::size_t>(total), s->payload.size());
            t.values.assign(s->payload.begin() + static_cast<long>(i) + 17,
                            s->payload.begin() + static_cast<long>(i) + 17 + total);
            found.push_back(t);
            i += 17 + static_cast<std::size_t>(total);
        }
    }
    // Any other number of tables fails before the comparison.
    ASSERT_EQ(found.size(), 4u) << "one DC and one AC table each for luma and chroma";
    for (const HuffmanTable& t : found) {
        for (const HuffmanTable& standard : standardHuffmanTables()) {
            if (standard.tableClass != t.tableClass || standard.id != t.id) continue;
            // The standard AC value lists are long; matching counts already means a standard table.
            EXPECT_NE(t.counts, standard.counts) << "class " << t.tableClass << " id " << t.id;
        }
    }
}

TEST_P(PictureCoding, SingleInterleavedScan) {
    const auto sos = withMarker(0xDA);
    ASSERT_EQ(sos.size(), 1u);
    // Three components in one scan: luma with DC and AC tables 0, each chroma component with
    // tables 1. Then come spectral selection 0 to 63 and no successive approximation, as in a
    // baseline scan.
    const std::vector<std::uint8_t> expected = {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
    EXPECT_EQ(sos[0]->payload, expected);
}

// Both pictures run every PictureCoding test. The name generator cuts the extension, so the
// instances are named design_view and msi_view.
INSTANTIATE_TEST_SUITE_P(Pictures, PictureCoding,
                         testing::Values(PictureCase{"design_view.jpg", 1013, 713},
                                         PictureCase{"msi_view.jpg", 1011, 714}),
                         [](const testing::TestParamInfo<PictureCase>& param) {
                             const std::string name = param.param.name;
                             // gtest names allow only letters, digits and underscores, so the dot
                             // and the extension must go.
                             return name.substr(0, name.find('.'));
                         });

// ---------------------------------------------------------------- content

struct JpegErrorExit {
    // Prints libjpeg's message and aborts, so a corrupt picture ends the test run. libjpeg's
    // error_exit must not return into the library.
    static void handler(j_common_ptr cinfo) {
        char message[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, message);
        std::fprintf(stderr, "libjpeg: %s\n", message);
        std::abort();
    }
};

// Decodes with libjpeg itself rather than Qt, which could be built without JPEG, and as the
// program does: floating-point inverse transform, fancy upsampling.
QImage decode(const QByteArray& data) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = JpegErrorExit::handler;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    // RGB output gives three bytes per pixel, the layout of Format_RGB888. libjpeg can therefore
    // write each decoded row straight into the image's scanline.
    cinfo.out_color_space = JCS_RGB;
    // These two settings pick the inverse transform and the chroma upsampling, which decide the
    // exact colours the probes sample.
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&cinfo);
    QImage image(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), QImage::Format_RGB888);
    // One scanline per call. output_scanline advances as each row is read, so it also names the
    // destination row.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

// A pixel of a picture and the colour it must decode to, within 12 per channel.
struct Probe {
    const char* picture;
    const char* what;
    int x;
    int y;
    QRgb colour;
};

// Places inside broad flat areas, away from edges, so coding noise stays small.
const Probe kProbes[] = {
    {"design_view.jpg", "heading band", 700, 20, qRgb(0x00, 0x54, 0xE3)},
    {"design_view.jpg", "divider", 208, 660, qRgb(0xAC, 0xC9, 0xE7)},
    {"design_view.jpg", "selected section", 40, 449, qRgb(0x3A, 0x6A, 0xAA)},
    {"design_view.jpg", "empty tree below the rows", 100, 650, qRgb(0xFF, 0xFF, 0xFF)},
    {"design_view.jpg", "empty content pane", 700, 620, qRgb(0xFF, 0xFF, 0xFF)},
    {"msi_view.jpg", "variables header", 300, 630, qRgb(0xEC, 0xEA, 0xDB)},
    {"msi_view.jpg", "variables list", 700, 690, qRgb(0xFF, 0xFF, 0xFF)},
    {"msi_view.jpg", "blank script line", 600, 496, qRgb(0xFF, 0xFF, 0xFF)},
    {"msi_view.jpg", "flow-control tint", 992, 400, qRgb(0xFD, 0xEB, 0xE8)},
};

// Decodes the picture anew for each probe. Any channel more than 12 from the expected value fails.
TEST(PictureContent, ColoursAtFixedPlaces) {
    for (const Probe& probe : kProbes) {
        SCOPED_TRACE(std::string(probe.picture) + ": " + probe.what);
        const QImage image = decode(readResource(probe.picture));
        ASSERT_FALSE(image.isNull());
        const QRgb got = image.pixel(probe.x, probe.y);
        EXPECT_NEAR(qRed(got), qRed(probe.colour), 12);
        EXPECT_NEAR(qGreen(got), qGreen(probe.colour), 12);
        EXPECT_NEAR(qBlue(got), qBlue(probe.colour), 12);
    }
}

// Lines only a pixel or three across: the coder halves colour resolution, so unless they are drawn
// for it, their colour decodes mixed with whatever is beside them. Their average must be their
// colour, and no pixel may stray far; where a line ends or meets another colour the halved
// resolution cannot be fully made up for, hence the wider bound per pixel.
struct ThinLine {
    const char* picture;
    const char* what;
    QRect rect;
    QRgb colour;
};

// Rects are built from inclusive corners. The rule spans x 290 to 1001 and y 439 to 440, 712 by 2
// pixels, and the divider spans 3 by 713.
const ThinLine kThinLines[] = {
    {"design_view.jpg", "related-topics rule", QRect(QPoint(290, 439), QPoint(1001, 440)), qRgb(0x25, 0x51, 0x9A)},
    {"design_view.jpg", "divider", QRect(QPoint(207, 0), QPoint(209, 712)), qRgb(0xAC, 0xC9, 0xE7)},
};

TEST(PictureContent, ThinLinesDecodeInTheirColour) {
    for (const ThinLine& line : kThinLines) {
        SCOPED_TRACE(std::string(line.picture) + ": " + line.what);
        const QImage image = decode(readResource(line.picture));
        ASSERT_FALSE(image.isNull());
        const int want[3] = {qRed(line.colour), qGreen(line.colour), qBlue(line.colour)};
        double sum[3] = {};
        // The largest single-channel error over the whole line. at records the first pixel where
        // it occurred, because the comparison is strict.
        int worst = 0;
        QPoint at;
        for (int y = line.rect.top(); y <= line.rect.bottom(); ++y)
            for (int x = line.rect.left(); x <= line.rect.right(); ++x) {
                const QRgb px = image.pixel(x, y);
                const int got[3] = {qRed(px), qGreen(px), qBlue(px)};
                for (int c = 0; c < 3; ++c) {
                    sum[c] += got[c];
                    if (std::abs(got[c] - want[c]) > worst) {
                        worst = std::abs(got[c] - want[c]);
                        at = QPoint(x, y);
                    }
                }
            }
        // Each channel's average over every pixel of the rect must be within 3 of the colour,
        // while no channel of any pixel may be more than 24 off.
        const double pixels = double(line.rect.width()) * line.rect.height();
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(sum[c] / pixels, want[c], 3.0) << "channel " << c << " on average";
        EXPECT_LE(worst, 24) << "at " << at.x() << "," << at.y() << ": #" << std::hex << (image.pixel(at) & 0xFFFFFF);
    }
}

// ------------------------------------------------------------------ icons

struct AlphaCensus {
    // Pixel counts by alpha: exactly 0, between 1 and 254, and exactly 255.
    int transparent = 0;
    int partial = 0;
    int opaque = 0;
    int dirtyTransparent = 0;  // alpha 0 but colour bits set
};

// Counts every pixel of area, including its right and bottom edges. A pixel with alpha 0 counts as
// dirty when any colour bit is set, because QRgb 0 is the only clean transparent value.
AlphaCensus census(const QImage& image, const QRect& area) {
    AlphaCensus c;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = image.pixel(x, y);
            const int a = qAlpha(px);
            if (a == 0) {
                ++c.transparent;
                if (px != 0) ++c.dirtyTransparent;
            } else if (a == 255) {
                ++c.opaque;
            } else {
                ++c.partial;
            }
        }
    return c;
}

// Straight alpha as stored in the file: Qt only keeps it if it loads as ARGB32.
QImage loadStraight(const QString& path) {
    QFile file(path);
    QImage image;
    if (file.open(QIODevice::ReadOnly)) image.loadFromData(file.readAll(), "PNG");
    // Any other format gives a null image, so a caller's null check fails both for a missing file
    // and for one Qt does not load as straight ARGB32.
    return image.format() == QImage::Format_ARGB32 ? image : QImage();
}

// The mean difference per channel, 0 to 255, of two images of one size.
double meanDifference(const QImage& a, const QImage& b) {
    // Sums absolute differences over red, green, blue and alpha, then divides by four per pixel.
    // One channel off by 255 everywhere gives 63.75.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                   std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * a.width() * a.height());
}

// The sheet is a grid of 32 by 32 cells, four to a row. Every icon needs more than 60 opaque
// pixels, more than 10 partly transparent edge pixels and at least one transparent pixel.
TEST(CommandIcons, SheetLayoutAndAlpha) {
    const QImage sheet = loadStraight(QStringLiteral(":/artwork/command_icons.png"));
    ASSERT_FALSE(sheet.isNull()) << "missing, or not stored with straight alpha";
    ASSERT_EQ(sheet.width(), 4 * 32) << "four icons of 32 x 32 to a row";
    ASSERT_EQ(sheet.height() % 32, 0);
    EXPECT_EQ(census(sheet, sheet.rect()).dirtyTransparent, 0);
    // The icons come first, in the image list's order, and whatever cells the last row has left stay empty.
    const int cells = 4 * sheet.height() / 32;
    // icons counts the non-empty cells seen so far. Each non-empty cell must sit at that index, so
    // the icons fill the cells from the first with no gaps.
    int icons = 0;
    for (int cell = 0; cell < cells; ++cell) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        const AlphaCensus c = census(sheet, QRect((cell % 4) * 32, (cell / 4) * 32, 32, 32));
        // A cell whose 1024 pixels are all transparent counts as empty.
        if (c.transparent == 32 * 32) continue;
        EXPECT_EQ(cell, icons) << "an empty cell before an icon";
        ++icons;
        EXPECT_GT(c.opaque, 60) << "icon looks empty";
        EXPECT_GT(c.partial, 10) << "edges are not anti-aliased";
        EXPECT_GT(c.transparent, 0) << "icon should not fill its whole cell";
    }
    // With 12 cells at least 9 icons are needed, so the last row holds at least one.
    EXPECT_GT(icons, cells - 4) << "a row with no icon";
}

// MAINICON and its larger renderings, as the application object finds them.
TEST(AppIcon, EveryRenderingIsTheSameArtworkWithCleanAlpha) {
    const struct {
        const char* path;
        int size;
    } icons[] = {{":/MAINICON", 32}, {":/MAINICON_64", 64}, {":/MAINICON_128", 128}, {":/MAINICON_256", 256}};
    // MAINICON at 32 pixels is the reference. It is also compared with itself, which gives a
    // difference of 0.
    const QImage small = loadStraight(QString::fromLatin1(icons[0].path));
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.path);
        const QImage image = loadStraight(QString::fromLatin1(icon.path));
        ASSERT_FALSE(image.isNull()) << "missing, or not stored with straight alpha";
        EXPECT_EQ(image.size(), QSize(icon.size, icon.size));
        const AlphaCensus c = census(image, image.rect());
        EXPECT_EQ(c.dirtyTransparent, 0);
        EXPECT_GT(c.transparent, 0);
        // More than a quarter of each icon must be opaque, for example over 1024 of 4096 pixels at
        // 64.
        EXPECT_GT(c.opaque, icon.size * icon.size / 4);
        // Brought down to 32 pixels, a larger rendering shows what MAINICON shows.
        const QImage reduced = image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // After smooth scaling to 32 pixels, the mean difference must stay under 12 of 255 per
        // channel.
        EXPECT_LT(meanDifference(reduced, small), 12.0);
    }
}

}  // namespace
