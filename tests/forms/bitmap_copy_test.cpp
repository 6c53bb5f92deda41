/*
 * Tests copyBgrBitmap, which writes a BGR888 bitmap straight onto the QImage behind a painter and
 * returns whether it handled the drawing. One parameterised suite compares it pixel for pixel with
 * QPainter::drawImage under the same translation and clip. Another checks that integer device
 * scales give exact n × n blocks, clipped by the system clip. A third checks that it returns false
 * and leaves the surface untouched for painter states and formats it cannot copy exactly. The
 * per-row converters from rowConversions() are each tested on their own, at single and doubled
 * width, for channel order, opaque alpha and writing no further than the row.
 */
#include "forms/pictures/bitmap_copy.h"

#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using forms::copyBgrBitmap;

constexpr QRgb kMarker = qRgb(0x21, 0x43, 0x65);  // what the surface held before

// Fills every byte from its index in the row and the row number, so misplaced pixels or swapped
// channels show up as wrong values.
QImage Bitmap(QSize size) {
    QImage bitmap(size, QImage::Format_BGR888);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = bitmap.scanLine(y);
        // Only the 3 × width pixel bytes are written; any padding that scanLine rows have beyond
        // them is never touched.
        for (int i = 0; i < 3 * size.width(); ++i) row[i] = uchar(i * 7 + y * 13);
    }
    return bitmap;
}

// One case for the exact comparison, with a surface format, a translation, a placement, a copy
// size and a clip.
struct Surface {
    const char* name;
    QImage::Format format;
    QPoint offset;  // the painter's translation
    QPoint at;  // where the bitmap goes, in the painter's coordinates
    QSize copied;  // how much of the 61 x 47 bitmap
    QRegion allowed;  // the system clip in surface pixels; empty: all of it
};
// Lets gtest print the case by its name instead of dumping its bytes.
void PrintTo(const Surface& s, std::ostream* os) { *os << s.name; }

// Every surface is 120 × 90 and filled with kMarker, so any pixel the copy leaves alone still
// compares equal to the reference.
QImage blank(QImage::Format format) {
    QImage surface(QSize(120, 90), format);
    surface.fill(kMarker);
    return surface;
}

class CopyOntoSurface : public testing::TestWithParam<Surface> {};

// The reference is Qt's own drawing of the same bitmap under the same clip.
TEST_P(CopyOntoSurface, WritesExactlyWhatQtDrawsAndNothingOutsideTheAllowedArea) {
    const Surface& s = GetParam();
    const QImage bitmap = Bitmap(QSize(61, 47));

    // The reference uses a painter clip region. The copy gets the same area as a system clip,
    // because a painter with a clip of its own is a state the copy declines.
    QImage expected = blank(s.format);
    {
        QPainter painter(&expected);
        if (!s.allowed.isEmpty()) painter.setClipRegion(s.allowed);
        painter.translate(s.offset);
        // The source rectangle takes the top-left part of the bitmap that is s.copied in size.
        // When copied is 500 × 500, Qt stops at the bitmap's 61 × 47, which is the same limit the
        // copy must keep.
        painter.drawImage(QPointF(s.at), bitmap, QRectF(QPointF(0, 0), QSizeF(s.copied)));
    }

    QImage actual = blank(s.format);
    // The system clip is in surface pixels and is not moved by the painter's translation. It is
    // set on the engine before the painter is made on the image.
    actual.paintEngine()->setSystemClip(s.allowed);
    {
        QPainter painter(&actual);
        painter.translate(s.offset);
        // True means the copy handled the drawing itself, so the result is its own work and not
        // Qt's.
        EXPECT_TRUE(copyBgrBitmap(painter, s.at, bitmap, s.copied));
    }
    // Drawing must not convert the surface to another format.
    ASSERT_EQ(actual.format(), expected.format());
    EXPECT_TRUE(actual == expected);
}

