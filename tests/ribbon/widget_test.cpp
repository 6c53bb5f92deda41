// The ribbon as a shown widget: what a switch costs, the mouse, hints, fonts and accessibility.

#include "ribbon_test_form.h"

#include "paint_watch.h"
#include "ribbon/hint_window.h"
#include "ribbon/key_tips.h"
#include "ribbon/look/color_scheme.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace ribbon;
using namespace ribbon_test;

namespace {

// Remembers which groups each paint of the ribbon showed.
struct PaintRecorder {
    // Each paint appends one entry, the captions of the groups in the layout shown at that moment
    // joined by commas, so a single paint of the MSI view leaves exactly {"View,MSI,Run"} and a
    // second paint shows up as a second entry.
    explicit PaintRecorder(TdxRibbon* ribbon)
        : watch(ribbon, [this, ribbon] { painted << groupCaptions(ribbon->shownLayout()).join(QLatin1Char(',')); }) {}
    QStringList painted;
    // Declared after painted because members are built in declaration order, so the list exists
    // before the watch can run its callback and append to it.
    PaintWatch watch;
};

// The fixture shows the form and waits for it to be exposed, then drains the queue, so the layouts
// and paints of start-up have happened before any test makes its spies and recorders.
class Shown : public testing::Test {
protected:
    void SetUp() override {
        t = loadTestRibbon();
        t->form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t->form.get()));
        QCoreApplication::processEvents();
    }

    // The main window's switch to the MSI view, with the given brackets around it.
    void switchToMsi(bool managerBracket, bool ribbonBracket, bool settle = false) {
        // With settle on, the queue is drained after each change, so any deferred layout runs
        // between changes instead of being merged into one; this is how the unbracketed test
        // reaches one layout per change.
        const auto step = [settle](const std::function<void()>& change) {
            change();
            if (settle) QCoreApplication::processEvents();
        };
        // The ribbon's bracket opens inside the manager's and closes before it, so when both are
        // used they nest, and the work held by either is released only at the outer end.
        if (managerBracket) t->manager->beginUpdate();
        if (ribbonBracket) t->ribbon->beginUpdate();
        TdxRibbonTab* general = t->tab(QStringLiteral("General"));
        step([&] { general->group(1)->ToolBar()->SetVisible(false); });
        step([&] { general->group(2)->ToolBar()->SetVisible(true); });
        step([&] { t->button(QStringLiteral("Debug"))->SetVisible(TdxBarItemVisible::ivNever); });
        step([&] { t->button(QStringLiteral("Reset"))->SetVisible(TdxBarItemVisible::ivNever); });
        if (ribbonBracket) t->ribbon->endUpdate();
        if (managerBracket) t->manager->endUpdate(true);
        // Drains whatever the closing brackets deferred, so the layout count and paints are final
        // when the caller checks them.
        QCoreApplication::processEvents();
    }

    // Throws instead of returning null, so a button missing from the layout fails with its caption
    // rather than through a null dereference.
    const ButtonBox& box(const char* caption) const {
        const ButtonBox* box = t->ribbon->shownLayout().findButton(t->button(QLatin1String(caption)));
        if (!box) throw std::logic_error(std::string("not shown: ") + caption);
        return *box;
    }

    std::unique_ptr<TestRibbon> t;
};

// Each order first resets to the Design view and drains the queue; only then are the spy and
// recorder made, so the reset's own layouts and paints are not counted against the switch.
TEST_F(Shown, ASwitchInsideBothBracketsCostsOneLayoutAndOnePaint) {
    t->bar(QStringLiteral("MSI"))->SetVisible(false);
    QCoreApplication::processEvents();
    // The case with neither bracket is not here: it is measured by the next test, which expects it
    // to cost more.
    const struct { bool manager, ribbon; } orders[] = {{true, true}, {true, false}, {false, true}};
    for (const auto& order : orders) {
        t->bar(QStringLiteral("Design"))->SetVisible(true);
        t->bar(QStringLiteral("MSI"))->SetVisible(false);
        for (const char* b : {"Debug", "Reset"}) t->button(QLatin1String(b))->SetVisible(TdxBarItemVisible::ivAlways);
        QCoreApplication::processEvents();
        QSignalSpy layouts(t->ribbon, &TdxRibbon::layoutRecalculated);
        PaintRecorder paints(t->ribbon);

        switchToMsi(order.manager, order.ribbon);

        EXPECT_EQ(layouts.count(), 1) << order.manager << order.ribbon;
        EXPECT_EQ(paints.painted, QStringList{"View,MSI,Run"}) << order.manager << order.ribbon;
        EXPECT_EQ(buttonCaptions(groupNamed(t->ribbon->shownLayout(), QStringLiteral("Run"))), QStringList{"Run"});
    }
}

