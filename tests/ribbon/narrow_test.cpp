// Narrow ribbons: groups collapse from the right into drop-downs, then the
// group area scrolls, then only the tab row is left; wider, each step comes back.

#include "ribbon_test_form.h"

#include "ribbon/key_tips.h"
#include "ribbon/ribbon_surface.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <utility>

using namespace ribbon;
using namespace ribbon_test;

// PrintTo sits in Qt's namespace, where QString is declared, so googletest finds it by
// argument-dependent lookup and shows QString values as quoted text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Which groups are collapsed, whether arrows show, whether the group area is gone.
QString state(const RibbonLayout& l) {
    // A ribbon too small to show wins over everything else: no groups or arrows are reported then.
    if (l.tooSmall) return QStringLiteral("hidden");
    QStringList collapsed;
    for (const GroupBox& g : l.groups)
        if (g.collapsed) collapsed << g.captionText;
    // Collapsed captions are joined in layout order, so collapsed MSI and Run give "MSI+Run", and
    // none collapsed gives "full".
    QString state = collapsed.isEmpty() ? QStringLiteral("full") : collapsed.join(QLatin1Char('+'));
    // The suffix shows "<" for a left arrow and ">" for a right one, with "-" for a missing one;
    // only a right arrow gives " arrows ->", as in the large-font expectation.
    if (!l.scrollLeft.isEmpty() || !l.scrollRight.isEmpty())
        state +=
            QStringLiteral(" arrows %1%2").arg(l.scrollLeft.isEmpty() ? "-" : "<", l.scrollRight.isEmpty() ? "-" : ">");
    return state;
}

// The distinct states `ribbon` meets going from `widest` down to 200 pixels, then those met going back up.
std::pair<QStringList, QStringList> sweepStates(const TdxRibbon& ribbon, const std::function<void(int)>& resizeTo,
                                                int widest) {
    QStringList down, up;
    // A state is appended only when it differs from the last one recorded, so a run of widths in
    // one state counts once, but a state met again after another is recorded again.
    const auto record = [&ribbon](QStringList& states) {
        if (states.isEmpty() || states.back() != state(ribbon.shownLayout())) states << state(ribbon.shownLayout());
    };
    // Steps are 2 pixels wide, so from 1022 down to 200 that is 412 widths: (1022 - 200) / 2 + 1.
    for (int width = widest; width >= 200; width -= 2) {
        resizeTo(width);
        record(down);
    }
    // The way up starts again at 200, so its first entry is the narrowest state and, since 822 is
    // even, its last width is `widest` itself.
    for (int width = 200; width <= widest; width += 2) {
        resizeTo(width);
        record(up);
    }
    return {down, up};
}

// The list is taken by value, so the caller's expected steps stay in their order.
QStringList reversed(QStringList list) {
    std::reverse(list.begin(), list.end());
    return list;
}

class Narrow : public testing::Test {
protected:
    // The form must be shown and exposed before any resize, because the layout reacts to resizes
    // only once the widget shows.
    void SetUp() override {
        t = loadTestRibbon();
        t->form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t->form.get()));
    }
    // Any drop-down a test leaves open is closed here, before `t` and its form are destroyed.
    void TearDown() override { t->ribbon->closeDropDowns(); }

    // The main window's views, set as its handler sets them.
    void view(bool design) {
        // The design view shows Design, hides MSI and sets Debug and Reset to ivNever; the MSI
        // view does the reverse.
        t->bar("Design")->SetVisible(design);
        t->bar("MSI")->SetVisible(!design);
        for (const char* b : {"Debug", "Reset"})
            t->button(b)->SetVisible(design ? TdxBarItemVisible::ivNever : TdxBarItemVisible::ivAlways);
    }
    // A larger font, so that even every group collapsed does not fit above the hiding width.
    void largeFont() {
        // The system font is turned off first, and the font is named and sized before
        // storedFontChanged is called to apply it.
        t->manager->SetUseSystemFont(false);
        t->manager->storedFont().name = QStringLiteral("DejaVu Sans");
        t->manager->storedFont().height = -24;
        t->manager->storedFontChanged();
    }
    void resizeTo(int width) {
        // Only the width changes. processEvents lets the resize and the new layout run before the
        // check.
        t->form->resize(width, t->form->height());
        QCoreApplication::processEvents();
        // The ribbon spans the whole form, so a form width is the ribbon width that the states
        // depend on.
        ASSERT_EQ(t->ribbon->width(), width);
    }
    std::pair<QStringList, QStringList> sweep() {
        // 1022 is the widest width swept and the width at which every case expects "full".
        return sweepStates(
            *t->ribbon, [this](int width) { resizeTo(width); }, 1022);
    }

    // Built afresh for each test in SetUp.
    std::unique_ptr<TestRibbon> t;
};

