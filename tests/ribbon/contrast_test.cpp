// Every text of the ribbon, and the keyboard's frame, in every scheme and state, against
// the very pixels its scheme draws behind or beside it: each must keep its minimum contrast.
// The high-contrast look, made from a palette, is measured beside the registered schemes.

#include "ribbon/look/color_scheme.h"
#include "ribbon/look/high_contrast_scheme.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

using namespace ribbon;

// Lets gtest print QString values in quotes in failure messages, for example the parameter names
// of the suites below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Fixed colour pairs with their expected ratios. The ratio does not depend on argument order, and
// equal colours give 1.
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
    // The tolerance of 0.005 fits the two-decimal expected values. The message names the first
    // colour.
    for (const auto& c : cases) EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.005) << c.a.name().toStdString();
}

// Sets only these six roles; every other role keeps the default palette's colour.
QPalette paletteOf(QRgb window, QRgb text, QRgb highlight, QRgb highlighted, QRgb tipBase, QRgb tipText) {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(window));
    palette.setColor(QPalette::WindowText, QColor(text));
    palette.setColor(QPalette::Highlight, QColor(highlight));
    palette.setColor(QPalette::HighlightedText, QColor(highlighted));
    palette.setColor(QPalette::ToolTipBase, QColor(tipBase));
    palette.setColor(QPalette::ToolTipText, QColor(tipText));
    return palette;
}

// The high-contrast look over the palettes of the desktops' high-contrast themes, and one whose
// highlight and tool tip are too weak to use.
const std::map<std::string, QPalette>& highContrastPalettes() {
    // Built once on first use. Being a std::map, its keys come out sorted, which fixes the order
    // of the generated test names.
    static const std::map<std::string, QPalette> palettes{
        {"HighContrastWhiteOnBlack", paletteOf(0x000000, 0xFFFFFF, 0x00FFFF, 0x000000, 0x000000, 0xFFFFFF)},
        {"HighContrastBlackOnWhite", paletteOf(0xFFFFFF, 0x000000, 0x000080, 0xFFFFFF, 0xFFFFE1, 0x000000)},
        {"HighContrastWeakHighlight", paletteOf(0x000000, 0xFFFF00, 0x202020, 0x303030, 0x101010, 0x111111)},
    };
    return palettes;
}

// The palette names in the map's key order.
std::vector<QString> highContrastNames() {
    std::vector<QString> names;
    for (const auto& [name, palette] : highContrastPalettes()) names.push_back(QString::fromStdString(name));
    return names;
}

// The registered scheme names come first, followed by the high-contrast palette names.
std::vector<QString> lookNames() {
    std::vector<QString> names = highContrastNames();
    const QStringList schemes = ColorSchemes::names();
    names.insert(names.begin(), schemes.begin(), schemes.end());
    return names;
}

// A registered scheme wins over a palette of the same name. Otherwise a HighContrastScheme is
// built the first time a palette name is asked for and cached, so each later call returns the same
// pointer. An unknown name gives null, which the tests ASSERT against.
const ColorScheme* lookNamed(const QString& name) {
    static std::map<QString, std::unique_ptr<HighContrastScheme>> made;
    if (const ColorScheme* scheme = ColorSchemes::find(name)) return scheme;
    const auto palette = highContrastPalettes().find(name.toStdString());
    if (palette == highContrastPalettes().end()) return nullptr;
    // The first lookup inserts an empty pointer, which the next line fills.
    auto& scheme = made[name];
    if (!scheme) scheme = std::make_unique<HighContrastScheme>(palette->second);
    return scheme.get();
}

// Draws what stands behind one text and returns where the text goes.
using DrawGround = std::function<QRect(const ColorScheme&, QPainter&, const QFontMetrics&)>;

// One text to check: a label for the trace, the colour the scheme gives the text, and the drawing
// of what stands behind it.
struct TextCase {
    const char* what;
    std::function<QColor(const ColorScheme&)> text;
    DrawGround ground;
};

// A 70×23 tab at x 10, inside the 160-wide tab row the cases draw.
constexpr QRect kTab(10, 0, 70, 23);

