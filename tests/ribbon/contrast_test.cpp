// Every text of the ribbon, in every scheme and state, against the very pixels
// its scheme draws behind it: each must keep the ribbon's minimum contrast.

#include "ribbon/color_scheme.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <functional>
#include <ostream>
#include <string>

using namespace ribbon;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

TEST(contrastRatio, KnownPairs) {
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},  // the lightest grey that passes on white
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0x3E, 0x6A, 0xAA), QColor(0xC2, 0xD8, 0xF1), 3.74},
        {QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56), 1.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.005) << c.a.name().toStdString();
}

// Draws what stands behind one text and returns where the text goes.
using DrawGround = std::function<QRect(const ColorScheme&, QPainter&, const QFontMetrics&)>;

struct TextCase {
    const char* what;
    std::function<QColor(const ColorScheme&)> text;
    DrawGround ground;
};

constexpr QRect kTab(10, 0, 70, 23);

// Where a line of text centred in `rect` puts its glyphs, a little narrower than any caption.
QRect centredLine(const QRect& rect, const QFontMetrics& fm) {
    return QRect(rect.center().x() - 10, rect.center().y() - fm.height() / 2, 20, fm.height());
}

DrawGround tab(TabLook look) {
    return [look](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
        scheme.drawTabRow(p, QRect(0, 0, 160, kTab.height()));
        scheme.drawTab(p, kTab, QString(), look);
        return centredLine(kTab.adjusted(0, 0, 0, 1), fm);
    };
}

QRect drawGroupOfHeight(const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm, QRect* strip) {
    const RibbonMetrics m = scheme.measure(fm);
    const QRect frame(0, 0, 120, 3 * m.rowHeight + m.captionStripHeight + 2 * m.groupFrame);
    *strip = QRect(m.groupFrame, frame.bottom() + 1 - m.groupFrame - m.captionStripHeight,
                   frame.width() - 2 * m.groupFrame, m.captionStripHeight);
    scheme.drawGroupArea(p, QRect(0, 0, 160, frame.height() + 4));
    scheme.drawGroup(p, frame, *strip, QString());
    return frame;
}

DrawGround button(ButtonLook look) {
    return [look](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
        QRect strip;
        const QRect frame = drawGroupOfHeight(scheme, p, fm, &strip);
        const QRect button(10, 3, 50, strip.top() - 6);
        scheme.drawButtonFace(p, button, look);
        // The whole face but its frame and inner edge: caption lines sit low, the check goes wider.
        return button.adjusted(3, 3, -3, -3) & frame;
    };
}

const TextCase kCases[] = {
    {"tab", [](const ColorScheme& s) { return s.tabTextColor(TabLook::Normal); }, tab(TabLook::Normal)},
    {"hot tab", [](const ColorScheme& s) { return s.tabTextColor(TabLook::Hot); }, tab(TabLook::Hot)},
    {"selected tab", [](const ColorScheme& s) { return s.tabTextColor(TabLook::Selected); }, tab(TabLook::Selected)},
    {"button", [](const ColorScheme& s) { return s.buttonTextColor(true); }, button(ButtonLook::Normal)},
    {"hot button", [](const ColorScheme& s) { return s.buttonTextColor(true); }, button(ButtonLook::Hot)},
    {"pressed button", [](const ColorScheme& s) { return s.buttonTextColor(true); }, button(ButtonLook::Pressed)},
    {"checked button", [](const ColorScheme& s) { return s.buttonTextColor(true); }, button(ButtonLook::Down)},
    {"hot checked button", [](const ColorScheme& s) { return s.buttonTextColor(true); }, button(ButtonLook::DownHot)},
    {"group caption", [](const ColorScheme& s) { return s.colors().captionText; },
     [](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
         QRect strip;
         drawGroupOfHeight(scheme, p, fm, &strip);
         return QRect(strip.center().x() - 10, strip.top() + 2, 20, strip.height() - 3);
     }},
    {"key tip", [](const ColorScheme& s) { return s.keyTipTextColor(); },
     [](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
         const QRect tip(QPoint(20, 20), scheme.keyTipSize(fm, QStringLiteral("GM")));
         scheme.drawKeyTip(p, tip, QString());
         return tip.adjusted(2, 2, -2, -2);
     }},
    {"hint", [](const ColorScheme& s) { return s.hintTextColor(); },
     [](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
         const QRect hint(0, 0, 150, fm.height() + 8);
         scheme.drawHint(p, hint, QString());
         return hint.marginsRemoved(scheme.hintMargins());
     }},
    {"status bar", [](const ColorScheme& s) { return s.statusBarTextColor(); },
     [](const ColorScheme& scheme, QPainter& p, const QFontMetrics&) {
         const QRect bar(0, 0, 160, 23);
         scheme.drawStatusBar(p, bar);
         return bar.adjusted(4, 2, -30, -1);
     }},
};

class SchemeText : public testing::TestWithParam<QString> {};

TEST_P(SchemeText, EveryTextKeepsTheMinimumContrast) {
    const ColorScheme* scheme = ColorSchemes::find(GetParam());
    ASSERT_TRUE(scheme);
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.what);
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        const QFontMetrics fm(painter.font());
        const QRect text = c.ground(*scheme, painter, fm);
        painter.end();
        ASSERT_FALSE(text.isEmpty());
        const QColor ink = c.text(*scheme);
        double worst = 21;
        QColor worstGround;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x) {
                const QColor ground = image.pixelColor(x, y);
                ASSERT_NE(ground, QColor(Qt::magenta)) << "nothing drawn behind the text at " << x << "," << y;
                if (const double ratio = contrastRatio(ink, ground); ratio < worst) {
                    worst = ratio;
                    worstGround = ground;
                }
            }
        EXPECT_GE(worst, kMinTextContrast) << ink.name().toStdString() << " on " << worstGround.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeText, testing::ValuesIn(ColorSchemes::names()),
                         [](const testing::TestParamInfo<QString>& param) { return param.param.toStdString(); });

}  // namespace
