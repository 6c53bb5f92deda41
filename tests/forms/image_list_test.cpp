/*
 * Checks TCustomImageList. Cell Width, Height, Count and PNG bytes from SetBitmap are checked and
 * prepared by loaded(). After that, sheet() is premultiplied with a mono mask of the same size,
 * image(i) cuts cells row by row, and draw() composes one cell source-over. Every test calls
 * loaded() before reading the list. A shape that does not fit the sheet throws forms::Exception at
 * loaded(). Bytes that are no picture throw at SetBitmap.
 */
#include "jpeg_fixture.h"

#include "forms/exception.h"
#include "forms/pictures/image_list.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include <ostream>

namespace {

using forms::TCustomImageList;

constexpr int kCell = 4;

// Six 4 x 4 cells on a 3 x 2 grid; the list uses five. Each cell has one
// straight-alpha pixel of each kind: invisible-but-coloured, half, faint, opaque.
QImage testSheet() {
    // Straight alpha, so the list's premultiplying can be checked against known values.
    QImage sheet(3 * kCell, 2 * kCell, QImage::Format_ARGB32);
    sheet.fill(qRgba(255, 255, 255, 0));
    for (int cell = 0; cell < 6; ++cell) {
        // Cell index to grid position, row by row: cell 4 starts at (4, 4).
        const QPoint at((cell % 3) * kCell, (cell / 3) * kCell);
        sheet.setPixel(at + QPoint(0, 0), qRgba(250, 20, 30, 0));
        sheet.setPixel(at + QPoint(1, 0), qRgba(200, 100, 50, 128));
        sheet.setPixel(at + QPoint(2, 0), qRgba(255, 255, 255, 1));
        sheet.setPixel(at + QPoint(3, 0), qRgba(10 * cell, 40, 90, 255));  // tells the cells apart
    }
    return sheet;
}

struct List {
    // The defaults are the 12 × 8 sheet and 5 images, so the sheet's sixth cell is left out.
    explicit List(const QImage& sheet = testSheet(), int count = 5) : list(nullptr) {
        list.SetWidth(kCell);
        list.SetHeight(kCell);
        list.SetCount(count);
        // SetBitmap takes encoded PNG bytes, not a QImage.
        list.SetBitmap(picture_test::toPng(sheet));
    }
    TCustomImageList list;
};

TEST(ImageList, StoresPremultipliedWithZeroWhereTransparentAndTheMaskExactlyThere) {
    List fixture;
    fixture.list.loaded();
    const QImage& sheet = fixture.list.sheet();
    const QImage& mask = fixture.list.mask();
    ASSERT_EQ(sheet.format(), QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(mask.format(), QImage::Format_Mono);
    ASSERT_EQ(mask.size(), sheet.size());
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const QRgb p = sheet.pixel(x, y);
            const int a = qAlpha(p);
            EXPECT_LE(qRed(p), a);
            EXPECT_LE(qGreen(p), a);
            EXPECT_LE(qBlue(p), a);
            if (a == 0) {
                // Every fully transparent pixel is stored as 0, including the coloured (250, 20,
                // 30, 0) one and the white background.
                EXPECT_EQ(p, 0u) << x << ", " << y;
            }
            // Mask index 1 marks exactly the pixels whose alpha is 0.
            EXPECT_EQ(mask.pixelIndex(x, y), a == 0 ? 1 : 0) << x << ", " << y;
        }
    // (200, 100, 50, 128) premultiplied: 200 × 128 / 255 ≈ 100.4, 100 × 128 / 255 ≈ 50.2 and 50 ×
    // 128 / 255 ≈ 25.1, which gives 100, 50 and 25.
    EXPECT_EQ(sheet.pixel(1, 0), qRgba(100, 50, 25, 128));
}

TEST(ImageList, CutsCellsAlongRowsOfTheGrid) {
    List fixture;
    fixture.list.loaded();
    ASSERT_EQ(fixture.list.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        const QImage image = fixture.list.image(i);
        ASSERT_EQ(image.size(), QSize(kCell, kCell));
        // The opaque pixel's red of 10 × i shows which cell was cut; image 3 is the first cell of
        // the second row.
        EXPECT_EQ(qRed(image.pixel(3, 0)), 10 * i) << "image " << i;
    }
    EXPECT_TRUE(fixture.list.image(-1).isNull());
    EXPECT_TRUE(fixture.list.image(5).isNull()) << "the sheet's sixth cell is not part of the list";
}

QImage background() {
    QImage target(8, 8, QImage::Format_ARGB32_Premultiplied);
    target.fill(qRgb(0, 0, 255));
    return target;
}

TEST(ImageList, DrawComposesSourceOver) {
    List fixture;
    fixture.list.loaded();
    // Both modes must give the same result, because draw composes source-over whatever mode the
    // painter holds.
    for (const auto mode : {QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_Source}) {
        QImage target = background();
        {
            QPainter painter(&target);
            painter.setCompositionMode(mode);
            // Image 4 at (2, 3); its opaque pixel has red 10 × 4 = 40.
            fixture.list.draw(painter, {2, 3}, 4);
            EXPECT_EQ(painter.compositionMode(), mode) << "Draw left the painter changed";
        }
        const auto at = [&](int x, int y) { return target.pixel(2 + x, 3 + y); };
        EXPECT_EQ(at(0, 0), qRgb(0, 0, 255)) << "a transparent pixel changed the background";
        EXPECT_EQ(at(0, 2), qRgb(0, 0, 255));
        EXPECT_EQ(at(3, 0), qRgb(40, 40, 90));
        // Half-transparent (100, 50, 25, 128) over blue: src + dst * (1 - 128/255).
        const QRgb half = at(1, 0);
        EXPECT_NEAR(qRed(half), 100, 1);
        EXPECT_NEAR(qGreen(half), 50, 1);
        // 25 + 127 = 152 for blue.
        EXPECT_NEAR(qBlue(half), 25 + 255 * 127 / 255, 1);
        EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 255)) << "drew outside the cell";
    }
}