// Where a line of text centred in `rect` puts its glyphs, a little narrower than any caption.
QRect centredLine(const QRect& rect, const QFontMetrics& fm) {
    // A 20-pixel-wide strip, one font line high, around the centre. For the tab's rect
    // (10,0,70,24), the centre is (44,11); with a 16-pixel font height this gives x 34–53 and y
    // 3–18.
    return QRect(rect.center().x() - 10, rect.center().y() - fm.height() / 2, 20, fm.height());
}

DrawGround tab(TabLook look) {
    // Draws the whole row first, so the tab sits on the row's own pixels just as it does in the
    // ribbon.
    return [look](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
        scheme.drawTabRow(p, QRect(0, 0, 160, kTab.height()));
        scheme.drawTab(p, kTab, QString(), look);
        return centredLine(kTab.adjusted(0, 0, 0, 1), fm);
    };
}

// Draws a group three rows high plus its caption strip, with the frame on both sides, and puts the
// caption strip inside the frame's bottom edge. For example, with rowHeight 22, captionStripHeight
// 17 and groupFrame 1, the frame is 85 high and the strip is (1, 67, 118, 17). The group area is
// drawn 4 pixels taller than the frame.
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
        // The button runs from y 3 to 6 pixels above the strip. With the strip at y 67 in the
        // example above, it is 61 high and ends at y 63.
        const QRect button(10, 3, 50, strip.top() - 6);
        scheme.drawButtonFace(p, button, look);
        // The whole face but its frame and inner edge: caption lines sit low, the check goes wider.
        return button.adjusted(3, 3, -3, -3) & frame;
    };
}

// One case per text the ribbon draws. Each button case asks for the text colour of the look its
// ground draws.
const TextCase kCases[] = {
    {"tab", [](const ColorScheme& s) { return s.tabTextColor(TabLook::Normal); }, tab(TabLook::Normal)},
    {"hot tab", [](const ColorScheme& s) { return s.tabTextColor(TabLook::Hot); }, tab(TabLook::Hot)},
    {"selected tab", [](const ColorScheme& s) { return s.tabTextColor(TabLook::Selected); }, tab(TabLook::Selected)},
    {"button", [](const ColorScheme& s) { return s.buttonTextColor(true, ButtonLook::Normal); },
     button(ButtonLook::Normal)},
    {"hot button", [](const ColorScheme& s) { return s.buttonTextColor(true, ButtonLook::Hot); },
     button(ButtonLook::Hot)},
    {"pressed button", [](const ColorScheme& s) { return s.buttonTextColor(true, ButtonLook::Pressed); },
     button(ButtonLook::Pressed)},
    {"checked button", [](const ColorScheme& s) { return s.buttonTextColor(true, ButtonLook::Down); },
     button(ButtonLook::Down)},
    {"hot checked button", [](const ColorScheme& s) { return s.buttonTextColor(true, ButtonLook::DownHot); },
     button(ButtonLook::DownHot)},
    {"group caption", [](const ColorScheme& s) { return s.colors().captionText; },
     [](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
         // The caption's area: 20 wide at the strip's centre, starting 2 below its top and ending
         // 1 above its bottom edge.
         QRect strip;
         drawGroupOfHeight(scheme, p, fm, &strip);
         return QRect(strip.center().x() - 10, strip.top() + 2, 20, strip.height() - 3);
     }},
    {"key tip", [](const ColorScheme& s) { return s.keyTipTextColor(); },
     [](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
         // The key tip is sized for a two-letter label plus the scheme's padding on both sides.
         // The text area is then inset by 2 pixels on each side.
         const RibbonMetrics m = scheme.measure(fm);
         const QRect tip(20, 20, fm.horizontalAdvance(QStringLiteral("GM")) + 2 * m.keyTipPaddingX, m.keyTipHeight);
         scheme.drawKeyTip(p, tip, QString());
         return tip.adjusted(2, 2, -2, -2);
     }},
    {"hint", [](const ColorScheme& s) { return s.hintTextColor(); },
     [](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
         // One line of text with 8 pixels to spare; the scheme's own margins give the text area.
         const QRect hint(0, 0, 150, fm.height() + 8);
         scheme.drawHint(p, hint, QString());
         return hint.marginsRemoved(scheme.hintMargins());
     }},
    {"status bar", [](const ColorScheme& s) { return s.statusBarTextColor(); },
     [](const ColorScheme& scheme, QPainter& p, const QFontMetrics&) {
         // A 23-pixel status bar. The text area leaves out 30 pixels on the right.
         const QRect bar(0, 0, 160, 23);
         scheme.drawStatusBar(p, bar);
         return bar.adjusted(4, 2, -30, -1);
     }},
};

