#include "jpeg_fixture.h"
#include "paint_watch.h"

#include "forms/form.h"
#include "forms/pictures/jpeg_image.h"
#include "forms/pictures/picture_control.h"
#include "reported_errors.h"

#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <ostream>

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace {

using forms::TImage;
using forms::TJPEGImage;

constexpr QRgb kPage = qRgb(0x12, 0x90, 0x56);  // the page behind the control

// A page with its own background, the picture control on it at `at`.
struct Page {
    Page(QSize pageSize, QRect control, const QByteArray& jpeg) {
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, QColor(kPage));
        page.setPalette(palette);
        page.resize(pageSize);
        image = new TImage(&page);
        image->setGeometry(control);
        auto picture = std::make_unique<TJPEGImage>();
        picture->loadFromBytes(jpeg);
        jpegPicture = picture.get();
        image->SetPicture(std::move(picture));
        reportedErrors().clear();
    }

    QImage grab() { return page.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget page;
    TImage* image = nullptr;
    TJPEGImage* jpegPicture = nullptr;
};

// Every pixel of `shot` (in device pixels): the picture where it lies inside the control, the page elsewhere.
void expectPictureAtControlOrigin(const QImage& shot, QRect control, const QImage& bitmap) {
    const QRect shown = QRect(control.topLeft(), bitmap.size()).intersected(control);
    int wrong = 0;
    for (int y = 0; y < shot.height() && wrong < 5; ++y)
        for (int x = 0; x < shot.width() && wrong < 5; ++x) {
            const QPoint p(x, y);
            const QRgb expected = shown.contains(p) ? bitmap.pixel(p - control.topLeft()) : kPage;
            if (shot.pixel(p) != expected) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << shot.pixel(p) << ", expected "
                              << expected;
                ++wrong;
            }
        }
}

struct Placement {
    const char* name;
    QSize picture;
    QSize page;
    QRect control;
};
void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class PictureOnPage : public testing::TestWithParam<Placement> {};

TEST_P(PictureOnPage, LandsAtTheControlsCornerClippedWithThePageElsewhere) {
    const Placement& p = GetParam();
    Page page(p.page, p.control, picture_test::makeJpeg({.width = p.picture.width(), .height = p.picture.height()}));
    const QImage shot = page.grab();
    ASSERT_EQ(shot.size(), p.page);
    ASSERT_EQ(page.jpegPicture->decodeCount(), 1);
    expectPictureAtControlOrigin(shot, p.control, page.jpegPicture->Bitmap());
    EXPECT_TRUE(reportedErrors().isEmpty()) << reportedErrors().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PictureOnPage,
    testing::Values(Placement{"designViewOnTheClientArea", {1013, 713}, {1022, 674}, {0, 0, 1022, 674}},
                    Placement{"msiViewOnTheClientArea", {1011, 714}, {1022, 674}, {0, 0, 1022, 674}},
                    Placement{"controlLargerBothWays", {40, 30}, {90, 70}, {7, 5, 64, 48}},
                    Placement{"controlSmallerBothWays", {64, 48}, {90, 70}, {7, 5, 20, 10}},
                    Placement{"controlWiderPictureTaller", {30, 60}, {90, 70}, {3, 2, 80, 20}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PictureOnPage, TheStripRightOfTheMainPicturesShowsThePage) {
    for (const auto& [width, strip] : {std::pair{1013, 9}, std::pair{1011, 11}}) {
        SCOPED_TRACE(width);
        Page page({1022, 674}, {0, 0, 1022, 674}, picture_test::makeJpeg({.width = width, .height = 713}));
        const QImage shot = page.grab();
        for (int y : {0, 337, 673}) {
            EXPECT_NE(shot.pixel(1022 - strip - 1, y), kPage) << "last picture column";
            for (int x = 1022 - strip; x < 1022; ++x) ASSERT_EQ(shot.pixel(x, y), kPage) << x << ", " << y;
        }
    }
}

// Focused (F6 brings the keyboard to the view), the control frames what the picture shows in two bands
// of the palette's selection colours, two pixels each, so that the frame shows on any picture; the
// page beyond the picture is left alone.
TEST(PictureOnPage, FocusedItFramesThePictureInTheSelectionColours) {
    Page page({120, 90}, {0, 0, 120, 90}, picture_test::makeJpeg({.width = 100, .height = 80}));
    page.page.show();
    page.page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.page));
    const QImage plain = page.grab();
    page.image->setFocus();
    ASSERT_TRUE(page.image->hasFocus());
    const QImage framed = page.grab();
    const QRgb outer = page.image->palette().color(QPalette::Highlight).rgb();
    const QRgb inner = page.image->palette().color(QPalette::HighlightedText).rgb();
    for (const QPoint p : {QPoint(0, 40), QPoint(1, 40), QPoint(99, 40), QPoint(50, 0), QPoint(50, 79)})
        EXPECT_EQ(framed.pixel(p), outer) << p.x() << ", " << p.y();
    for (const QPoint p : {QPoint(2, 40), QPoint(3, 40), QPoint(96, 40), QPoint(50, 3)})
        EXPECT_EQ(framed.pixel(p), inner) << p.x() << ", " << p.y();
    for (const QPoint p : {QPoint(50, 40), QPoint(4, 40), QPoint(110, 40), QPoint(50, 85)})
        EXPECT_EQ(framed.pixel(p), plain.pixel(p)) << p.x() << ", " << p.y();
    page.image->clearFocus();
    EXPECT_EQ(page.grab(), plain) << "the frame goes with the focus";
}