struct SweepCase {
    const char* name;
    // 2 leaves the visibility as loaded, and view() is not called for it.
    int view;  // 0 design, 1 MSI, 2 all four groups (the layout's own state)
    bool largeFont;
    // The distinct states on the way down. The way up must meet them in exactly the reverse order.
    QStringList steps;
};

class Steps : public Narrow, public testing::WithParamInterface<SweepCase> {};

TEST_P(Steps, ShrinkFromTheRightAndComeBackInReverse) {
    const SweepCase& c = GetParam();
    if (c.view < 2) view(c.view == 0);
    if (c.largeFont) largeFont();
    // The up sweep already ends at 1022. The resize below checks that the ribbon settles back on
    // "full".
    const auto [down, up] = sweep();
    EXPECT_EQ(down, c.steps);
    EXPECT_EQ(up, reversed(c.steps));
    resizeTo(1022);
    EXPECT_EQ(state(t->ribbon->shownLayout()), "full");
}

// The name generator gives each case its own name, such as
// Views/Steps.ShrinkFromTheRightAndComeBackInReverse/MsiView. In AllFourGroupsLarge the arrows
// come only once all four groups are collapsed and still do not fit. At offset 0 only the right
// arrow shows.
INSTANTIATE_TEST_SUITE_P(
    Views, Steps,
    testing::Values(SweepCase{"AllFourGroups", 2, false, {"full", "Run", "MSI+Run", "Design+MSI+Run", "hidden"}},
                    SweepCase{"MsiView", 1, false, {"full", "Run", "hidden"}},
                    SweepCase{"DesignView", 0, false, {"full", "hidden"}},
                    SweepCase{"AllFourGroupsLarge",
                              2,
                              true,
                              {"full", "Run", "MSI+Run", "Design+MSI+Run", "View+Design+MSI+Run",
                               "View+Design+MSI+Run arrows ->", "hidden"}},
                    SweepCase{"MsiViewLarge", 1, true, {"full", "Run", "MSI+Run", "hidden"}},
                    // Its one-button Run group is no narrower collapsed, so it is passed over and stays whole.
                    SweepCase{"DesignViewLarge", 0, true, {"full", "Design", "View+Design", "hidden"}}),
    [](const testing::TestParamInfo<SweepCase>& p) { return std::string(p.param.name); });

// Two groups on one tab, built in code with the buttons asked for: which collapses when
// follows from their widths alone, not from the main window's captions.
class TwoGroups {
public:
    // Sets up one tab holding two groups, Left and Right, each of large buttons with the given
    // captions, on a ribbon tied to its own manager.
    TwoGroups(const QStringList& left, const QStringList& right) {
        ribbon_.SetBarManager(manager_);
        auto* tab = new TdxRibbonTab(&ribbon_);
        tab->SetCaption(QStringLiteral("Tab"));
        // Left is added before Right, so Right is the rightmost group, the one the collapse order
        // starts from.
        for (const auto& [caption, buttons] :
             {std::pair{QStringLiteral("Left"), left}, {QStringLiteral("Right"), right}}) {
            auto* bar = new TdxBar(manager_);
            bar->SetCaption(caption);
            for (const QString& text : buttons) {
                auto* button = new TdxBarLargeButton(manager_);
                button->SetCaption(text);
                bar->addLink(button);
            }
            tab->Groups()->add()->SetToolBar(bar);
        }
        // show() comes last, so the first layout the shown ribbon makes already has both groups.
        tab->SetActive(true);
        // A hidden widget hears of a resize only once it shows.
        ribbon_.show();
    }