// Four changes, each followed by a drained queue, give one layout per change, four in all, and
// more than one paint.
TEST_F(Shown, TheSameChangesOutsideTheBracketsCostMore) {
    t->bar(QStringLiteral("MSI"))->SetVisible(false);
    QCoreApplication::processEvents();
    QSignalSpy layouts(t->ribbon, &TdxRibbon::layoutRecalculated);
    PaintRecorder paints(t->ribbon);
    switchToMsi(false, false, true);
    EXPECT_EQ(layouts.count(), 4);
    EXPECT_GT(paints.painted.size(), 1);
}

// Only crossing the too-small line lays the ribbon out again; with nothing shown there is no line.
TEST_F(Shown, ResizingAWindowLaysOutOnlyAcrossTheTooSmallLine) {
    // All four heights are applied before one drain, yet the expectation is a single layout:
    // staying on one side of the too-small line costs nothing, and the final height of 190 must
    // leave the layout marked too small.
    const int width = t->form->width();
    QSignalSpy layouts(t->ribbon, &TdxRibbon::layoutRecalculated);
    for (const int height : {400, 390, 200, 190}) t->form->resize(width, height);
    QCoreApplication::processEvents();
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_TRUE(t->ribbon->shownLayout().tooSmall);

    // Hiding both tab headers and groups leaves nothing to fit, so no further height triggers a
    // layout; the spy is cleared after that change has settled so its own layout is not counted.
    t->ribbon->SetShowTabHeaders(false);
    t->ribbon->SetShowTabGroups(false);
    QCoreApplication::processEvents();
    layouts.clear();
    for (const int height : {180, 170, 160}) t->form->resize(width, height);
    QCoreApplication::processEvents();
    EXPECT_EQ(layouts.count(), 0);
    EXPECT_FALSE(t->ribbon->shownLayout().tooSmall);
}