// Worked case: window_surface_offset puts the bitmap at (30, 20) + (3, 4) = (33, 24), so it covers
// up to (93, 70) inside the 120 × 90 surface. runs_off_the_surface starts at (90, 70), which
// leaves only 30 × 20 of it on the surface.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, CopyOntoSurface,
    testing::Values(
        Surface{"whole_bitmap_at_origin", QImage::Format_RGB32, {}, {}, {61, 47}, {}},
        Surface{"window_surface_offset", QImage::Format_ARGB32_Premultiplied, {30, 20}, {3, 4}, {61, 47}, {}},
        Surface{"part_of_the_bitmap", QImage::Format_ARGB32, {5, 5}, {}, {13, 9}, {}},
        Surface{"more_asked_than_the_bitmap_has", QImage::Format_RGB32, {}, {}, {500, 500}, {}},
        Surface{"runs_off_the_surface", QImage::Format_RGB32, {90, 70}, {}, {61, 47}, {}},
        Surface{"starts_left_of_the_surface", QImage::Format_RGB32, {-20, -10}, {}, {61, 47}, {}},
        Surface{"two_exposed_pieces",
                QImage::Format_ARGB32_Premultiplied,
                {10, 10},
                {},
                {61, 47},
                QRegion(15, 12, 20, 30) + QRegion(50, 40, 40, 5)},
        Surface{"exposed_piece_elsewhere", QImage::Format_RGB32, {}, {}, {61, 47}, QRegion(100, 80, 10, 10)}),
    [](const testing::TestParamInfo<Surface>& param) { return std::string(param.param.name); });

// One case for the scaled copy. Here the translation is applied before the scale, so it stays in
// device pixels.
struct Blocks {
    const char* name;
    int scale;  // device pixels per painter unit
    QPoint offset;  // the painter's translation, in device pixels
    QPoint at;  // where the bitmap goes, in the painter's coordinates
    QSize copied;  // how much of the 21 x 17 bitmap
    QRegion allowed;  // the system clip in surface pixels; empty: all of it
};
void PrintTo(const Blocks& b, std::ostream* os) { *os << b.name; }

class CopyInBlocks : public testing::TestWithParam<Blocks> {};

// On a surface of ratio n each bitmap pixel is an n x n block of its own colour, nothing smoothed.
TEST_P(CopyInBlocks, EveryBitmapPixelFillsItsWholeBlockAndNothingElseChanges) {
    const Blocks& b = GetParam();
    const QImage bitmap = Bitmap(QSize(21, 17));
    // A premultiplied surface, on which opaque bitmap pixels are stored with alpha 0xff.
    QImage actual = blank(QImage::Format_ARGB32_Premultiplied);
    actual.paintEngine()->setSystemClip(b.allowed);
    {
        QPainter painter(&actual);
        painter.translate(b.offset);
        // Scaling after translating means at is multiplied by scale while offset is not, which is
        // what origin below assumes.
        painter.scale(b.scale, b.scale);
        EXPECT_TRUE(copyBgrBitmap(painter, b.at, bitmap, b.copied));
    }
    // Device position of the bitmap's first pixel. For triple_offset_and_placed, (2, 1) × 3 + (5,
    // 3) = (11, 6).
    const QPoint origin = b.at * b.scale + b.offset;
    // The copy size is first limited to the bitmap, then scaled. For example, 21 × 17 at ratio 3
    // covers 63 × 51 device pixels.
    const QRect picture(origin, b.copied.boundedTo(bitmap.size()) * b.scale);
    // With no system clip, the whole surface may change.
    const QRegion changes = b.allowed.isEmpty() ? QRegion(actual.rect()) : b.allowed;
    int wrong = 0;
    // Stops after five wrong pixels so that a broken copy does not flood the output.
    for (int y = 0; y < actual.height() && wrong < 5; ++y)
        for (int x = 0; x < actual.width() && wrong < 5; ++x) {
            const QPoint p(x, y);
            const bool drawn = picture.contains(p) && changes.contains(p);
            const QRgb expected =
                drawn ? bitmap.pixel((x - origin.x()) / b.scale, (y - origin.y()) / b.scale) | 0xff000000u : kMarker;
            if (actual.pixel(p) != expected) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << actual.pixel(p) << ", expected "
                              << expected;
                ++wrong;
            }
        }
}