    // Resizes the ribbon itself, with no form around it, from 900 down to 200 and back.
    std::pair<QStringList, QStringList> sweep() {
        return sweepStates(
            ribbon_, [this](int width) { ribbon_.resize(width, ribbon_.height()); }, 900);
    }

private:
    // owner_ is declared first, so it exists before manager_'s initializer parents the manager to
    // it. Members are destroyed in reverse order, so ribbon_ goes before owner_ deletes the
    // manager.
    QObject owner_;
    TdxBarManager* manager_ = new TdxBarManager(&owner_);
    TdxRibbon ribbon_{nullptr};
};

TEST(CollapseOrder, FromTheRightPassingOverAGroupNoNarrowerCollapsed) {
    // Eight buttons make a group wide enough that collapsing it saves room.
    const QStringList eight{"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"};
    const struct {
        const char* what;
        QStringList left, right;
        QStringList steps;
    } table[] = {
        {"alike", eight, eight, {"full", "Right", "Left+Right", "hidden"}},
        {"a narrower one on the right still first", eight, {"One", "Two"}, {"full", "Right", "Left+Right", "hidden"}},
        {"one on the right no narrower collapsed", eight, {"X"}, {"full", "Left", "hidden"}},
    };
    // Each row builds its own TwoGroups, so no layout state carries from one row to the next.
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        TwoGroups groups(row.left, row.right);
        const auto [down, up] = groups.sweep();
        // As text, so that a failure reads as the states.
        const auto text = [](const QStringList& states) { return states.join(" / ").toStdString(); };
        EXPECT_EQ(text(down), text(row.steps));
        EXPECT_EQ(text(up), text(reversed(row.steps)));
    }
}

TEST_F(Narrow, TooSmallAWindowHasNoRibbonAndCtrlF1LeavesItAlone) {
    // The full ribbon height is taken at the starting size, before any row resizes the form.
    const int full = t->ribbon->height();
    t->form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t->form.get()));
    const struct {
        QSize size;
        bool hidden;
    } table[] = {
        {{300, 300}, false}, {{299, 300}, true}, {{600, 250}, false}, {{600, 249}, true}, {{1022, 300}, false}};
    for (const auto& row : table) {
        t->form->resize(row.size);
        QCoreApplication::processEvents();
        const RibbonLayout& l = t->ribbon->shownLayout();
        EXPECT_EQ(l.tooSmall, row.hidden) << row.size.width() << "x" << row.size.height();
        // A hidden ribbon gives up all of its height.
        EXPECT_EQ(t->ribbon->height(), row.hidden ? 0 : full);
        EXPECT_EQ(l.groups.isEmpty(), row.hidden);
        // Two tabs show normally; hidden, the layout has none.
        EXPECT_EQ(l.tabs.size(), row.hidden ? 0 : 2) << "the tab row goes too";
        // The status bar keeps the bottom; the room the ribbon gave up goes to what is between.
        EXPECT_EQ(t->statusBar->geometry().bottom(), t->form->height() - 1);
        if (row.hidden) {
            // Neither the keys nor the shortcut act on a ribbon that is not there; each says so once.
            QSignalSpy hidden(t->ribbon->keyTips(), &KeyTipController::ribbonHidden);
            if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();  // the Menu key is the view's
            // Ctrl+F1, F10, Alt+G and Menu are four keys. Each must emit ribbonHidden once, which
            // gives the expected count of 4.
            QTest::keyClick(t->form.get(), Qt::Key_F1, Qt::ControlModifier);
            QTest::keyClick(t->form.get(), Qt::Key_F10);
            QTest::keyClick(t->form.get(), Qt::Key_G, Qt::AltModifier);
            QTest::keyClick(t->form.get(), Qt::Key_Menu);
            // Ctrl+F1 must not minimize a ribbon that is not shown, and F10 must not start key
            // tips.
            EXPECT_FALSE(t->ribbon->minimized());
            EXPECT_FALSE(t->ribbon->keyTips()->isActive());
            EXPECT_EQ(hidden.size(), 4);
        }
    }
}

