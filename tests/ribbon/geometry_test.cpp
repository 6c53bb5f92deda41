// The layout pass, read without painting: which groups and buttons show where.

#include "ribbon_test_form.h"

#include "ribbon/color_scheme.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using namespace ribbon;
using namespace ribbon_test;

namespace {

class Geometry : public testing::Test {
protected:
    void SetUp() override { t = LoadTestRibbon(); }

    const RibbonLayout& Layout() const { return t->ribbon->Layout(); }
    const GroupBox& Group(const char* caption) const { return GroupNamed(Layout(), QLatin1String(caption)); }

    // Every shown group starts where the one before it ends, plus the scheme's spacing.
    void ExpectClosedUp() const {
        const int spacing = t->ribbon->Scheme().Measure(QFontMetrics(t->ribbon->RibbonFont())).groupSpacing;
        for (qsizetype i = 1; i < Layout().groups.size(); ++i)
            EXPECT_EQ(Layout().groups[i].rect.left(), Layout().groups[i - 1].rect.right() + 1 + spacing)
                << Layout().groups[i].captionText.toStdString();
    }

    std::unique_ptr<TestRibbon> t;
};

TEST_F(Geometry, GeneralShowsItsFourGroupsInOrder) {
    EXPECT_EQ(GroupCaptions(Layout()), (QStringList{"View", "Design", "MSI", "Run"}));
    EXPECT_EQ(ButtonCaptions(Group("View")), (QStringList{"Design", "MSI"}));
    EXPECT_EQ(ButtonCaptions(Group("Design")), (QStringList{"Product Details", "Deploy"}));
    EXPECT_EQ(ButtonCaptions(Group("MSI")), (QStringList{"Options", "Find"}));
    EXPECT_EQ(ButtonCaptions(Group("Run")), (QStringList{"Run", "Debug", "Reset"}));
    ExpectClosedUp();
}

TEST_F(Geometry, HidingABarClosesUpAndShowingItPutsItBackInPlace) {
    const struct {
        const char* bar;
        QStringList hidden;
    } table[] = {
        {"MSI", {"View", "Design", "Run"}},
        {"Design", {"View", "MSI", "Run"}},
        {"View", {"Design", "MSI", "Run"}},
        {"Run", {"View", "Design", "MSI"}},
    };
    const QRect viewBefore = Group("View").rect;
    for (const auto& row : table) {
        TdxBar* bar = t->Bar(QLatin1String(row.bar));
        bar->SetVisible(false);
        EXPECT_EQ(GroupCaptions(Layout()), row.hidden) << row.bar;
        ExpectClosedUp();
        bar->SetVisible(true);
        EXPECT_EQ(GroupCaptions(Layout()), (QStringList{"View", "Design", "MSI", "Run"})) << row.bar;
    }
    EXPECT_EQ(Group("View").rect, viewBefore);
}

TEST_F(Geometry, HidingButtonsNarrowsTheirGroupAndRestoresTheirOrder) {
    const int runWidth = Group("Run").rect.width();
    TdxBarLargeButton* debug = t->Button(QStringLiteral("Debug"));
    TdxBarLargeButton* reset = t->Button(QStringLiteral("Reset"));
    debug->SetVisible(TdxBarItemVisible::ivNever);
    reset->SetVisible(TdxBarItemVisible::ivNever);
    EXPECT_EQ(ButtonCaptions(Group("Run")), QStringList{"Run"});
    EXPECT_LT(Group("Run").rect.width(), runWidth);

    reset->SetVisible(TdxBarItemVisible::ivAlways);
    debug->SetVisible(TdxBarItemVisible::ivAlways);
    EXPECT_EQ(ButtonCaptions(Group("Run")), (QStringList{"Run", "Debug", "Reset"}));
    EXPECT_EQ(Group("Run").rect.width(), runWidth);
}

TEST_F(Geometry, AGroupWithoutVisibleButtonsKeepsItsCaptionAndPlace) {
    t->Button(QStringLiteral("Options"))->SetVisible(TdxBarItemVisible::ivNever);
    t->Button(QStringLiteral("Find"))->SetVisible(TdxBarItemVisible::ivNever);
    EXPECT_EQ(GroupCaptions(Layout()), (QStringList{"View", "Design", "MSI", "Run"}));
    EXPECT_TRUE(Group("MSI").buttons.isEmpty());
    const QFontMetrics fm(t->ribbon->RibbonFont());
    EXPECT_GE(Group("MSI").caption.width(), fm.horizontalAdvance(QStringLiteral("MSI")));
    ExpectClosedUp();
}

TEST_F(Geometry, SeparatorBeforeFindOnlyWhileItIsNotFirst) {
    const GroupBox* msi = &Group("MSI");
    ASSERT_EQ(msi->separators.size(), 1);
    EXPECT_GT(msi->separators[0].left(), msi->buttons[0].rect.right());
    EXPECT_LT(msi->separators[0].right(), msi->buttons[1].rect.left());

    TdxBarLargeButton* options = t->Button(QStringLiteral("Options"));
    options->SetVisible(TdxBarItemVisible::ivNever);
    EXPECT_TRUE(Group("MSI").separators.isEmpty());
    options->SetVisible(TdxBarItemVisible::ivAlways);
    EXPECT_EQ(Group("MSI").separators.size(), 1);
}

TEST_F(Geometry, LargeButtonsPutTheirPictureAboveTheCaption) {
    for (const GroupBox& group : Layout().groups) {
        for (const ButtonBox& box : group.buttons) {
            const std::string name = box.button->Caption().toStdString();
            EXPECT_TRUE(group.content.contains(box.rect)) << name;
            EXPECT_LE(box.caption.bottom(), box.rect.bottom()) << name;
            EXPECT_LE(box.lines.size(), 2) << name;
            if (box.button->LargeImageIndex() < 0) {
                EXPECT_TRUE(box.picture.isEmpty()) << name;
                continue;
            }
            EXPECT_EQ(box.picture.size(), QSize(32, 32)) << name;
            EXPECT_LT(box.picture.bottom(), box.caption.top()) << name;
            EXPECT_TRUE(box.rect.contains(box.picture)) << name;
        }
    }
    // A button without a picture is sized as if it had a 20 x 20 one.
    const QFontMetrics fm(t->ribbon->RibbonFont());
    const ButtonBox& run = Group("Run").buttons[0];
    const ButtonBox& debug = Group("Run").buttons[1];
    EXPECT_EQ(debug.rect.width() - fm.horizontalAdvance(QStringLiteral("Debug")),
              run.rect.width() - std::max(32, fm.horizontalAdvance(QStringLiteral("Run"))));
}

TEST_F(Geometry, BothTabsFitTheWindowWidthAndCaptionsStayReadable) {
    const QFontMetrics fm(t->ribbon->RibbonFont());
    for (const char* tab : {"Project", "General"}) {
        t->ribbon->SetActiveTab(t->Tab(QLatin1String(tab)));
        const QStringList expected = QLatin1String(tab) == QLatin1String("Project")
                                         ? QStringList{"New", "Manage"}
                                         : QStringList{"View", "Design", "MSI", "Run"};
        EXPECT_EQ(GroupCaptions(Layout()), expected);
        EXPECT_LE(Layout().groups.back().rect.right(), 1021) << tab;
        for (const GroupBox& group : Layout().groups)
            for (const ButtonBox& box : group.buttons)
                for (const QString& line : box.lines)
                    EXPECT_LE(fm.horizontalAdvance(line), box.caption.width()) << line.toStdString();
    }
}

TEST_F(Geometry, HitTestingFindsTabsAndButtons) {
    for (const GroupBox& group : Layout().groups)
        for (const ButtonBox& box : group.buttons) {
            ASSERT_NE(Layout().ButtonAt(box.rect.center()), nullptr);
            EXPECT_EQ(Layout().ButtonAt(box.rect.center())->button, box.button);
        }
    for (const TabBox& tab : Layout().tabs) EXPECT_EQ(Layout().TabAt(tab.rect.center())->tab, tab.tab);
    EXPECT_EQ(Layout().ButtonAt(Layout().groups.back().rect.topRight() + QPoint(2, 10)), nullptr);
}

TEST(Height, IsCalibratedToTheTextHeight) {
    const ColorScheme& scheme = ColorSchemes::First();
    int previous = 0;
    bool calibrated = false;
    for (int pixels = 8; pixels <= 24; ++pixels) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        const QFontMetrics fm(font);
        const RibbonMetrics m = scheme.Measure(fm);
        if (fm.height() == 13) {
            EXPECT_EQ(m.RibbonHeight(), 116);
            calibrated = true;
        }
        EXPECT_GE(m.RibbonHeight(), previous) << pixels;
        previous = m.RibbonHeight();
        // Picture and two caption lines always fit in the button.
        EXPECT_GE(3 * m.rowHeight - 2 * m.buttonInsetY, m.pictureTop + 32 + m.captionGap + 2 * fm.height()) << pixels;
    }
    EXPECT_TRUE(calibrated) << "no size of the font measured 13 pixels high, so the calibration went unchecked";
}

TEST(Height, TheRibbonTakesItsHeightFromTheManagersFont) {
    const auto t = LoadTestRibbon();
    t->manager->SetUseSystemFont(false);
    int previous = 0;
    bool calibrated = false;
    for (int pixels : {9, 10, 11, 12, 14, 20}) {
        t->manager->StoredFont().name = QStringLiteral("DejaVu Sans");
        t->manager->StoredFont().height = -pixels;
        t->manager->StoredFontChanged();
        if (QFontMetrics(t->manager->Font()).height() == 13) {
            EXPECT_EQ(t->ribbon->height(), 116);
            calibrated = true;
        }
        EXPECT_GT(t->ribbon->height(), previous) << pixels;
        EXPECT_EQ(t->ribbon->height(), t->ribbon->Layout().height);
        previous = t->ribbon->height();
    }
    EXPECT_TRUE(calibrated) << "no size of the font measured 13 pixels high, so the calibration went unchecked";
}

}  // namespace