// runs_off_the_surface starts at (80, 60) at ratio 4, so only 40 × 30 device pixels show and the
// last bitmap row is cut through its block. The exposed-piece cases put clip edges inside blocks,
// such as y = 5 when triple blocks start at 0, 3 and 6.
INSTANTIATE_TEST_SUITE_P(Ratios, CopyInBlocks,
                         testing::Values(Blocks{"double_at_origin", 2, {}, {}, {21, 17}, {}},
                                         Blocks{"triple_offset_and_placed", 3, {5, 3}, {2, 1}, {21, 17}, {}},
                                         Blocks{"part_of_the_bitmap", 2, {}, {3, 2}, {7, 5}, {}},
                                         Blocks{"runs_off_the_surface", 4, {}, {20, 15}, {21, 17}, {}},
                                         Blocks{"starts_left_of_the_surface", 2, {-9, -7}, {}, {21, 17}, {}},
                                         Blocks{"exposed_pieces_cut_through_blocks",
                                                3,
                                                {1, 0},
                                                {},
                                                {21, 17},
                                                QRegion(4, 5, 17, 22) + QRegion(30, 40, 25, 3)},
                                         Blocks{"exposed_pieces_cut_through_double_blocks",
                                                2,
                                                {1, 0},
                                                {},
                                                {21, 17},
                                                QRegion(4, 5, 17, 22) + QRegion(30, 31, 9, 1)}),
                         [](const testing::TestParamInfo<Blocks>& param) { return std::string(param.param.name); });

// Whatever the copy cannot do exactly, it leaves to Qt, untouched.
TEST(copyBgrBitmap, DeclinesPaintersItCannotServeExactlyAndDrawsNothing) {
    const QImage bitmap = Bitmap(QSize(20, 20));
    struct Case {
        const char* name;
        QImage::Format surfaceFormat;
        // Puts the painter into a state the copy cannot match exactly.
        void (*setUp)(QPainter&);
        QImage source;
    };
    const std::vector<Case> cases = {
        {"fractional_scale", QImage::Format_RGB32, [](QPainter& p) { p.scale(1.5, 1.5); }, bitmap},
        {"uneven_scale", QImage::Format_RGB32, [](QPainter& p) { p.scale(2, 3); }, bitmap},
        {"scaled_to_half_pixels", QImage::Format_RGB32,
         [](QPainter& p) {
             // The translation comes before the scale, so the device offset stays half a pixel.
             p.translate(0.5, 0);
             p.scale(2, 2);
         },
         bitmap},
        {"half_pixel_offset", QImage::Format_RGB32, [](QPainter& p) { p.translate(0.5, 0); }, bitmap},
        {"clip_of_its_own", QImage::Format_RGB32, [](QPainter& p) { p.setClipRect(0, 0, 5, 5); }, bitmap},
        {"translucent", QImage::Format_RGB32, [](QPainter& p) { p.setOpacity(0.5); }, bitmap},
        {"other_mode", QImage::Format_RGB32,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }, bitmap},
        {"16_bit_surface", QImage::Format_RGB16, [](QPainter&) {}, bitmap},
        {"not_bgr", QImage::Format_RGB32, [](QPainter&) {}, bitmap.convertToFormat(QImage::Format_RGB888)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage surface = blank(c.surfaceFormat);
        // QImage is implicitly shared, so painting on surface detaches it and before keeps the
        // original pixels.
        const QImage before = surface;
        {
            QPainter painter(&surface);
            c.setUp(painter);
            // False means nothing was drawn and the caller must draw the bitmap by other means.
            EXPECT_FALSE(copyBgrBitmap(painter, QPoint(0, 0), c.source, c.source.size()));
        }
        EXPECT_TRUE(surface == before);
    }
}