// The parameter is a look name, resolved by lookNamed.
class SchemeText : public testing::TestWithParam<QString> {};

// For each case, draws the ground on a magenta canvas. Every pixel under the text's rectangle must
// then be painted, and must reach kMinTextContrast against the text colour. The worst pixel is
// kept for the message.
TEST_P(SchemeText, EveryTextKeepsTheMinimumContrast) {
    const ColorScheme* scheme = lookNamed(GetParam());
    ASSERT_TRUE(scheme);
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.what);
        QImage image(160, 120, QImage::Format_RGB32);
        // Magenta marks pixels no drawing reached, which the loop below rejects.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        // Metrics come from the painter's own font, so the measured rows and tips match what is
        // drawn.
        const QFontMetrics fm(painter.font());
        const QRect text = c.ground(*scheme, painter, fm);
        // The painter is ended before the pixels are read.
        painter.end();
        ASSERT_FALSE(text.isEmpty());
        const QColor ink = c.text(*scheme);
        // 21 is the highest ratio possible, so any measured pixel replaces it.
        double worst = 21;
        QColor worstGround;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x) {
                const QColor ground = image.pixelColor(x, y);
                ASSERT_NE(ground, QColor(Qt::magenta)) << "nothing drawn behind the text at " << x << "," << y;
                // The lowest ratio seen and its colour are kept, so a failure names the worst
                // ground pixel.
                if (const double ratio = contrastRatio(ink, ground); ratio < worst) {
                    worst = ratio;
                    worstGround = ground;
                }
            }
        EXPECT_GE(worst, kMinTextContrast) << ink.name().toStdString() << " on " << worstGround.name().toStdString();
    }
}

// The look names become the test names. gtest accepts only letters, digits and underscores in
// them, so every look name must be written that way.
INSTANTIATE_TEST_SUITE_P(Schemes, SchemeText, testing::ValuesIn(lookNames()),
                         [](const testing::TestParamInfo<QString>& param) { return param.param.toStdString(); });

// The keyboard's frame on every face it can sit on: the tab it has selected (hot where the minimised
// ribbon shows none selected), a button in each of its looks (the bare group behind a normal one),
// a collapsed group. It must be two pixels wide at least, and stand out from every pixel beside it
// or from its own edge, where one colour cannot stand out from every face.
struct FrameCase {
    // A label for the trace.
    const char* what;
    // Draws the ground and returns the framed item's rectangle.
    std::function<QRect(const ColorScheme&, QPainter&, const QFontMetrics&)> ground;
};

// Unlike button(), this returns the whole face, because the frame is drawn around the item and not
// around its text.
std::function<QRect(const ColorScheme&, QPainter&, const QFontMetrics&)> framedButton(ButtonLook look) {
    return [look](const ColorScheme& scheme, QPainter& p, const QFontMetrics& fm) {
        QRect strip;
        drawGroupOfHeight(scheme, p, fm, &strip);
        const QRect button(10, 3, 50, strip.top() - 6);
        scheme.drawButtonFace(p, button, look);
        return button;
    };
}

// Returns the tab's own rectangle, drawn on the tab row.
std::function<QRect(const ColorScheme&, QPainter&, const QFontMetrics&)> framedTab(TabLook look) {
    return [look](const ColorScheme& scheme, QPainter& p, const QFontMetrics&) {
        scheme.drawTabRow(p, QRect(0, 0, 160, kTab.height()));
        scheme.drawTab(p, kTab, QString(), look);
        return kTab;
    };
}

// Each face the frame can sit on, with the look it has there.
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
         // The collapsed group's button is the group frame inset by 3 pixels on each side. It is
         // drawn hot, and the frame goes around it.
         const QRect button = frame.adjusted(3, 3, -3, -3);
         scheme.drawCollapsedGroup(p, frame, button, ButtonLook::Hot);
         return button;
     }},
};

class SchemeFrame : public testing::TestWithParam<QString> {};