TEST_F(Narrow, ScrollArrowsBringOneMoreGroupIntoViewEachAndStopAtTheEnds) {
    largeFont();
    int width = 1022;
    // Narrows one pixel at a time until the group area overflows. Since width is decremented after
    // each resize, it ends one below the first width with arrows: if arrows first come at 700,
    // width is 699 here.
    for (; width >= 300 && t->ribbon->shownLayout().maxScroll == 0; --width) resizeTo(width);
    ASSERT_GT(t->ribbon->shownLayout().maxScroll, 0) << "no width with arrows";
    // Going about ten pixels narrower gives room to scroll by more than one group, but never below
    // 300, where the ribbon would hide.
    resizeTo(std::max(300, width - 10));
    const RibbonLayout* l = &t->ribbon->shownLayout();
    // At offset 0 there is only a right arrow.
    EXPECT_TRUE(l->scrollLeft.isEmpty());
    ASSERT_FALSE(l->scrollRight.isEmpty());
    // Nothing under an arrow is hit.
    EXPECT_EQ(l->collapsedGroupAt(l->scrollRight.center()), nullptr);

    QStringList seen;
    // At most ten clicks. The layout is read again after each click, and each group whose
    // drop-down button comes into view is noted once.
    for (int step = 0; step < 10 && !l->scrollRight.isEmpty(); ++step) {
        QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, l->scrollRight.center());
        l = &t->ribbon->shownLayout();
        for (const GroupBox& g : l->groups)
            if (l->isVisible(g.dropDown) && !seen.contains(g.captionText)) seen << g.captionText;
    }
    // At the far end the offset is the largest allowed, a left arrow shows, the last group Run has
    // come into view, and its right edge lies inside the ribbon.
    EXPECT_EQ(l->scrollOffset, l->maxScroll);
    EXPECT_FALSE(l->scrollLeft.isEmpty());
    EXPECT_TRUE(seen.contains("Run"));
    EXPECT_LE(l->groups.back().rect.right(), t->ribbon->width() - 1);
    for (int step = 0; step < 10 && !l->scrollLeft.isEmpty(); ++step) {
        QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, l->scrollLeft.center());
        l = &t->ribbon->shownLayout();
    }
    EXPECT_EQ(l->scrollOffset, 0);
    // Back at offset 0, the first group sits at the same left edge it has unscrolled.
    EXPECT_EQ(l->groups.front().rect.left(), 4);
}

TEST_F(Narrow, TheKeyboardFrameScrollsWhatItFramesIntoView) {
    largeFont();
    int width = 1022;
    // As above, this stops one pixel below the first width with arrows, so the group area starts
    // unscrolled.
    for (; width >= 300 && t->ribbon->shownLayout().maxScroll == 0; --width) resizeTo(width);
    t->form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t->form.get()));
    // F10, Down and three Rights lead the keyboard frame to the fourth group, which must be Run.
    QTest::keyClick(t->form.get(), Qt::Key_F10);
    QTest::keyClick(t->form.get(), Qt::Key_Down);
    for (int i = 0; i < 3; ++i) QTest::keyClick(t->form.get(), Qt::Key_Right);
    const auto* bar = qobject_cast<const TdxBar*>(t->ribbon->keyTips()->framed());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Caption(), "Run");
    const GroupBox* run = t->ribbon->shownLayout().findGroup(bar);
    // Framing Run scrolls its drop-down button into view, so the offset is no longer 0.
    EXPECT_TRUE(t->ribbon->shownLayout().isVisible(run->dropDown));
    EXPECT_GT(t->ribbon->shownLayout().scrollOffset, 0);
    QTest::keyClick(t->form.get(), Qt::Key_F10);
}

