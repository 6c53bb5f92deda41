// The model: names resolved after load, the radio pair, visibility and the update brackets.

#include "ribbon_test_form.h"

#include "../support/reported_errors.h"
#include "forms/exception.h"
#include "forms/layout_error.h"
#include "ribbon/hint_window.h"
#include "ribbon/look/color_scheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

using namespace ribbon;
using namespace ribbon_test;

namespace {

// One way of renaming a name in the layout, with the groups and view buttons expected to be shown
// afterwards.
struct BindingCase {
    const char* name;
    const char* from;  // text of the layout replaced...
    const char* to;  // ...by this
    QStringList generalGroups;
    QStringList viewButtons;
    int unresolvedPosition;  // in General's Groups, or -1
};

// Each case loads its own ribbon inside the test.
class Binding : public testing::TestWithParam<BindingCase> {};

// Group names must match exactly, while link names match in any case.
TEST_P(Binding, ResolvesGroupsExactlyAndLinksInAnyCase) {
    const BindingCase& c = GetParam();
    // A case with no from text loads the layout unchanged; otherwise only the first occurrence is
    // replaced.
    const auto t = loadTestRibbon(*c.from ? replacedOnce(mainWindowLayout(), QLatin1String(c.from), QLatin1String(c.to))
                                          : mainWindowLayout());
    // The shown layout leaves an unresolved group out, so its caption is missing here.
    EXPECT_EQ(groupCaptions(t->ribbon->shownLayout()), c.generalGroups);
    EXPECT_EQ(buttonCaptions(groupNamed(t->ribbon->shownLayout(), QStringLiteral("View"))), c.viewButtons);

    const TdxRibbonTab* general = t->tab(QStringLiteral("General"));
    ASSERT_EQ(general->Groups()->Count(), 4);  // an unresolved group keeps its place in the list
    // Only the unresolved position has no toolbar; every other group must have one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(general->group(i)->ToolBar() == nullptr, i == c.unresolvedPosition) << "group " << i;
    if (c.unresolvedPosition >= 0) {  // the name stays as written
        // ToolbarName is wrapped in quotes to compare with the to text, for example 'NoSuchBar'.
        EXPECT_EQ(QLatin1Char('\'') + general->group(c.unresolvedPosition)->ToolbarName() + QLatin1Char('\''),
                  QLatin1String(c.to));
    }
}

// General's groups in the order they are shown when every name resolves.
const QStringList kAllGroups{"View", "Design", "MSI", "Run"};
const QStringList kViewPair{"Design", "MSI"};

// Traced: writing Design's bar name in upper case leaves position 1 unresolved and drops Design
// from the shown groups, while upper-casing a button link still finds the button, so the view
// keeps both buttons.
INSTANTIATE_TEST_SUITE_P(
    Names, Binding,
    testing::Values(
        BindingCase{"AsWritten", "", "", kAllGroups, kViewPair, -1},
        BindingCase{
            "GroupInOtherCase", "'dxBarManager1Bar4'", "'DXBARMANAGER1BAR4'", {"View", "MSI", "Run"}, kViewPair, 1},
        BindingCase{"GroupUnknown", "'dxBarManager1Bar5'", "'NoSuchBar'", {"View", "Design", "Run"}, kViewPair, 2},
        BindingCase{"LinkInOtherCase", "'dxBarLargeButton4'", "'DXBARLARGEBUTTON4'", kAllGroups, kViewPair, -1}),
    [](const testing::TestParamInfo<BindingCase>& p) { return p.param.name; });

TEST(BindingErrors, UnknownLinkNameIsALayoutErrorAtTheName) {
    const QString text = mainWindowLayout();
    const QString link = QStringLiteral("'dxBarLargeButton12'");
    // The expected line is one more than the number of newlines before the link; if the link
    // starts on the third line, two newlines come before it, giving 3.
    const int line = int(text.left(text.indexOf(link)).count(QLatin1Char('\n'))) + 1;
    try {
        // The name is replaced only once, so only that link points at nothing.
        loadTestRibbon(replacedOnce(text, link, QStringLiteral("'dxBarLargeButton99'")));
        // Reached only if loading did not throw.
        FAIL() << "a link to no item was accepted";
    } catch (const forms::LayoutError& e) {
        // The error points at the line where the unknown name is written.
        EXPECT_EQ(e.pos().line, line);
        EXPECT_TRUE(e.problem().contains(QLatin1String("dxBarLargeButton99"))) << e.what();
    }
}

TEST(BindingErrors, BarsAndButtonsLiveOnlyInsideTheManager) {
    // Move the first button out of the manager onto the form.
    const QString button = QStringLiteral(
        "    object dxBarLargeButton1: TdxBarLargeButton\n"
        "      Caption = 'Quick Start'\n"
        "      Category = 0\n"
        "      Hint = 'Quick Start'\n"
        "      Visible = ivAlways\n"
        "    end\n");
    // The button's block is removed from the manager, and an empty object of the same class is
    // placed at the form's level, just before cxImageList1.
    const QString text =
        replacedOnce(replacedOnce(mainWindowLayout(), button, {}), QStringLiteral("  object cxImageList1"),
                     QStringLiteral("  object dxBarLargeButton1: TdxBarLargeButton\n  end\n  object cxImageList1"));
    EXPECT_THROW(loadTestRibbon(text), forms::LayoutError);
}

// Project has two groups, so 0 and 1 are the only valid positions.
TEST(Groups, PositionOutsideTheListThrows) {
    const auto t = loadTestRibbon();
    const TdxRibbonTab* project = t->tab(QStringLiteral("Project"));
    EXPECT_NO_THROW(project->group(1));
    // Positions one past each end must throw rather than return anything.
    for (int bad : {-1, 2}) EXPECT_THROW(project->Groups()->item(bad), forms::Exception) << bad;
}

// --- the radio pair ---------------------------------------------------------

struct RadioCase {
    // Also the case's test name.
    const char* name;
    const char* click;  // caption of the button clicked
    bool msiDown;  // before the click (Design is down otherwise)
    // Set on Design before the click.
    bool allowAllUp;
    // Applied to the clicked button only.
    bool enabled;
    // Down states of Design and MSI expected after the click.
    bool designAfter, msiAfter;
    QStringList clicks;  // what OnClick saw
};

// Each case loads a fresh ribbon.
class Radio : public testing::TestWithParam<RadioCase> {};

// Setup order: MSI is pressed first, the ASSERT checks that exactly one of the pair is down, and
// then AllowAllUp and Enabled are set before the single click.
TEST_P(Radio, ClickFollowsTheRules) {
    const RadioCase& c = GetParam();
    const auto t = loadTestRibbon();
    TdxBarLargeButton* design = t->button(QStringLiteral("Design"));
    TdxBarLargeButton* msi = t->button(QStringLiteral("MSI"));
    if (c.msiDown) msi->SetDown(true);
    ASSERT_EQ(design->Down(), !c.msiDown);
    design->SetAllowAllUp(c.allowAllUp);
    TdxBarLargeButton* clicked = t->button(QLatin1String(c.click));
    clicked->SetEnabled(c.enabled);
    // The manager's notification is counted apart from the fixture's record, which keeps only the
    // view pair's clicks.
    QSignalSpy notified(t->manager, &TdxBarManager::itemClicked);

    clicked->click();

    EXPECT_EQ(design->Down(), c.designAfter);
    EXPECT_EQ(msi->Down(), c.msiAfter);
    EXPECT_EQ(t->clicks, c.clicks);
    // A click on an enabled button notifies once, even when the pair does not change or the button
    // is not part of the pair.
    EXPECT_EQ(notified.count(), c.enabled ? 1 : 0);
}

// Traced: the plain Run button leaves Design down and MSI up and records nothing, yet its enabled
// click is still counted once by the spy; a disabled MSI changes nothing and is not counted.
INSTANTIATE_TEST_SUITE_P(
    Pair, Radio,
    testing::Values(
        RadioCase{"ReleasedOnePressesAndReleasesTheOther",
                  "MSI",
                  false,
                  false,
                  true,
                  false,
                  true,
                  {"dxBarLargeButton4 design=0 msi=1"}},
        RadioCase{"ReleasedDesignToo", "Design", true, false, true, true, false, {"dxBarLargeButton6 design=1 msi=0"}},
        RadioCase{"DownOneStaysDownAndStillNotifies",
                  "Design",
                  false,
                  false,
                  true,
                  true,
                  false,
                  {"dxBarLargeButton6 design=1 msi=0"}},
        RadioCase{
            "AllowAllUpLetsItGo", "Design", false, true, true, false, false, {"dxBarLargeButton6 design=0 msi=0"}},
        RadioCase{"DisabledDoesNothing", "MSI", false, false, false, true, false, {}},
        RadioCase{"PlainButtonLeavesThePairAlone", "Run", false, false, true, true, false, {}}),
    [](const testing::TestParamInfo<RadioCase>& p) { return p.param.name; });

// Run is clicked and then told to be down, and neither leaves it down.
TEST(RadioRules, PlainButtonNeverStaysDown) {
    const auto t = loadTestRibbon();
    TdxBarLargeButton* run = t->button(QStringLiteral("Run"));
    run->click();
    run->SetDown(true);
    EXPECT_FALSE(run->Down());
}

// Inside the loading bracket, Down is stored as given, so both buttons of the pair end up down.
TEST(RadioRules, WhileLoadingDownIsStoredWithoutReleasingTheOther) {
    const auto t = loadTestRibbon();
    TdxBarLargeButton* design = t->button(QStringLiteral("Design"));
    TdxBarLargeButton* msi = t->button(QStringLiteral("MSI"));
    msi->beginLoading();
    msi->SetDown(true);
    msi->loaded();
    EXPECT_TRUE(design->Down());
    EXPECT_TRUE(msi->Down());
}

// Stored layout lines for Run, the Down expected after load, a style set afterwards, and the Down
// expected after that.
struct StyleCase {
    const char* name;
    const char* stored;  // added to the Run button's layout
    bool downLoaded;
    TdxBarButtonStyle restyle;  // then set while running
    bool downAfter;
};

// Each case loads its own layout.
class StoredDown : public testing::TestWithParam<StyleCase> {};

// Down is stored without its effects, so only the style decides what the loaded button shows.
TEST_P(StoredDown, OnlyACheckedButtonIsDown) {
    const StyleCase& c = GetParam();
    // The lines end Run's block, so the stored lines are placed right after them inside it.
    const QString run = QStringLiteral("Hint = 'Run'\n      Visible = ivAlways\n");
    const auto t = loadTestRibbon(replacedOnce(mainWindowLayout(), run, run + QString::fromUtf8(c.stored)));
    TdxBarLargeButton* button = t->button(QStringLiteral("Run"));
    EXPECT_EQ(button->Down(), c.downLoaded);
    button->SetButtonStyle(c.restyle);
    EXPECT_EQ(button->Down(), c.downAfter);
    // Going to the default style and back to checked must clear Down.
    button->SetButtonStyle(TdxBarButtonStyle::bsDefault);
    button->SetButtonStyle(TdxBarButtonStyle::bsChecked);
    EXPECT_FALSE(button->Down()) << "a Down outlived a style change";
}

// The order of Down and ButtonStyle in the stored text does not change the result: both orders
// load a checked button down, while a Down stored on a plain button is dropped.
INSTANTIATE_TEST_SUITE_P(
    Styles, StoredDown,
    testing::Values(StyleCase{"DownBeforeStyle", "      Down = True\n      ButtonStyle = bsChecked\n", true,
                              TdxBarButtonStyle::bsChecked, true},
                    StyleCase{"PlainButtonStoredDown", "      Down = True\n", false, TdxBarButtonStyle::bsChecked,
                              false},
                    StyleCase{"CheckedDownMadePlain", "      ButtonStyle = bsChecked\n      Down = True\n", true,
                              TdxBarButtonStyle::bsDefault, false}),
    [](const testing::TestParamInfo<StyleCase>& p) { return p.param.name; });

TEST(RadioRules, AnExceptionFromOnClickIsReportedNotThrown) {
    const auto t = loadTestRibbon();
    TdxBarLargeButton* msi = t->button(QStringLiteral("MSI"));
    // A click handler that always throws.
    msi->SetOnClick([](QObject*) { throw forms::Exception(QStringLiteral("view switch failed")); });
    // Earlier reports are cleared so that exactly one new entry can be counted.
    reportedErrors().clear();
    EXPECT_NO_THROW(msi->click());
    ASSERT_EQ(reportedErrors().size(), 1);
    // The report ends with the exception's message; whatever comes before it is not checked.
    EXPECT_TRUE(reportedErrors().front().endsWith(QLatin1String("view switch failed")))
        << reportedErrors().front().toStdString();
    // The pair still changed even though the handler threw.
    EXPECT_TRUE(msi->Down());
}

// --- stored values ------------------------------------------------------------

TEST(StoredValues, SyncImageIndexFollowsTheStoredOrder) {
    // A value of -1 in the table means no image index is set.
    const auto t = loadTestRibbon();
    const struct {
        const char* caption;
        int large, small;
        bool sync;
    } table[] = {
        {"Project Setup", 3, -1, false},  // LargeImageIndex, then SyncImageIndex = False, then ImageIndex
        {"MSI", 0, 0, true},
        {"Deploy", -1, -1, true},
    };
    for (const auto& row : table) {
        const TdxBarLargeButton* button = t->button(QLatin1String(row.caption));
        EXPECT_EQ(button->LargeImageIndex(), row.large) << row.caption;
        EXPECT_EQ(button->ImageIndex(), row.small) << row.caption;
        EXPECT_EQ(button->SyncImageIndex(), row.sync) << row.caption;
    }
}

TEST(StoredValues, ManagerSettings) {
    const auto t = loadTestRibbon();
    EXPECT_EQ(t->manager->categoryNames(), QStringList{"Default"});
    EXPECT_EQ(t->manager->categoryItemsVisibles(), QList<int>{2});
    EXPECT_EQ(t->manager->categoryVisibles(), QList<bool>{true});
    EXPECT_TRUE(t->manager->ShowHint());
    EXPECT_FALSE(t->manager->StoreInRegistry());
    EXPECT_FALSE(t->manager->StoreInIniFile());
    EXPECT_EQ(t->manager->Font(), QApplication::font("QMenu"));  // UseSystemFont replaced the stored one
    // Five large images are loaded into the manager's list.
    EXPECT_EQ(t->manager->LargeImages()->Count(), 5);
    EXPECT_EQ(t->ribbon->Align(), forms::TAlign::alTop);
    // The ribbon never takes the focus itself, which the key tests rely on.
    EXPECT_EQ(t->ribbon->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(t->ribbon->activeTab(), t->tab(QStringLiteral("General")));
}

// The ribbon loads before its bar manager and lays itself out when the manager and
// its bars have: with the manager's final font, whether that font changed or not, and
// even when no bar is left to ask for it.
TEST(StoredValues, TheRibbonIsLaidOutWhenItsManagerHasLoaded) {
    // Both runs must give the same groups, and the height must match the layout.
    for (const bool systemFont : {true, false}) {
        // Failures are labelled with the font being tested.
        SCOPED_TRACE(systemFont ? "system font" : "stored font");
        const QString text = mainWindowLayout();
        const auto t = loadTestRibbon(systemFont ? text
                                                 : replacedOnce(text, QStringLiteral("UseSystemFont = True"),
                                                                QStringLiteral("UseSystemFont = False")));
        EXPECT_EQ(groupCaptions(t->ribbon->shownLayout()), (QStringList{"View", "Design", "MSI", "Run"}));
        // The widget's height is the height its layout computed.
        EXPECT_EQ(t->ribbon->height(), t->ribbon->shownLayout().height);
    }
    // A manager with no bars and a ribbon with one tab and no groups still gives one tab and a
    // positive height.
    const auto bare = loadTestRibbon(QStringLiteral(R"(
object Form1: TForm1
  ClientHeight = 300
  ClientWidth = 600
  TextHeight = 13
  object tdxr: TdxRibbon
    Width = 600
    BarManager = dxBarManager1
    object tdxrTab1: TdxRibbonTab
      Caption = 'Project'
    end
  end
  object dxBarManager1: TdxBarManager
    UseSystemFont = False
  end
end
)"));
    ASSERT_EQ(bare->ribbon->shownLayout().tabs.size(), 1);
    EXPECT_GT(bare->ribbon->height(), 0);
}

TEST(ColorSchemeName, LooksUpWithoutCaseAndKeepsTheSchemeForAnUnknownName) {
    // The schemes are listed in this order.
    EXPECT_EQ(ColorSchemes::names(), (QStringList{"Blue", "Black", "Silver"}));
    const auto t = loadTestRibbon();
    QSignalSpy changed(t->ribbon, &TdxRibbon::colorSchemeChanged);
    const struct {
        const char* set;
        const char* expected;
    } table[] = {{"silver", "Silver"}, {"Nonexistent", "Silver"}, {"", "Silver"}, {"BLACK", "Black"}, {"Blue", "Blue"}};
    for (const auto& row : table) {
        t->ribbon->SetColorSchemeName(QLatin1String(row.set));
        EXPECT_EQ(t->ribbon->ColorSchemeName(), QLatin1String(row.expected)) << row.set;
        // The status bar uses the very same scheme object as the ribbon after each change.
        EXPECT_EQ(&t->statusBar->scheme(), &t->ribbon->scheme());
    }
    // Three signals, one each for the changes to Silver, Black and Blue; the names that changed
    // nothing send none.
    EXPECT_EQ(changed.count(), 3);
}

// The application's palette turning high-contrast and back, as a desktop's theme switch does while
// the program runs: the look follows, the scheme the layout names stays.
TEST(ColorSchemeName, AHighContrastPaletteIsFollowedAndTheNamedSchemeKept) {
    // Saved so that the palette can be restored at the end.
    const QPalette before = QApplication::palette();
    const auto t = loadTestRibbon();
    t->ribbon->SetColorSchemeName(QStringLiteral("Silver"));
    const ColorScheme* named = &t->ribbon->scheme();
    // The spy starts after Silver was named, so only the palette changes are counted.
    QSignalSpy changed(t->ribbon, &TdxRibbon::colorSchemeChanged);
    QPalette contrast = before;
    contrast.setColor(QPalette::Window, Qt::black);
    contrast.setColor(QPalette::WindowText, Qt::white);
    // Black window and white text make the palette high-contrast.
    QApplication::setPalette(contrast);
    const ColorScheme* look = &t->ribbon->scheme();
    EXPECT_NE(look, named);
    // The tab row takes the palette's window colour.
    EXPECT_EQ(look->colors().tabRow, QColor(Qt::black));
    EXPECT_EQ(&t->statusBar->scheme(), look);
    EXPECT_EQ(t->ribbon->ColorSchemeName(), QStringLiteral("Silver"));
    // The hint is drawn in the look shown, as every other part of the ribbon.
    t->ribbon->ShowHint(QStringLiteral("Run"), QRect(10, 10, 40, 60), 80);
    ASSERT_TRUE(t->ribbon->hintWindow());
    // The grabbed hint must equal, pixel for pixel, what the look's drawHint paints at the same
    // size and with the same font.
    const QImage hint = t->ribbon->hintWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage drawn(hint.size(), QImage::Format_RGB32);
    {
        QPainter painter(&drawn);
        painter.setFont(t->ribbon->hintWindow()->font());
        look->drawHint(painter, drawn.rect(), QStringLiteral("Run"));
    }
    EXPECT_EQ(hint, drawn);
    t->ribbon->hideHint();
    // Restoring the palette brings back the named Silver scheme itself.
    QApplication::setPalette(before);
    EXPECT_EQ(&t->ribbon->scheme(), named);
    // One signal for each palette change.
    EXPECT_EQ(changed.count(), 2);
}

// --- visibility and the update brackets ------------------------------------

TEST(Visibility, SettingTheSameValueDoesNothing) {
    const auto t = loadTestRibbon();
    TdxBarLargeButton* design = t->button(QStringLiteral("Design"));
    ASSERT_TRUE(design->Down());
    // Each setter is watched through what a real change of it sends: a layout for visibility,
    // a repaint of the one button (and the ribbon's word that it changed) for Down.
    QSignalSpy layouts(t->ribbon, &TdxRibbon::layoutRecalculated);
    QSignalSpy repaints(t->manager, &TdxBarManager::itemRepaintRequested);
    QSignalSpy changed(t->ribbon, &TdxRibbon::buttonChanged);
    // All three setters are given the value they already have, so none of them may send anything.
    t->bar(QStringLiteral("MSI"))->SetVisible(true);
    t->button(QStringLiteral("Debug"))->SetVisible(TdxBarItemVisible::ivAlways);
    design->SetDown(true);
    EXPECT_EQ(layouts.count(), 0);
    EXPECT_EQ(repaints.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    // A real change of Down repaints two buttons, MSI going down and Design coming up.
    t->button(QStringLiteral("MSI"))->SetDown(true);
    EXPECT_EQ(repaints.count(), 2) << "the watch must see a real change of Down";
    EXPECT_GE(changed.count(), 1);
}

TEST(Visibility, ItemInCustomizingIsNotShown) {
    const auto t = loadTestRibbon();
    // ivInCustomizing leaves Debug out of the shown Run group.
    t->button(QStringLiteral("Debug"))->SetVisible(TdxBarItemVisible::ivInCustomizing);
    EXPECT_EQ(buttonCaptions(groupNamed(t->ribbon->shownLayout(), QStringLiteral("Run"))),
              (QStringList{"Run", "Reset"}));
}

}  // namespace