// Draws each ground three ways: alone, with the frame on top, and the frame alone on magenta. The
// last shows exactly which pixels the frame wrote, even where they match the ground.
TEST_P(SchemeFrame, KeyboardFrameIsTwoPixelsAndStandsOutFromAllBesideIt) {
    const ColorScheme* scheme = lookNamed(GetParam());
    ASSERT_TRUE(scheme);
    const QColor ink = scheme->keyboardFrameColor(), edge = scheme->keyboardFrameEdge();
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.what);
        QImage ground(160, 120, QImage::Format_RGB32);
        ground.fill(Qt::magenta);
        QPainter painter(&ground);
        const QRect item = c.ground(*scheme, painter, QFontMetrics(painter.font()));
        painter.end();
        // A copy of the ground, which then gets the frame drawn on it, so ground and framed can be
        // compared.
        QImage framed = ground;
        painter.begin(&framed);
        scheme->drawKeyboardFrame(painter, item);
        painter.end();
        // Where the frame draws, even in a colour its ground already has.
        QImage drawn(ground.size(), QImage::Format_RGB32);
        // Magenta again marks pixels the frame did not touch.
        drawn.fill(Qt::magenta);
        painter.begin(&drawn);
        scheme->drawKeyboardFrame(painter, item);
        painter.end();
        // Points outside the image count as not ink, so the neighbour scan below needs no bounds
        // check at the borders.
        const auto isInk = [&](int x, int y) { return drawn.rect().contains(x, y) && drawn.pixelColor(x, y) == ink; };
        // The frame may use only two colours: its ink and its edge.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                if (pixel == QColor(Qt::magenta) || pixel == ink) continue;
                ASSERT_EQ(pixel, edge) << "neither the frame's colour nor its edge at " << x << "," << y;
            }
        // Across the middle of each side, the frame is a solid band of its colour, two pixels or more.
        const QPoint centre = item.center();
        // Starts on the item's edge and steps inward until it meets ink or leaves the item. It
        // then counts the ink pixels that follow in a row along the same step.
        const auto band = [&](QPoint from, QPoint step) {
            QPoint at = from;
            while (item.contains(at) && !isInk(at.x(), at.y())) at += step;
            int width = 0;
            for (; isInk(at.x(), at.y()); at += step) ++width;
            return width;
        };
        // Each side is measured across its middle, starting from the item's own edge.
        EXPECT_GE(band(QPoint(item.left(), centre.y()), QPoint(1, 0)), 2) << "left";
        EXPECT_GE(band(QPoint(item.right(), centre.y()), QPoint(-1, 0)), 2) << "right";
        EXPECT_GE(band(QPoint(centre.x(), item.top()), QPoint(0, 1)), 2) << "top";
        EXPECT_GE(band(QPoint(centre.x(), item.bottom()), QPoint(0, -1)), 2) << "bottom";
        // Every pixel that touches the frame's colour, inside it or out (its own edge, where it has
        // one), against that colour.
        double worst = 21;
        QColor worstGround;
        // Every non-ink pixel that touches ink, including diagonally, is measured in the framed
        // image against the ink. That is the edge where the frame drew one, and the ground
        // elsewhere.
        for (int y = 0; y < framed.height(); ++y)
            for (int x = 0; x < framed.width(); ++x) {
                // Ink is judged by the drawn map, not by colour in the framed image. A ground
                // pixel that happens to match the ink is therefore measured, and it fails at a
                // ratio of 1.
                if (isInk(x, y)) continue;
                bool touches = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) touches = touches || isInk(x + dx, y + dy);
                if (!touches) continue;
                // The frame's edge where it drew one, otherwise the ground below.
                const QColor beside = framed.pixelColor(x, y);
                ASSERT_NE(beside, QColor(Qt::magenta)) << "nothing drawn beside the frame at " << x << "," << y;
                if (const double ratio = contrastRatio(ink, beside); ratio < worst) {
                    worst = ratio;
                    worstGround = beside;
                }
            }
        // The frame needs only kMinMarkContrast, not the text minimum.
        EXPECT_GE(worst, kMinMarkContrast)
            << ink.name().toStdString() << " beside " << worstGround.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeFrame, testing::ValuesIn(lookNames()),
                         [](const testing::TestParamInfo<QString>& param) { return param.param.toStdString(); });

