// Every text of the ribbon, and the keyboard's frame, in every scheme and state, against
// the very pixels its scheme draws behind or beside it: each must keep its minimum contrast.

#include "ribbon/look/color_scheme.h"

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
         const RibbonMetrics m = scheme.measure(fm);
         const QRect tip(20, 20, fm.horizontalAdvance(QStringLiteral("GM")) + 2 * m.keyTipPaddingX, m.keyTipHeight);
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

// The keyboard's frame on every face it can sit on: the tab it has selected (hot where the minimised
// ribbon shows none selected), a button in each of its looks (the bare group behind a normal one),
// a collapsed group. It must be two pixels wide at least, and stand out from every pixel beside it.
struct FrameCase {
    const char* what;
    // Draws the ground and returns the framed item's rectangle.
    std::function<QRect(const ColorScheme&, QPainter&, const QFontMetrics&)> ground;
};

std::function<QRect(const ColorScheme&, QPainter&, const QFontMetrics&)> framedButton(ButtonLook look) {
    return [look](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
        QRect strip;
        drawGroupOfHeight(scheme, p, fm, &strip);
        const QRect button(10, 3, 50, strip.top() - 6);
        scheme.drawButtonFace(p, button, look);
        return button;
    };
}

std::function<QRect(const ColorScheme&, QPainter&, const QFontMetrics&)> framedTab(TabLook look) {
    return [look](const ColorScheme& scheme, QPainter& p, const QFontMetrics&) {
        scheme.drawTabRow(p, QRect(0, 0, 160, kTab.height()));
        scheme.drawTab(p, kTab, QString(), look);
        return kTab;
    };
}

const FrameCase kFrameCases[] = {
    {"selected tab", framedTab(TabLook::Selected)},
    {"hot tab", framedTab(TabLook::Hot)},
    {"button on the group", framedButton(ButtonLook::Normal)},
    {"hot button", framedButton(ButtonLook::Hot)},
    {"pressed button", framedButton(ButtonLook::Pressed)},
    {"checked button", framedButton(ButtonLook::Down)},
    {"hot checked button", framedButton(ButtonLook::DownHot)},
    {"collapsed group",
     [](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
         QRect strip;
         const QRect frame = drawGroupOfHeight(scheme, p, fm, &strip);
         const QRect button = frame.adjusted(3, 3, -3, -3);
         scheme.drawCollapsedGroup(p, frame, button, ButtonLook::Hot);
         return button;
     }},
};

class SchemeFrame : public testing::TestWithParam<QString> {};

TEST_P(SchemeFrame, KeyboardFrameIsTwoPixelsAndStandsOutFromAllBesideIt) {
    const ColorScheme* scheme = ColorSchemes::find(GetParam());
    ASSERT_TRUE(scheme);
    const QColor ink = scheme->keyboardFrameColor();
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.what);
        QImage ground(160, 120, QImage::Format_RGB32);
        ground.fill(Qt::magenta);
        QPainter painter(&ground);
        const QRect item = c.ground(*scheme, painter, QFontMetrics(painter.font()));
        painter.end();
        QImage framed = ground;
        painter.begin(&framed);
        scheme->drawKeyboardFrame(painter, item);
        painter.end();
        const auto isFrame = [&](int x, int y) {
            return framed.rect().contains(x, y) && framed.pixelColor(x, y) != ground.pixelColor(x, y);
        };
        // Across the middle of each side, the frame is a solid band of its colour, two pixels or more.
        const QPoint centre = item.center();
        const auto band = [&](QPoint from, QPoint step) {
            QPoint at = from;
            while (item.contains(at) && !isFrame(at.x(), at.y())) at += step;
            int width = 0;
            for (; isFrame(at.x(), at.y()); at += step, ++width)
                EXPECT_EQ(framed.pixelColor(at), ink) << at.x() << "," << at.y();
            return width;
        };
        EXPECT_GE(band(QPoint(item.left(), centre.y()), QPoint(1, 0)), 2) << "left";
        EXPECT_GE(band(QPoint(item.right(), centre.y()), QPoint(-1, 0)), 2) << "right";
        EXPECT_GE(band(QPoint(centre.x(), item.top()), QPoint(0, 1)), 2) << "top";
        EXPECT_GE(band(QPoint(centre.x(), item.bottom()), QPoint(0, -1)), 2) << "bottom";
        // Every pixel that touches the frame, inside it or out, against the frame's colour.
        double worst = 21;
        QColor worstGround;
        for (int y = 0; y < framed.height(); ++y)
            for (int x = 0; x < framed.width(); ++x) {
                if (isFrame(x, y)) continue;
                bool touches = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) touches = touches || isFrame(x + dx, y + dy);
                if (!touches) continue;
                const QColor beside = framed.pixelColor(x, y);
                ASSERT_NE(beside, QColor(Qt::magenta)) << "nothing drawn beside the frame at " << x << "," << y;
                if (const double ratio = contrastRatio(ink, beside); ratio < worst) {
                    worst = ratio;
                    worstGround = beside;
                }
            }
        EXPECT_LT(worst, 21) << "no frame drawn";
        EXPECT_GE(worst, kMinMarkContrast)
            << ink.name().toStdString() << " beside " << worstGround.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeFrame, testing::ValuesIn(ColorSchemes::names()),
                         [](const testing::TestParamInfo<QString>& param) { return param.param.toStdString(); });

}  // namespace
