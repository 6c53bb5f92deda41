// The layout pass, read without painting: which groups and buttons show where.

#include "ribbon_test_form.h"

#include "ribbon/look/color_scheme.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using namespace ribbon;
using namespace ribbon_test;

namespace {

class Geometry : public testing::Test {
protected:
    // Each test gets a freshly loaded ribbon, so one test's hidden bars or buttons never reach
    // another.
    void SetUp() override { t = loadTestRibbon(); }

    const RibbonLayout& shownLayout() const { return t->ribbon->shownLayout(); }
    const GroupBox& group(const char* caption) const { return groupNamed(shownLayout(), QLatin1String(caption)); }

    // Every shown group starts where the one before it ends, plus the scheme's spacing.
    void expectClosedUp() const {
        // The expected gap comes from the scheme's metrics, measured with the ribbon's font.
        const int spacing = t->ribbon->scheme().measure(QFontMetrics(t->ribbon->ribbonFont())).groupSpacing;
        // Starts at 1 and compares each group with its left neighbour. With a neighbour whose
        // right edge is 99 and a spacing of 4, the next group must start at 104.
        for (qsizetype i = 1; i < shownLayout().groups.size(); ++i)
            EXPECT_EQ(shownLayout().groups[i].rect.left(), shownLayout().groups[i - 1].rect.right() + 1 + spacing)
                << shownLayout().groups[i].captionText.toStdString();
    }