// The press only records the pressed button; the click, logged with the form's state, happens on
// the release over the same box, after which nothing is pressed.
TEST_F(Shown, AButtonClickedWithTheMouse) {
    TdxBarLargeButton* msi = t->button(QStringLiteral("MSI"));
    const QRect rect = box("MSI").rect;
    QTest::mousePress(t->ribbon, Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(t->ribbon->pressedButton(), msi);
    EXPECT_TRUE(t->clicks.isEmpty());
    QTest::mouseRelease(t->ribbon, Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(t->ribbon->pressedButton(), nullptr);
    EXPECT_EQ(t->clicks, QStringList{"dxBarLargeButton4 design=0 msi=1"});

    // Pressed on one button, released on another: no click.
    QTest::mousePress(t->ribbon, Qt::LeftButton, {}, box("Design").rect.center());
    // Released over MSI after a press on Design: no click is logged, and MSI keeps the down state
    // its own earlier click gave it.
    QTest::mouseRelease(t->ribbon, Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(t->clicks.size(), 1);
    EXPECT_TRUE(msi->Down());

    // A full click on Design moves the checked state across, so the pair reads design=1 msi=0.
    QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, box("Design").rect.center());
    EXPECT_EQ(t->clicks.last(), QStringLiteral("dxBarLargeButton6 design=1 msi=0"));
}

// A disabled button becomes neither hot on hover nor pressed on a click.
TEST_F(Shown, HoverMakesAButtonHotAndADisabledOneStaysCold) {
    QTest::mouseMove(t->ribbon, box("Deploy").rect.center());
    EXPECT_EQ(t->ribbon->hotButton(), t->button(QStringLiteral("Deploy")));
    t->button(QStringLiteral("Find"))->SetEnabled(false);
    QTest::mouseMove(t->ribbon, box("Find").rect.center());
    EXPECT_EQ(t->ribbon->hotButton(), nullptr);
    QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, box("Find").rect.center());
    EXPECT_EQ(t->ribbon->pressedButton(), nullptr);
}

// Selecting Project replaces the shown groups with that tab's two groups, and the change is
// signalled once.
TEST_F(Shown, ClickingATabHeaderSelectsIt) {
    QSignalSpy selected(t->ribbon, &TdxRibbon::activeTabChanged);
    const TabBox* project = t->ribbon->shownLayout().findTab(t->tab(QStringLiteral("Project")));
    ASSERT_NE(project, nullptr);
    QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, project->rect.center());
    EXPECT_EQ(t->ribbon->activeTab(), t->tab(QStringLiteral("Project")));
    EXPECT_TRUE(t->tab(QStringLiteral("Project"))->Active());
    EXPECT_FALSE(t->tab(QStringLiteral("General"))->Active());
    EXPECT_EQ(groupCaptions(t->ribbon->shownLayout()), (QStringList{"New", "Manage"}));
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(Shown, HintShowsTheButtonsHint) {
    t->ribbon->setActiveTab(t->tab(QStringLiteral("Project")));
    const QPoint at = box("Project Setup").rect.center();
    QHelpEvent help(QEvent::ToolTip, at, t->ribbon->mapToGlobal(at));
    QApplication::sendEvent(t->ribbon, &help);
    ASSERT_NE(t->ribbon->hintWindow(), nullptr);
    EXPECT_TRUE(t->ribbon->hintWindow()->isVisible());
    EXPECT_EQ(t->ribbon->hintWindow()->text(), QStringLiteral("Project Setup"));
    // Compares addresses: the hint window draws with the ribbon's own scheme object.
    EXPECT_EQ(t->ribbon->hintWindow()->scheme(), &t->ribbon->scheme());

    // Over no button, or with hints off, nothing is shown.
    const QPoint empty(t->ribbon->width() - 5, t->ribbon->height() / 2);
    QHelpEvent nowhere(QEvent::ToolTip, empty, t->ribbon->mapToGlobal(empty));
    QApplication::sendEvent(t->ribbon, &nowhere);
    EXPECT_FALSE(t->ribbon->hintWindow()->isVisible());
    t->manager->SetShowHint(false);
    QApplication::sendEvent(t->ribbon, &help);
    EXPECT_FALSE(t->ribbon->hintWindow()->isVisible());
}

TEST_F(Shown, APlatformFontChangeIsFollowed) {
    const QFont before = QApplication::font();
    const int height = t->ribbon->height();
    QFont bigger(QStringLiteral("DejaVu Sans"));
    // Six pixels above the current line height makes the new font surely taller; the manager must
    // then take the menu font, which now equals it.
    bigger.setPixelSize(QFontMetrics(t->manager->Font()).height() + 6);
    QApplication::setFont(bigger);
    QCoreApplication::processEvents();
    EXPECT_EQ(t->manager->Font(), QApplication::font("QMenu"));
    EXPECT_EQ(QFontMetrics(t->manager->Font()).height(), QFontMetrics(bigger).height());
    EXPECT_GT(t->ribbon->height(), height);
    // The parent arranged its children again: the status bar still at the bottom, nothing overlapping.
    EXPECT_EQ(t->statusBar->geometry().bottom(), t->form->height() - 1);
    QApplication::setFont(before);
    QCoreApplication::processEvents();
    // Restoring the application font must bring the ribbon back to exactly its earlier height.
    EXPECT_EQ(t->ribbon->height(), height);
}

// Checked with each tab active in turn, since the panel's name and each tab's selected state
// depend on which tab is shown.
TEST_F(Shown, AccessibilityListsTabsThenGroupsHoldingTheirButtons) {
    QAccessibleInterface* ribbon = QAccessible::queryAccessibleInterface(t->ribbon);
    ASSERT_NE(ribbon, nullptr);
    const auto global = [this](const QRect& r) { return QRect(t->ribbon->mapToGlobal(r.topLeft()), r.size()); };
    for (const char* active : {"Project", "General"}) {
        t->ribbon->setActiveTab(t->tab(QLatin1String(active)));
        const RibbonLayout& layout = t->ribbon->shownLayout();
        // The tabs in a page tab list, then the shown tab's panel holding its groups.
        ASSERT_EQ(ribbon->childCount(), 2) << active;
        QAccessibleInterface* tabList = ribbon->child(0);
        QAccessibleInterface* panel = ribbon->child(1);
        EXPECT_EQ(tabList->role(), QAccessible::PageTabList);
        EXPECT_EQ(panel->text(QAccessible::Name), QLatin1String(active));
        ASSERT_EQ(tabList->childCount(), layout.tabs.size()) << active;
        ASSERT_EQ(panel->childCount(), layout.groups.size()) << active;
        // For the ribbon, the tab list and the panel, every child must report that node as its
        // parent and its own position as its index, in both directions.
        for (QAccessibleInterface* node : {ribbon, tabList, panel})
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                ASSERT_NE(child, nullptr);
                EXPECT_EQ(node->indexOfChild(child), i);
                EXPECT_EQ(child->parent(), node);
            }
        for (int i = 0; i < tabList->childCount(); ++i) {
            QAccessibleInterface* tab = tabList->child(i);
            EXPECT_EQ(tab->role(), QAccessible::PageTab);
            EXPECT_EQ(tab->object(), layout.tabs[i].tab);
            EXPECT_EQ(tab->state().selected, layout.tabs[i].tab->Caption() == QLatin1String(active));
        }
        for (int g = 0; g < layout.groups.size(); ++g) {
            const GroupBox& group = layout.groups[g];
            QAccessibleInterface* container = panel->child(g);
            EXPECT_EQ(container->role(), QAccessible::Grouping);
            EXPECT_EQ(container->text(QAccessible::Name), group.captionText);
            EXPECT_EQ(container->rect(), global(group.rect));
            // The buttons, then the caption where its strip is drawn.
            ASSERT_EQ(container->childCount(), group.buttons.size() + 1) << group.captionText.toStdString();
            // The caption is the last child, at the index equal to the button count: with three
            // buttons it is child 3.
            QAccessibleInterface* caption = container->child(int(group.buttons.size()));
            EXPECT_EQ(caption->role(), QAccessible::StaticText);
            EXPECT_EQ(caption->text(QAccessible::Name), group.captionText);
            EXPECT_EQ(caption->rect(), global(group.caption));
            EXPECT_EQ(caption->parent(), container);
            EXPECT_EQ(container->indexOfChild(caption), group.buttons.size());
            EXPECT_FALSE(caption->state().invisible);
            for (int b = 0; b < group.buttons.size(); ++b) {
                QAccessibleInterface* button = container->child(b);
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->object(), group.buttons[b].button);
                // The view pair, checked buttons of one group, is a radio pair.
                const bool checked = group.buttons[b].button->ButtonStyle() == TdxBarButtonStyle::bsChecked;
                EXPECT_EQ(button->role(), checked ? QAccessible::RadioButton : QAccessible::PushButton);
                EXPECT_EQ(button->parent(), container);
                EXPECT_EQ(container->indexOfChild(button), b);
                EXPECT_EQ(button->rect(), global(group.buttons[b].rect));
            }
        }
    }
    t->ribbon->setActiveTab(t->tab(QStringLiteral("General")));
    QAccessibleInterface* design = QAccessible::queryAccessibleInterface(t->button(QStringLiteral("Design")));
    QAccessibleInterface* msi = QAccessible::queryAccessibleInterface(t->button(QStringLiteral("MSI")));
    EXPECT_TRUE(design->state().checkable && design->state().checked);
    EXPECT_FALSE(msi->state().checked);
    msi->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(msi->state().checked);
    EXPECT_FALSE(design->state().checked);
}