// Each implementation the processor can run, not only the one it picks: the portable one
// otherwise runs only as the vector one's short tails here, and whole rows elsewhere.
class RowConversions : public testing::TestWithParam<forms::RowConversion> {};

// Row lengths around the four-pixel steps and the tail that is done one by one.
TEST_P(RowConversions, EveryLengthGivesOpaquePixelsInRedGreenBlueOrder) {
    // Source for up to 40 BGR pixels, one below and well past the lengths that exercise the steps
    // and the tail.
    std::vector<unsigned char> source(3 * 40);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = uchar(i * 31 + 5);
    for (int count = 0; count <= 40; ++count) {
        SCOPED_TRACE(count);
        // One spare entry past count, filled with a sentinel, detects a write beyond the row.
        std::vector<quint32> target(41, 0xdeadbeef);
        GetParam().row(source.data(), target.data(), count);
        for (int x = 0; x < count; ++x) {
            const unsigned char* p = &source[3 * x];
            // The source bytes are blue, green, red; the result must be qRgb of them reversed,
            // which is opaque.
            ASSERT_EQ(target[x], qRgb(p[2], p[1], p[0])) << "pixel " << x;
        }
        EXPECT_EQ(target[count], 0xdeadbeefu) << "wrote past the row";
    }
}

// The same lengths at twice the width, odd ones ending on half a pixel, with and without the row below.
TEST_P(RowConversions, DoubledEveryLengthRepeatsEachPixelOnBothRowsAndNoFurther) {
    // 21 source pixels cover up to 41 doubled pixels. Pixel 40 reads source pixel 20.
    std::vector<unsigned char> source(3 * 21);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = uchar(i * 29 + 3);
    for (const int shift : {0, 1})  // rows on 16-byte boundaries take another path than rows off them
        for (const bool withBelow : {false, true})
            for (int count = 0; count <= 41; ++count) {
                SCOPED_TRACE(testing::Message()
                             << count << (withBelow ? " with the row below" : "") << " shifted " << shift);
                // The arrays hold 44 entries, which leaves room for a shift of 1, 41 pixels and
                // the sentinel. alignas makes shift 0 start on a 16-byte boundary and shift 1
                // start four bytes off it.
                alignas(16) quint32 targetRow[44], belowRow[44];
                std::fill(std::begin(targetRow), std::end(targetRow), 0xdeadbeefu);
                std::fill(std::begin(belowRow), std::end(belowRow), 0xdeadbeefu);
                quint32* target = targetRow + shift;
                quint32* below = belowRow + shift;
                // A null row below means only one row is written.
                GetParam().doubled(source.data(), target, withBelow ? below : nullptr, count);
                for (int x = 0; x < count; ++x) {
                    // Each source pixel fills two target pixels; target pixel 5 comes from source
                    // pixel 2.
                    const unsigned char* p = &source[3 * (x / 2)];
                    ASSERT_EQ(target[x], qRgb(p[2], p[1], p[0])) << "pixel " << x;
                    if (withBelow) {
                        ASSERT_EQ(below[x], target[x]) << "pixel " << x << " below";
                    }
                }
                EXPECT_EQ(target[count], 0xdeadbeefu) << "wrote past the row";
                // Without a row below, its first entry must keep the sentinel, because nothing may
                // be written there at all.
                EXPECT_EQ(below[withBelow ? count : 0], 0xdeadbeefu) << "wrote past the row below";
            }
}

// Each conversion this processor can run becomes its own test, named after its name field.
INSTANTIATE_TEST_SUITE_P(OnThisProcessor, RowConversions, testing::ValuesIn(forms::rowConversions()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