// Where the page is one plain colour the control paints it itself, so a repaint of the
// control leaves the page alone; any other page must be painted behind the control.
TEST(PictureOnPage, ARepaintPaintsThePageBehindOnlyWhenItIsNotOnePlainColour) {
    QLinearGradient gradient(0, 0, 90, 0);
    gradient.setColorAt(0, QColor(kPage));
    gradient.setColorAt(1, Qt::white);
    const struct {
        const char* name;
        QBrush brush;
        bool pagePainted;
    } cases[] = {{"plain", QBrush(QColor(kPage)), false},
                 {"gradient", QBrush(gradient), true},
                 {"translucent", QBrush(QColor(0x12, 0x90, 0x56, 0x80)), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page({90, 70}, {7, 5, 64, 48}, picture_test::makeJpeg({.width = 40, .height = 30}));
        QPalette palette = page.page.palette();
        palette.setBrush(QPalette::Window, c.brush);
        page.page.setPalette(palette);
        page.page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page.page));
        const PaintWatch pagePaints(&page.page);
        page.image->repaint();
        EXPECT_EQ(pagePaints.paints > 0, c.pagePainted);
        if (!c.pagePainted) expectPictureAtControlOrigin(page.grab(), {7, 5, 64, 48}, page.jpegPicture->Bitmap());
    }
}

struct Density {
    const char* name;
    qreal ratio;  // device pixels per logical pixel
    int textHeight;  // measured for the form's font, against the layout's 13
};
void PrintTo(const Density& d, std::ostream* os) { *os << d.name; }

class PictureAtDensity : public testing::TestWithParam<Density> {};