TEST_F(Narrow, ADropDownShowsTheGroupsShownButtonsAndClicksThroughTheMousePath) {
    largeFont();
    // With Options at ivNever, the MSI drop-down must list Find alone.
    t->button("Options")->SetVisible(TdxBarItemVisible::ivNever);
    int width = 1022;
    // Narrows until two groups are collapsed, Run and MSI in the order of the sweep table.
    for (; width >= 300 && t->ribbon->shownLayout().collapsedCount < 2; --width) resizeTo(width);
    const GroupBox& msi = groupNamed(t->ribbon->shownLayout(), "MSI");
    ASSERT_TRUE(msi.collapsed);
    // The drop-down button of a collapsed group is not a button of the layout.
    EXPECT_EQ(t->ribbon->shownLayout().buttonAt(msi.dropDown.center()), nullptr);

    QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, msi.dropDown.center());
    RibbonSurface* popup = t->ribbon->dropDown();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->widget()->isVisible());
    EXPECT_EQ(popup->groupBar(), t->bar("MSI"));
    ASSERT_EQ(popup->shownLayout().groups.size(), 1);
    EXPECT_EQ(buttonCaptions(popup->shownLayout().groups[0]), QStringList{"Find"}) << "ivNever stays out";
    EXPECT_TRUE(popup->widget()->rect().contains(popup->shownLayout().groups[0].rect));
    // The popup opens one pixel below the bottom-left corner of the group, in global coordinates.
    EXPECT_EQ(popup->widget()->mapToGlobal(QPoint(0, 0)), t->ribbon->mapToGlobal(msi.rect.bottomLeft() + QPoint(0, 1)));

    // The view pair's handler runs once for a click in the drop-down of the View group.
    t->ribbon->closeDropDowns();
    // Lets the close take effect before the layout is narrowed again.
    QCoreApplication::processEvents();
    // Narrowing goes on from the width reached above until View collapses too.
    for (; width >= 300 && !groupNamed(t->ribbon->shownLayout(), "View").collapsed; --width) resizeTo(width);
    const GroupBox& view = groupNamed(t->ribbon->shownLayout(), "View");
    ASSERT_TRUE(view.collapsed);
    QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, view.dropDown.center());
    popup = t->ribbon->dropDown();
    ASSERT_TRUE(popup);
    const ButtonBox* msiButton = popup->shownLayout().findButton(t->button("MSI"));
    ASSERT_TRUE(msiButton);
    // The popup widget may be deleted when it closes. QPointer then turns null, which the check
    // below counts as closed.
    QPointer<QWidget> guard(popup->widget());
    QTest::mouseClick(popup->widget(), Qt::LeftButton, {}, msiButton->rect.center());
    QCoreApplication::processEvents();
    // t->clicks logs each handler call, so exactly one entry means the handler ran once.
    EXPECT_EQ(t->clicks, QStringList{"dxBarLargeButton4 design=0 msi=1"});
    EXPECT_TRUE(!guard || !guard->isVisible()) << "the drop-down closes after the click";
    EXPECT_EQ(t->ribbon->dropDown(), nullptr);
}

TEST_F(Narrow, AnOpenDropDownClosesWhenWideningShowsItsGroupInFull) {
    // Narrows until the first group collapses.
    for (int width = 1022; width >= 300 && t->ribbon->shownLayout().collapsedCount < 1; --width) resizeTo(width);
    const auto collapsed =
        std::find_if(t->ribbon->shownLayout().groups.cbegin(), t->ribbon->shownLayout().groups.cend(),
                     [](const GroupBox& group) { return group.collapsed; });
    ASSERT_NE(collapsed, t->ribbon->shownLayout().groups.cend());
    // The bar is kept before the resize, since the layout the iterator points into is laid out
    // again. The check afterwards finds the group again by caption.
    TdxBar* bar = collapsed->bar;
    QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, collapsed->dropDown.center());
    ASSERT_TRUE(t->ribbon->dropDown());
    QPointer<QWidget> popup(t->ribbon->dropDown()->widget());

    resizeTo(1022);
    EXPECT_FALSE(groupNamed(t->ribbon->shownLayout(), bar->Caption()).collapsed);
    EXPECT_EQ(t->ribbon->dropDown(), nullptr);
    EXPECT_TRUE(!popup || !popup->isVisible()) << "a group shown in full has no drop-down of its own";
}