// Only the Window and WindowText roles decide the result. Text up to 0x111111 on white counts as
// high contrast, and 0x121212 does not. A window of 0xF6F6F6 with black text counts, and 0xF5F5F5
// does not. The common desktop themes in the list must all be rejected.
TEST(HighContrastPalette, ExtremesOnlyNeverTheDesktopsOrdinaryThemes) {
    const struct {
        const char* what;
        QRgb window, text;
        bool highContrast;
    } cases[] = {
        {"KDE white on black", 0x000000, 0xFFFFFF, true},
        {"KDE black on white", 0xFFFFFF, 0x000000, true},
        {"yellow on black", 0x000000, 0xFFFF00, true},
        {"darkest text allowed", 0xFFFFFF, 0x111111, true},
        {"one step lighter", 0xFFFFFF, 0x121212, false},
        {"lightest window needed", 0xF6F6F6, 0x000000, true},
        {"one step darker", 0xF5F5F5, 0x000000, false},
        {"Qt's own", 0xEFEFEF, 0x000000, false},
        {"Breeze", 0xEFF0F1, 0x232629, false},
        {"Breeze Dark", 0x31363B, 0xEFF0F1, false},
        {"Adwaita", 0xF6F5F4, 0x2E3436, false},
    };
    for (const auto& c : cases) {
        // Starts from the default palette and sets only the two roles the check reads.
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(c.window));
        palette.setColor(QPalette::WindowText, QColor(c.text));
        EXPECT_EQ(isHighContrastPalette(palette), c.highContrast) << c.what;
    }
}

// In the high-contrast look every state differs from what lies beside it by more than hue: the
// face of a hot, pressed or checked button against the group, a hot or selected tab against the row.
class HighContrastStates : public testing::TestWithParam<QString> {};

// Compares one pixel of each state with a nearby pixel of what lies beside it, so a state must
// differ from its ground by contrast, not only by hue.
TEST_P(HighContrastStates, EachStateStandsApartFromItsGround) {
    const ColorScheme* scheme = lookNamed(GetParam());
    ASSERT_TRUE(scheme);
    // The contrast between two single pixels of the image.
    const auto measure = [](const QImage& image, QPoint state, QPoint ground) {
        return contrastRatio(image.pixelColor(state), image.pixelColor(ground));
    };
    // Only the non-normal looks, since a normal button shows the bare group.
    for (const ButtonLook look : {ButtonLook::Hot, ButtonLook::Pressed, ButtonLook::Down, ButtonLook::DownHot}) {
        SCOPED_TRACE(int(look));
        QImage image(160, 120, QImage::Format_RGB32);
        QPainter painter(&image);
        QRect strip;
        drawGroupOfHeight(*scheme, painter, QFontMetrics(painter.font()), &strip);
        // The same button place the other cases use. A point 2 pixels left of it, at x 8, falls on
        // the group area.
        const QRect button(10, 3, 50, strip.top() - 6);
        scheme->drawButtonFace(painter, button, look);
        painter.end();
        // The face's outermost pixel, where it meets the group.
        EXPECT_GE(
            measure(image, QPoint(button.left(), button.center().y()), QPoint(button.left() - 2, button.center().y())),
            kMinMarkContrast);
    }
    // The tab is sampled 2 pixels inside its left edge and compared with the row 2 pixels outside
    // it.
    for (const TabLook look : {TabLook::Hot, TabLook::Selected}) {
        SCOPED_TRACE(int(look));
        // One pixel taller than the tab row, leaving a spare line below it.
        QImage image(160, kTab.height() + 1, QImage::Format_RGB32);
        QPainter painter(&image);
        scheme->drawTabRow(painter, QRect(0, 0, 160, kTab.height()));
        scheme->drawTab(painter, kTab, QString(), look);
        painter.end();
        EXPECT_GE(
            measure(image, QPoint(kTab.left() + 2, kTab.center().y()), QPoint(kTab.left() - 2, kTab.center().y())),
            kMinMarkContrast);
    }
}

// Runs only over the high-contrast palettes, not over the registered schemes.
INSTANTIATE_TEST_SUITE_P(Palettes, HighContrastStates, testing::ValuesIn(highContrastNames()),
                         [](const testing::TestParamInfo<QString>& param) { return param.param.toStdString(); });

}  // namespace