// Each case builds a fresh ribbon; the tab list's interface and the deleted header's rectangle are
// taken before the delete, so the test can check that the existing interface shrinks and that
// clicking the old spot selects nothing gone.
TEST(RunTime, ATabDeletedLeavesTheRibbonTheOtherTabWholeAndEveryPartInStep) {
    struct Case {
        const char* deleted;
        const char* active;  // before the delete
    };
    for (const Case c : {Case{"General", "General"}, Case{"General", "Project"}, Case{"Project", "General"}}) {
        const auto t = loadTestRibbon();
        t->form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t->form.get()));
        t->ribbon->setActiveTab(t->tab(QLatin1String(c.active)));
        // With only General and Project in the ribbon, the tab left is whichever of the two was
        // not deleted.
        TdxRibbonTab* left = t->tab(QLatin1String(c.deleted) == QLatin1String("General") ? "Project" : "General");
        const QRect deletedHeader = t->ribbon->shownLayout().findTab(t->tab(QLatin1String(c.deleted)))->rect;
        QAccessibleInterface* tabList = QAccessible::queryAccessibleInterface(t->ribbon)->child(0);
        QSignalSpy layouts(t->ribbon, &TdxRibbon::layoutRecalculated);

        delete t->tab(QLatin1String(c.deleted));
        QCoreApplication::processEvents();

        const RibbonLayout& layout = t->ribbon->shownLayout();
        EXPECT_EQ(t->ribbon->tabCount(), 1) << c.deleted;
        EXPECT_GE(layouts.count(), 1) << c.deleted;
        ASSERT_EQ(layout.tabs.size(), 1) << c.deleted;
        EXPECT_EQ(layout.tabs[0].tab, left) << c.deleted;
        EXPECT_EQ(t->ribbon->activeTab(), left) << c.deleted << " was the active tab: the one left shows";
        EXPECT_FALSE(layout.groups.isEmpty()) << c.deleted;
        QList<const TdxBar*> bars;
        for (int i = 0; i < left->Groups()->Count(); ++i) bars << left->Groups()->item(i)->ToolBar();
        for (const GroupBox& group : layout.groups)
            EXPECT_TRUE(bars.contains(group.bar)) << c.deleted << ": " << group.bar->Caption().toStdString();
        EXPECT_EQ(tabKeyTips(*t->ribbon).keys(), QList<const QObject*>{left}) << c.deleted;
        EXPECT_EQ(tabList->childCount(), 1) << c.deleted;
        // Where its header was, a click selects nothing that is gone.
        QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, deletedHeader.center());
        EXPECT_EQ(t->ribbon->activeTab(), left) << c.deleted;
    }
}

