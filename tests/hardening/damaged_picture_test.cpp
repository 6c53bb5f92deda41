// The real window with its MSI picture replaced by a file whose header reads
// but whose data cannot be decoded: the person sees one error box, on the first
// MSI view, and the window goes on working in both views.

#include "forms/pictures/jpeg_image.h"
#include "main_window/form1.h"
#include "reported_errors.h"
#include "ribbon/look/ribbon_layout.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace {

class DamagedForm : public main_window::TForm1 {
public:
    explicit DamagedForm(const QString& layout) : TForm1(layout, nullptr) {}
};

// The first Huffman table claims three codes one bit long, which no prefix code allows.
const QString kDamaged = QStringLiteral("embed('TJPEGImage', ':/hardening/damaged_view.jpg')");

QString layoutWithDamagedMsiPicture() {
    QString text = main_window::TForm1::layoutText();
    const QString msi = QStringLiteral("embed('TJPEGImage', ':/artwork/msi_view.jpg')");
    EXPECT_EQ(text.count(msi), 1);
    return text.replace(msi, kDamaged);
}

forms::TJPEGImage* jpeg(forms::TImage* image) { return dynamic_cast<forms::TJPEGImage*>(image->Picture()); }

TEST(DamagedPicture, FailsOnceAtItsFirstViewWithOneReportAndBothViewsStillSwitch) {
    reportedErrors().clear();
    DamagedForm form(layoutWithDamagedMsiPicture());
    ASSERT_TRUE(jpeg(form.Image2));
    EXPECT_EQ(jpeg(form.Image2)->Width(), 64) << "the header is whole; only the data is damaged";
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    EXPECT_TRUE(reportedErrors().isEmpty()) << "reported before the damaged picture was ever shown";

    const auto click = [&](ribbon::TdxBarLargeButton* button) {
        const ribbon::ButtonBox* box = form.tdxr->shownLayout().findButton(button);
        ASSERT_TRUE(box);
        QTest::mouseClick(form.tdxr, Qt::LeftButton, {}, box->rect.center());
        QCoreApplication::processEvents();
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        click(form.dxBarLargeButton4);
        EXPECT_EQ(form.cxPageControl1->activePageIndex(), 1);
        EXPECT_TRUE(form.Image2->isVisible());
        EXPECT_TRUE(form.tdxr->shownLayout().findButton(form.dxBarLargeButton10)) << "Debug is shown in the MSI view";
        click(form.dxBarLargeButton6);
        EXPECT_EQ(form.cxPageControl1->activePageIndex(), 0);
        EXPECT_TRUE(form.Image1->isVisible());
        EXPECT_FALSE(form.tdxr->shownLayout().findButton(form.dxBarLargeButton10));
    }

    ASSERT_EQ(reportedErrors().size(), 1) << reportedErrors().join(u'\n').toStdString();
    EXPECT_TRUE(reportedErrors().front().endsWith(QStringLiteral(": JPEG error #%1").arg(JERR_BAD_HUFF_TABLE)))
        << reportedErrors().front().toStdString();
    EXPECT_TRUE(jpeg(form.Image2)->failed());
    EXPECT_EQ(jpeg(form.Image1)->decodeCount(), 1);

    // The design view still shows its own picture, pixel for pixel.
    const QImage shown = form.cxPageControl1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = jpeg(form.Image1)->Bitmap().convertToFormat(QImage::Format_RGB32);
    const QRect visible = picture.rect() & shown.rect();
    EXPECT_EQ(shown.copy(visible), picture.copy(visible));
}

}  // namespace