// The picture's rectangle is in logical pixels: the screen's ratio alone says how many device
// pixels it covers; the layout's text-height scale moves the control but never sizes the picture.
TEST_P(PictureAtDensity, CoversItsLogicalRectangleInExactBlocksOrSmoothly) {
    const Density& d = GetParam();
    const int measured = d.textHeight;
    const forms::TForm::TextHeightOverride measuring([measured](const QFont&) { return measured; });
    forms::TForm form;
    form.resize(60, 40);
    auto* image = new TImage(&form);
    image->setGeometry(3, 2, 40, 24);
    auto owned = std::make_unique<TJPEGImage>();
    owned->loadFromBytes(picture_test::makeJpeg({.width = 30, .height = 20}));
    TJPEGImage* picture = owned.get();
    image->SetPicture(std::move(owned));
    form.SetColor(QColor(kPage));
    form.loaded();  // scales the layout by the ratio of text heights
    ASSERT_DOUBLE_EQ(form.layoutScale(), d.textHeight / 13.0);
    const qreal units = d.ratio;

    QImage shot((QSizeF(form.size()) * d.ratio).toSize(), QImage::Format_RGB32);
    shot.setDevicePixelRatio(d.ratio);
    form.render(&shot);
    shot.setDevicePixelRatio(1);
    ASSERT_EQ(picture->decodeCount(), 1);
    const QImage bitmap = picture->Bitmap();

    const QRectF control(image->geometry());
    const QPointF origin = control.topLeft() * d.ratio;
    const QRectF covered(origin, QSizeF(30, 20) * units);
    const int whole = qRound(units);
    const bool exact = qFuzzyCompare(units, qreal(whole));
    double shownSum = 0, bitmapSum = 0;
    int shownCount = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            const QRgb pixel = shot.pixel(x, y);
            if (!covered.contains(centre)) {
                // Up to a pixel of blending where a fractional edge falls inside a device pixel.
                if (!covered.adjusted(-1, -1, 1, 1).contains(centre)) {
                    ASSERT_EQ(pixel, kPage) << x << ", " << y;
                }
                continue;
            }
            if (exact) {
                const QPoint source((x - qRound(origin.x())) / whole, (y - qRound(origin.y())) / whole);
                ASSERT_EQ(pixel, bitmap.pixel(source)) << x << ", " << y;
            } else if (covered.adjusted(1, 1, -1, -1).contains(centre)) {
                shownSum += qGray(pixel);
                ++shownCount;
            }
        }
    if (exact) return;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) bitmapSum += qGray(bitmap.pixel(x, y));
    // Smoothed, the picture keeps its overall tone; drawn at another size, the page would show through.
    EXPECT_NEAR(shownSum / shownCount, bitmapSum / (bitmap.width() * bitmap.height()), 6.0);
}

INSTANTIATE_TEST_SUITE_P(Ratios, PictureAtDensity,
                         testing::Values(Density{"ratio1", 1, 13}, Density{"ratio1_25", 1.25, 13},
                                         Density{"ratio1_5", 1.5, 13}, Density{"ratio2", 2, 13},
                                         Density{"ratio3", 3, 13}, Density{"layoutScaled2", 1, 26},
                                         Density{"layoutScaledFractionally", 1, 15},
                                         Density{"layoutScaledFractionallyOnRatio2", 2, 20}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PictureOnPage, AFailedDecodeIsReportedOnceAndLeavesThePage) {
    const QRect control(0, 0, 64, 48);
    Page page({64, 48}, control, picture_test::makeJpeg({.components = 4}));
    for (int paint = 0; paint < 3; ++paint) {
        const QImage shot = page.grab();
        expectPictureAtControlOrigin(shot, control, QImage());
    }
    // The application's box shows the library's code for a colour space it cannot convert.
    ASSERT_EQ(reportedErrors().size(), 1) << reportedErrors().join(u'\n').toStdString();
    EXPECT_TRUE(reportedErrors().front().endsWith(QStringLiteral(": JPEG error #%1").arg(JERR_CONVERSION_NOTIMPL)))
        << reportedErrors().front().toStdString();
}

TEST(PictureOnPage, AControlWithoutAPictureShowsThePage) {
    QWidget parent;
    TImage image(&parent);
    image.resize(10, 10);
    EXPECT_EQ(image.Picture(), nullptr);
    EXPECT_FALSE(image.autoFillBackground());
    QImage shot(10, 10, QImage::Format_RGB32);
    shot.fill(kPage);
    image.render(&shot, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(shot.pixel(5, 5), kPage);
}

}  // namespace