// After the stored font changes and its notification is sent, the bar must grow, stay on its
// parent's bottom edge, and keep the grip in its bottom-right corner.
TEST_F(Shown, StatusBarMeasuresItselfAgainForANewFont) {
    TdxRibbonStatusBar* bar = t->statusBar;
    const int before = bar->height();
    bar->storedFont().height = -22;
    bar->storedFontChanged();
    QCoreApplication::processEvents();
    EXPECT_GT(bar->height(), before);
    EXPECT_EQ(bar->geometry().bottom(), bar->parentWidget()->rect().bottom()) << "the bar left the bottom edge";
    EXPECT_EQ(bar->sizeGripRect().bottomRight(), bar->rect().bottomRight());
}

TEST_F(Shown, StatusBarFollowsTheRibbonsSchemeAndShowsAGripWhileResizable) {
    EXPECT_EQ(t->statusBar->height(), 23);
    EXPECT_EQ(t->statusBar->Align(), forms::TAlign::alBottom);
    EXPECT_FALSE(t->statusBar->sizeGripRect().isEmpty());
    EXPECT_EQ(t->statusBar->sizeGripRect().bottomRight(), t->statusBar->rect().bottomRight());

    {
        // Scoped to this block, so it counts only the status bar paints caused by switching the
        // scheme.
        const PaintWatch statusBarPaints(t->statusBar);
        t->ribbon->SetColorSchemeName(QStringLiteral("Black"));
        QCoreApplication::processEvents();
        EXPECT_GE(statusBarPaints.paints, 1);
        EXPECT_EQ(t->statusBar->scheme().Name(), QStringLiteral("Black"));
    }

    t->form->showMaximized();
    QCoreApplication::processEvents();
    // The platform may not maximise the window; only when it did is the grip expected to be gone.
    if (t->form->isMaximized()) {
        EXPECT_TRUE(t->statusBar->sizeGripRect().isEmpty());
    }
}

