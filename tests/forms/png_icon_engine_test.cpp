/*
 * Checks that PngIconEngine builds an icon from a list of resource paths, taking its sizes from
 * the PNG files it can read and skipping paths that are missing or are not PNGs. The sizes are
 * listed largest first. A requested size is drawn from the files without ever going above that
 * size: 100×100 comes out at 100×100, 512×512 stops at the largest file, 256, and 64×32 gives the
 * largest square that fits, 32×32. When no path is usable, the QIcon is null.
 */
#include "forms/pictures/png_icon_engine.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

using forms::PngIconEngine;

const QList<QString> kMainIcon = {":/MAINICON_256", ":/MAINICON", ":/MAINICON_128", ":/MAINICON_64"};

TEST(PngIconEngine, OffersEverySizeItsFilesHaveLargestFirst) {
    PngIconEngine engine(kMainIcon);
    EXPECT_EQ(engine.availableSizes(QIcon::Normal, QIcon::Off),
              (QList<QSize>{{256, 256}, {128, 128}, {64, 64}, {32, 32}}));
}

TEST(PngIconEngine, DrawsTheNearestFileNeverLargerThanItIs) {
    const QIcon icon(new PngIconEngine(kMainIcon));
    struct Case {
        QSize asked, given;
    };
    // Each case pairs a requested size with the size both pixmap() and actualSize() must return.
    for (const Case& c : {Case{{64, 64}, {64, 64}}, Case{{100, 100}, {100, 100}}, Case{{16, 16}, {16, 16}},
                          Case{{512, 512}, {256, 256}}, Case{{64, 32}, {32, 32}}}) {
        const QPixmap pixmap = icon.pixmap(c.asked);
        EXPECT_EQ(pixmap.size(), c.given) << c.asked.width() << " x " << c.asked.height();
        EXPECT_EQ(icon.actualSize(c.asked), c.given) << c.asked.width() << " x " << c.asked.height();
    }
    // The same pixels as the file of that size, compared as drawn: premultiplied, since taking a
    // drawn pixmap back to straight alpha need not give back the file's own rounding.
    EXPECT_EQ(icon.pixmap(QSize(128, 128)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              QImage(":/MAINICON_128").convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(PngIconEngine, LeavesOutWhatIsNotAPng) {
    // A missing path and a JPEG are both dropped, so only the 64-pixel file remains.
    PngIconEngine engine({":/no/such/icon", ":/artwork/design_view.jpg", ":/MAINICON_64"});
    EXPECT_EQ(engine.availableSizes(QIcon::Normal, QIcon::Off), (QList<QSize>{{64, 64}}));
    EXPECT_TRUE(QIcon(new PngIconEngine({":/no/such/icon", ":/artwork/design_view.jpg"})).isNull());
}

}  // namespace