    std::unique_ptr<TestRibbon> t;
};

TEST_F(Geometry, GeneralShowsItsFourGroupsInOrder) {
    EXPECT_EQ(groupCaptions(shownLayout()), (QStringList{"View", "Design", "MSI", "Run"}));
    EXPECT_EQ(buttonCaptions(group("View")), (QStringList{"Design", "MSI"}));
    EXPECT_EQ(buttonCaptions(group("Design")), (QStringList{"Product Details", "Deploy"}));
    EXPECT_EQ(buttonCaptions(group("MSI")), (QStringList{"Options", "Find"}));
    EXPECT_EQ(buttonCaptions(group("Run")), (QStringList{"Run", "Debug", "Reset"}));
    expectClosedUp();
}

TEST_F(Geometry, HidingABarClosesUpAndShowingItPutsItBackInPlace) {
    const struct {
        const char* bar;
        // The captions expected while that row's bar is hidden.
        QStringList hidden;
    } table[] = {
        {"MSI", {"View", "Design", "Run"}},
        {"Design", {"View", "MSI", "Run"}},
        {"View", {"Design", "MSI", "Run"}},
        {"Run", {"View", "Design", "MSI"}},
    };
    // Taken before any hiding, so the final check shows that View returns to the same place once
    // every bar is shown again.
    const QRect viewBefore = group("View").rect;
    for (const auto& row : table) {
        TdxBar* bar = t->bar(QLatin1String(row.bar));
        bar->SetVisible(false);
        EXPECT_EQ(groupCaptions(shownLayout()), row.hidden) << row.bar;
        expectClosedUp();
        // Each bar is shown again within its own row, so every row starts from all four groups.
        bar->SetVisible(true);
        EXPECT_EQ(groupCaptions(shownLayout()), (QStringList{"View", "Design", "MSI", "Run"})) << row.bar;
    }
    EXPECT_EQ(group("View").rect, viewBefore);
}

TEST_F(Geometry, HidingButtonsNarrowsTheirGroupAndRestoresTheirOrder) {
    const int runWidth = group("Run").rect.width();
    TdxBarLargeButton* debug = t->button(QStringLiteral("Debug"));
    TdxBarLargeButton* reset = t->button(QStringLiteral("Reset"));
    debug->SetVisible(TdxBarItemVisible::ivNever);
    reset->SetVisible(TdxBarItemVisible::ivNever);
    EXPECT_EQ(buttonCaptions(group("Run")), QStringList{"Run"});
    EXPECT_LT(group("Run").rect.width(), runWidth);

    // Shown in the reverse of the hiding order, yet the buttons must come back in their own order
    // at the same group width.
    reset->SetVisible(TdxBarItemVisible::ivAlways);
    debug->SetVisible(TdxBarItemVisible::ivAlways);
    EXPECT_EQ(buttonCaptions(group("Run")), (QStringList{"Run", "Debug", "Reset"}));
    EXPECT_EQ(group("Run").rect.width(), runWidth);
}

TEST_F(Geometry, AGroupWithoutVisibleButtonsKeepsItsCaptionAndPlace) {
    t->button(QStringLiteral("Options"))->SetVisible(TdxBarItemVisible::ivNever);
    t->button(QStringLiteral("Find"))->SetVisible(TdxBarItemVisible::ivNever);
    EXPECT_EQ(groupCaptions(shownLayout()), (QStringList{"View", "Design", "MSI", "Run"}));
    EXPECT_TRUE(group("MSI").buttons.isEmpty());
    const QFontMetrics fm(t->ribbon->ribbonFont());
    // An empty group keeps a caption at least as wide as its text.
    EXPECT_GE(group("MSI").caption.width(), fm.horizontalAdvance(QStringLiteral("MSI")));
    expectClosedUp();
}

TEST_F(Geometry, SeparatorBeforeFindOnlyWhileItIsNotFirst) {
    // The pointer is used only before any visibility change. Later reads call group() again.
    const GroupBox* msi = &group("MSI");
    ASSERT_EQ(msi->separators.size(), 1);
    // The one separator lies strictly between Options and Find.
    EXPECT_GT(msi->separators[0].left(), msi->buttons[0].rect.right());
    EXPECT_LT(msi->separators[0].right(), msi->buttons[1].rect.left());

    TdxBarLargeButton* options = t->button(QStringLiteral("Options"));
    options->SetVisible(TdxBarItemVisible::ivNever);
    // With Options hidden, Find comes first, and no separator is shown before it.
    EXPECT_TRUE(group("MSI").separators.isEmpty());
    options->SetVisible(TdxBarItemVisible::ivAlways);
    EXPECT_EQ(group("MSI").separators.size(), 1);
}

TEST_F(Geometry, LargeButtonsPutTheirPictureAboveTheCaption) {
    for (const GroupBox& group : shownLayout().groups) {
        for (const ButtonBox& box : group.buttons) {
            const std::string name = box.button->Caption().toStdString();
            EXPECT_TRUE(group.content.contains(box.rect)) << name;
            EXPECT_LE(box.caption.bottom(), box.rect.bottom()) << name;
            EXPECT_LE(box.lines.size(), 2) << name;
            // A negative LargeImageIndex means the button has no picture, so its picture rectangle
            // must be empty.
            if (box.button->LargeImageIndex() < 0) {
                EXPECT_TRUE(box.picture.isEmpty()) << name;
                continue;
            }
            EXPECT_EQ(box.picture.size(), QSize(32, 32)) << name;
            EXPECT_LT(box.picture.bottom(), box.caption.top()) << name;
            EXPECT_TRUE(box.rect.contains(box.picture)) << name;
        }
    }
    // A button without a picture is sized as if it had a 20 x 20 one: "Debug" is wider than that,
    // "I" is not, so the picture's place sizes its button.
    const QFontMetrics fm(t->ribbon->ribbonFont());
    // The part of the button's width that is neither picture nor text. If Run's button is 48
    // pixels wide and its text is narrower than 32, the padding is 16.
    const int padding =
        group("Run").buttons[0].rect.width() - std::max(32, fm.horizontalAdvance(QStringLiteral("Run")));
    // "I" must be narrower than 20 pixels, so the second caption tests the 20-pixel floor rather
    // than the text width.
    ASSERT_LT(fm.horizontalAdvance(QStringLiteral("I")), 20);
    TdxBarLargeButton* debug = t->button("Debug");
    for (const QString& caption : {QStringLiteral("Debug"), QStringLiteral("I")}) {
        debug->SetCaption(caption);
        // The caption change must leave Debug second in the Run group.
        ASSERT_EQ(group("Run").buttons[1].button, debug);
        EXPECT_EQ(group("Run").buttons[1].rect.width(), std::max(20, fm.horizontalAdvance(caption)) + padding)
            << caption.toStdString();
    }
}

TEST_F(Geometry, BothTabsFitTheWindowWidthAndCaptionsStayReadable) {
    const QFontMetrics fm(t->ribbon->ribbonFont());
    for (const char* tab : {"Project", "General"}) {
        t->ribbon->setActiveTab(t->tab(QLatin1String(tab)));
        const QStringList expected = QLatin1String(tab) == QLatin1String("Project")
                                         ? QStringList{"New", "Manage"}
                                         : QStringList{"View", "Design", "MSI", "Run"};
        EXPECT_EQ(groupCaptions(shownLayout()), expected);
        // x = 1021 is the last column of a 1022-pixel-wide window.
        EXPECT_LE(shownLayout().groups.back().rect.right(), 1021) << tab;
        for (const GroupBox& group : shownLayout().groups)
            for (const ButtonBox& box : group.buttons)
                for (const QString& line : box.lines)
                    EXPECT_LE(fm.horizontalAdvance(line), box.caption.width()) << line.toStdString();
    }
}

TEST_F(Geometry, HitTestingFindsTabsAndButtons) {
    for (const GroupBox& group : shownLayout().groups)
        for (const ButtonBox& box : group.buttons) {
            ASSERT_NE(shownLayout().buttonAt(box.rect.center()), nullptr);
            EXPECT_EQ(shownLayout().buttonAt(box.rect.center())->button, box.button);
        }
    for (const TabBox& tab : shownLayout().tabs) EXPECT_EQ(shownLayout().tabAt(tab.rect.center())->tab, tab.tab);
    // Two pixels right of the last group and 10 down lies outside every button.
    EXPECT_EQ(shownLayout().buttonAt(shownLayout().groups.back().rect.topRight() + QPoint(2, 10)), nullptr);
}

TEST(Height, IsCalibratedToTheTextHeight) {
    const ColorScheme& scheme = ColorSchemes::first();
    int previous = 0;
    bool calibrated = false;
    for (int pixels = 8; pixels <= 24; ++pixels) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        const QFontMetrics fm(font);
        const RibbonMetrics m = scheme.measure(fm);
        // The calibration point: a font 13 pixels high gives a ribbon 116 pixels high. If no size
        // between 8 and 24 measures 13, the check at the end fails.
        if (fm.height() == 13) {
            EXPECT_EQ(m.ribbonHeight(), 116);
            calibrated = true;
        }
        // A larger font never makes the ribbon shorter.
        EXPECT_GE(m.ribbonHeight(), previous) << pixels;
        previous = m.ribbonHeight();
        // Picture and two caption lines always fit in the button.
        EXPECT_GE(3 * m.rowHeight - 2 * m.buttonInsetY, m.pictureTop + 32 + m.captionGap + 2 * fm.height()) << pixels;
    }
    EXPECT_TRUE(calibrated) << "no size of the font measured 13 pixels high, so the calibration went unchecked";
}

TEST(Height, TheRibbonTakesItsHeightFromTheManagersFont) {
    const auto t = loadTestRibbon();
    // Without this, the stored font edited below would not be the font in use.
    t->manager->SetUseSystemFont(false);
    int previous = 0;
    bool calibrated = false;
    for (int pixels : {9, 10, 11, 12, 14, 20}) {
        t->manager->storedFont().name = QStringLiteral("DejaVu Sans");
        t->manager->storedFont().height = -pixels;
        // The font is edited in place and then announced, before the ribbon's height is read.
        t->manager->storedFontChanged();
        if (QFontMetrics(t->manager->Font()).height() == 13) {
            EXPECT_EQ(t->ribbon->height(), 116);
            calibrated = true;
        }
        // Each listed size must make the ribbon strictly taller, and the widget's height must
        // equal its layout's height.
        EXPECT_GT(t->ribbon->height(), previous) << pixels;
        EXPECT_EQ(t->ribbon->height(), t->ribbon->shownLayout().height);
        previous = t->ribbon->height();
    }
    EXPECT_TRUE(calibrated) << "no size of the font measured 13 pixels high, so the calibration went unchecked";
}

}  // namespace