// A step moves toward a bound and is clipped there: 104 stepped by -8 would be 96, so it stops at
// the floor of 100. A size already past a bound is not pulled back to it: 60 stepped by -8 stays
// 60, while 60 stepped by +8 becomes 68, and 900 behaves likewise against the ceiling of 800.
TEST(SteppedSize, StopsAtTheFloorAndTheCeilingWithoutJumpingToThem) {
    const QSize floor(100, 50), ceiling(800, 600);
    const struct {
        QSize size, step, after;
    } table[] = {
        {{400, 300}, {-8, 0}, {392, 300}},
        {{104, 300}, {-8, 0}, {100, 300}},
        {{100, 300}, {-8, 0}, {100, 300}},
        {{400, 54}, {0, -8}, {400, 50}},
        {{796, 300}, {8, 0}, {800, 300}},
        {{400, 600}, {0, 8}, {400, 600}},
        // Already past a bound, as the window manager or the mouse may leave it: no jump, no step further.
        {{60, 300}, {-8, 0}, {60, 300}},
        {{60, 300}, {8, 0}, {68, 300}},
        {{900, 300}, {8, 0}, {900, 300}},
        {{900, 300}, {-8, 0}, {892, 300}},
    };
    for (const auto& row : table)
        EXPECT_EQ(steppedSize(row.size, row.step, floor, ceiling), row.after)
            << row.size.width() << "x" << row.size.height();
}

// The status bar's arrows, held as long as a person might: the window stays one they can come back from.
TEST_F(Shown, StatusBarArrowsResizeWithinTheFloorAndTheScreen) {
    TdxRibbonStatusBar* bar = t->statusBar;
    t->form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t->form.get()));
    bar->setFocus();
    // Away from the screen's corner, so that the corner it may grow to is not the screen's size.
    t->form->move(t->form->screen()->availableGeometry().topLeft() + QPoint(40, 30));
    QCoreApplication::processEvents();
    const QSize ceiling = bar->keyResizeCeiling();
    const QRect area = t->form->screen()->availableGeometry(), frame = t->form->frameGeometry();
    // The ceiling is the room from the frame's top-left corner to the available area's far edges,
    // less the frame's decoration; with the area ending at x 1919, the frame starting at x 40 and
    // 8 pixels of decoration across, the width is 1920 - 40 - 8 = 1872.
    EXPECT_EQ(ceiling, QSize(area.right() + 1 - frame.left(), area.bottom() + 1 - frame.top()) -
                           (frame.size() - t->form->size()));
    EXPECT_LT(ceiling.width(), area.width());
    for (const auto& [key, grows] : {std::pair{Qt::Key_Left, false}, std::pair{Qt::Key_Up, false},
                                     std::pair{Qt::Key_Right, true}, std::pair{Qt::Key_Down, true}}) {
        // Two hundred presses are enough to reach the bound from any starting size, so each
        // direction ends exactly at the floor or the ceiling.
        for (int i = 0; i < 200; ++i) QTest::keyClick(bar, key);
        QCoreApplication::processEvents();
        const QSize size = t->form->size();
        // The floor as the window is now: the ribbon's own minimum goes once it is too narrow to show.
        const QSize floor = bar->keyResizeFloor();
        ASSERT_GE(floor.width(), 4 * bar->sizeGripRect().width());
        ASSERT_GE(floor.height(), bar->height());
        const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
        EXPECT_EQ(across ? size.width() : size.height(),
                  across ? (grows ? ceiling : floor).width() : (grows ? ceiling : floor).height())
            << key;
        EXPECT_FALSE(bar->sizeGripRect().isEmpty()) << key;
    }
}

}  // namespace