TEST(ImageList, IndexesOutsideTheListDrawNothing) {
    List fixture;
    fixture.list.loaded();
    // 5 is the sheet's unused sixth cell and 6 lies past the sheet; both are outside the 5-image
    // list.
    for (const int index : {-1, 5, 6, 1000}) {
        QImage target = background();
        {
            QPainter painter(&target);
            fixture.list.draw(painter, {0, 0}, index);
        }
        EXPECT_EQ(target, background()) << index;
    }
}

struct Shape {
    const char* name;
    int width;
    int height;
    int count;
    bool withBitmap;
    const char* complaint;  // empty: valid
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class ImageListShape : public testing::TestWithParam<Shape> {};

TEST_P(ImageListShape, IsCheckedWhenLoaded) {
    const Shape& s = GetParam();
    TCustomImageList list(nullptr);
    list.SetWidth(s.width);
    list.SetHeight(s.height);
    list.SetCount(s.count);
    if (s.withBitmap) list.SetBitmap(picture_test::toPng(testSheet()));  // 12 x 8
    if (!*s.complaint) {
        EXPECT_NO_THROW(list.loaded());
        EXPECT_EQ(list.Count(), s.count);
        return;
    }
    try {
        list.loaded();
        FAIL() << "accepted";
    } catch (const forms::Exception& e) {
        // The message only has to contain the expected complaint.
        EXPECT_TRUE(e.message().contains(QLatin1String(s.complaint))) << e.what();
    }
}

// The 12 × 8 sheet holds 3 × 2 = 6 images of 4 × 4, or 1 × 2 images of 12 × 4. A width of 5 fails
// because 12 is not a multiple of it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ImageListShape,
    testing::Values(Shape{"allCellsUsed", 4, 4, 6, true, ""}, Shape{"oneWideRow", 12, 4, 2, true, ""},
                    Shape{"emptyList", 16, 16, 0, false, ""},
                    Shape{"moreImagesThanCells", 4, 4, 7, true, "holds 6 images of 4 x 4, not 7"},
                    Shape{"widthDoesNotDivide", 5, 4, 1, true, "does not divide into images of 5 x 4"},
                    Shape{"heightDoesNotDivide", 4, 3, 1, true, "does not divide into images of 4 x 3"},
                    Shape{"noBitmap", 4, 4, 5, false, "no Bitmap for its 5 images"},
                    Shape{"zeroWidth", 0, 4, 1, true, "Width and Height must be positive"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ImageList, RejectsABitmapThatIsNoPicture) {
    TCustomImageList list(nullptr);
    // Both bytes that are no PNG and an empty array are refused at SetBitmap itself, not later at
    // loaded().
    EXPECT_THROW(list.SetBitmap("not a png"), forms::Exception);
    EXPECT_THROW(list.SetBitmap(QByteArray()), forms::Exception);
}

TEST(ImageList, TheCommandIconsCutIntoImagesOf32) {
    QFile file(QStringLiteral(":/artwork/command_icons.png"));
    if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "command_icons.png is not embedded in this build";
    const QByteArray png = file.readAll();
    const QSize sheet = QImage::fromData(png).size();
    // Integer division counts only whole 32 × 32 cells.
    const int cells = (sheet.width() / 32) * (sheet.height() / 32);
    ASSERT_GT(cells, 0);
    TCustomImageList list(nullptr);
    list.SetWidth(32);
    list.SetHeight(32);
    list.SetCount(cells);
    list.SetBitmap(png);
    ASSERT_NO_THROW(list.loaded());
    for (int i = 0; i < cells; ++i) EXPECT_EQ(list.image(i).size(), QSize(32, 32)) << i;
}

}  // namespace