TEST_F(Narrow, AHiddenBarStaysHiddenAtEveryWidth) {
    t->bar("Design")->SetVisible(false);
    // At each width, every collapsed group's drop-down layout must hold exactly that group's own
    // bar, and Design must appear nowhere.
    for (int width : {1022, 500, 400, 330, 300}) {
        resizeTo(width);
        EXPECT_FALSE(groupCaptions(t->ribbon->shownLayout()).contains("Design")) << width;
        for (const GroupBox& g : t->ribbon->shownLayout().groups)
            if (g.collapsed) {
                const RibbonLayout drop = t->ribbon->dropDownLayout(g.bar);
                ASSERT_EQ(drop.groups.size(), 1);
                EXPECT_EQ(drop.groups[0].bar, g.bar);
            }
    }
    // A hidden bar gets no groups even when asked for its drop-down layout directly.
    EXPECT_TRUE(t->ribbon->dropDownLayout(t->bar("Design")).groups.isEmpty());
}

TEST_F(Narrow, KeyTipsOpenACollapsedGroupAndEscClosesItAgain) {
    for (int width = 1022; width >= 300 && t->ribbon->shownLayout().collapsedCount < 1; --width) resizeTo(width);
    ASSERT_TRUE(groupNamed(t->ribbon->shownLayout(), "Run").collapsed);
    t->form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t->form.get()));
    // While a drop-down is open it is the active popup and takes the keys, so keys go to it before
    // the form.
    const auto key = [&](Qt::Key k) {
        QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : t->form.get();
        QTest::keyClick(to, k);
        QCoreApplication::processEvents();
    };
    // F10 starts key tips, G picks the General tab (Alt, G below), and U opens the collapsed Run
    // group.
    key(Qt::Key_F10);
    key(Qt::Key_G);
    EXPECT_EQ(t->ribbon->keyTips()->tips().value(t->bar("Run")), "U");
    key(Qt::Key_U);
    RibbonSurface* popup = t->ribbon->dropDown();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->groupBar(), t->bar("Run"));
    EXPECT_EQ(t->ribbon->keyTips()->surface(), popup);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(popup->widget())->state().focused) << "the badges are on it";
    // Esc closes only the drop-down. Key tips stay one level up, on the ribbon surface, with the
    // frame back on Run.
    key(Qt::Key_Escape);
    EXPECT_EQ(t->ribbon->dropDown(), nullptr);
    EXPECT_EQ(t->ribbon->keyTips()->currentLevel(), KeyTipController::Level::Items);
    EXPECT_EQ(t->ribbon->keyTips()->surface(), &t->ribbon->surface());
    EXPECT_EQ(t->ribbon->keyTips()->framed(), t->bar("Run")) << "back on the group's button, badges and all";
    EXPECT_EQ(t->ribbon->keyTips()->tips().value(t->bar("Run")), "U");
    key(Qt::Key_U);
    ASSERT_TRUE(t->ribbon->dropDown());
    key(Qt::Key_B);  // Debug, in the drop-down
    // Pressing an item's key tip runs it, closes the drop-down and ends key tips.
    EXPECT_EQ(t->ribbon->dropDown(), nullptr);
    EXPECT_FALSE(t->ribbon->keyTips()->isActive());
}

// The interface named `name` anywhere under `node`, or null.
QAccessibleInterface* named(QAccessibleInterface* node, const QString& name) {
    // Depth first: each child is checked and then searched before its next sibling, so the first
    // match in that order is returned.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child->text(QAccessible::Name) == name) return child;
        if (QAccessibleInterface* found = named(child, name)) return found;
    }
    return nullptr;
}

TEST_F(Narrow, AccessibilityShowsACollapsedGroupAsAMenuButtonHoldingItsDropDown) {
    for (int width = 1022; width >= 300 && t->ribbon->shownLayout().collapsedCount < 1; --width) resizeTo(width);
    QAccessibleInterface* ribbon = QAccessible::queryAccessibleInterface(t->ribbon);
    QAccessibleInterface* group = named(ribbon, "Run");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    // The group belongs to the last child of the ribbon, the shown tab's panel.
    EXPECT_EQ(group->parent(), ribbon->child(ribbon->childCount() - 1)) << "the shown tab's panel";
    EXPECT_FALSE(named(ribbon, "Debug")) << "inside the collapsed group's drop-down, not on the ribbon";
    ASSERT_EQ(group->childCount(), 1);
    QAccessibleInterface* run = group->child(0);
    EXPECT_EQ(run->parent(), group);
    EXPECT_EQ(group->indexOfChild(run), 0);
    EXPECT_EQ(run->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(run->text(QAccessible::Name), "Run");
    EXPECT_TRUE(run->state().hasPopup);
    EXPECT_FALSE(run->state().expanded);
    EXPECT_EQ(run->childCount(), 0) << "no drop-down while it is closed";
    // Accelerators follow the key-tip path: Alt, then the tab's letter, then the group's.
    EXPECT_EQ(run->text(QAccessible::Accelerator), "Alt, G, U");
    const GroupBox& box = groupNamed(t->ribbon->shownLayout(), "Run");
    EXPECT_EQ(run->rect(), QRect(t->ribbon->mapToGlobal(box.dropDown.topLeft()), box.dropDown.size()));
    EXPECT_EQ(named(ribbon, "MSI")->text(QAccessible::Accelerator), "Alt, G, M");
    EXPECT_EQ(named(ribbon, "General")->text(QAccessible::Accelerator), "Alt, G");
    EXPECT_EQ(
        named(ribbon, "Project")->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
        (QStringList{"P", "", "Alt, P"}));

    // Opening the menu through the accessible action opens the same drop-down as a click.
    run->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    RibbonSurface* popup = t->ribbon->dropDown();
    ASSERT_TRUE(popup);
    QAccessibleInterface* dropDown = QAccessible::queryAccessibleInterface(popup->widget());
    // Open, the button is another node, whose states a client that kept the closed one's reads afresh.
    EXPECT_TRUE(run->state().invisible);
    // The open button is a new node, so child 0 is fetched again.
    run = group->child(0);
    EXPECT_TRUE(run->state().expanded);
    ASSERT_EQ(run->childCount(), 1);
    EXPECT_EQ(run->child(0), dropDown);
    EXPECT_EQ(dropDown->parent(), run);
    EXPECT_EQ(dropDown->role(), QAccessible::PopupMenu);
    EXPECT_EQ(dropDown->text(QAccessible::Name), "Run");
    // Three buttons, with Debug as the second at index 1, and each has the drop-down as parent.
    EXPECT_EQ(dropDown->childCount(), 3) << "the group's buttons, straight under its drop-down";
    QAccessibleInterface* debug = QAccessible::queryAccessibleInterface(t->button("Debug"));
    EXPECT_EQ(debug->parent(), dropDown);
    EXPECT_EQ(dropDown->indexOfChild(debug), 1);
    EXPECT_EQ(debug->text(QAccessible::Accelerator), "Alt, G, U, B");
    EXPECT_FALSE(debug->state().invisible);
    const ButtonBox* button = popup->shownLayout().findButton(t->button("Debug"));
    // The rect is in global coordinates, mapped from the popup widget.
    EXPECT_EQ(debug->rect(), QRect(popup->widget()->mapToGlobal(button->rect.topLeft()), button->rect.size()));
}

}  // namespace
