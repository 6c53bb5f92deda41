// The minimised ribbon, the wheel and the hint's delay and place.

#include "ribbon_test_form.h"

#include "ribbon/hint_window.h"
#include "ribbon/key_tips.h"
#include "ribbon/ribbon_surface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace ribbon;
using namespace ribbon_test;

namespace {

// Each test gets a fresh ribbon window, shown and active. `full` records the ribbon's unminimised
// height, which the minimise test compares against.
class States : public testing::Test {
public:
    void SetUp() override {
        t = loadTestRibbon();
        t->form->show();
        t->form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(t->form.get()));
        QCoreApplication::processEvents();
        full = t->ribbon->height();
    }
    // Closes any drop-down a test left open before the window is destroyed.
    void TearDown() override { t->ribbon->closeDropDowns(); }

    // Dereferences findTab's result unchecked, so the caption must name a tab in the shown row.
    QPoint tabCentre(const char* caption) const {
        return t->ribbon->shownLayout().findTab(t->tab(caption))->rect.center();
    }
    // Processes events after each key, so that the assertions see the key's effects.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : t->form.get();
        QTest::keyClick(to, key, modifiers);
        QCoreApplication::processEvents();
    }
    // The part of the window between the ribbon and the status bar.
    int viewAreaHeight() const { return t->statusBar->geometry().top() - t->ribbon->geometry().bottom() - 1; }

    std::unique_ptr<TestRibbon> t;
    int full = 0;
};

// Each way toggles twice, so the second way starts from the same unminimised state as the first.
// The space freed is the full height minus the tab row. For example, a 140-high ribbon with a
// 24-high tab row gives the view 116 more pixels.
TEST_F(States, DoubleClickOrCtrlF1MinimiseToTheTabRowAndBack) {
    const int between = viewAreaHeight();
    const struct {
        const char* how;
        std::function<void(States&)> toggle;
    } ways[] = {
        {"double-click",
         [](States& s) { QTest::mouseDClick(s.t->ribbon, Qt::LeftButton, {}, s.tabCentre("General")); }},
        {"Ctrl+F1", [](States& s) { s.key(Qt::Key_F1, Qt::ControlModifier); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.toggle(*this);
        QCoreApplication::processEvents();
        EXPECT_TRUE(t->ribbon->minimized());
        EXPECT_EQ(t->ribbon->height(), t->ribbon->shownLayout().tabRow.height());
        EXPECT_TRUE(t->ribbon->shownLayout().groups.isEmpty());
        EXPECT_EQ(viewAreaHeight(), between + full - t->ribbon->height()) << "what is under the ribbon grows";
        EXPECT_EQ(t->ribbon->dropDown(), nullptr);
        way.toggle(*this);
        QCoreApplication::processEvents();
        EXPECT_FALSE(t->ribbon->minimized());
        EXPECT_EQ(t->ribbon->dropDown(), nullptr);
        EXPECT_EQ(t->ribbon->height(), full);
        EXPECT_EQ(viewAreaHeight(), between);
    }
}

// A tab's drop-down has no group bar, unlike a collapsed group's drop-down. It opens at the
// ribbon's bottom-left corner in global coordinates, at the ribbon's width, and the ribbon keeps
// its tab-row height.
TEST_F(States, MinimisedATabClickDropsItsGroupsDownOverTheView) {
    t->form->resize(700, 300);  // on the test screen, so the drop-down needs no pulling in
    t->ribbon->setMinimized(true);
    QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, tabCentre("Project"));
    RibbonSurface* popup = t->ribbon->dropDown();
    ASSERT_TRUE(popup);
    EXPECT_EQ(t->ribbon->activeTab(), t->tab("Project"));
    EXPECT_EQ(popup->groupBar(), nullptr);
    EXPECT_EQ(groupCaptions(popup->shownLayout()), (QStringList{"New", "Manage"}));
    EXPECT_EQ(popup->widget()->geometry().topLeft(), t->ribbon->mapToGlobal(QPoint(0, t->ribbon->height())));
    EXPECT_EQ(popup->widget()->width(), t->ribbon->width());
    EXPECT_EQ(t->ribbon->height(), t->ribbon->shownLayout().tabRow.height()) << "nothing under it moves";

    // Another tab in the row switches what is dropped down.
    QPointer<QWidget> first(popup->widget());
    const QPoint general = t->ribbon->mapToGlobal(tabCentre("General"));
    // The drop-down takes no grab: the press and its release land on the tab row.
    QTest::mousePress(t->ribbon, Qt::LeftButton, {}, t->ribbon->mapFromGlobal(general));
    QTest::mouseRelease(t->ribbon, Qt::LeftButton, {}, t->ribbon->mapFromGlobal(general));
    EXPECT_TRUE(!first || !first->isVisible());
    ASSERT_TRUE(t->ribbon->dropDown());
    EXPECT_EQ(groupCaptions(t->ribbon->dropDown()->shownLayout()), (QStringList{"View", "Design", "MSI", "Run"}));
    EXPECT_TRUE(t->ribbon->minimized());
}

// Each way opens General's drop-down afresh and clears the recorded clicks. Only the button click
// should reach the handler, and every way should leave the ribbon minimised.
TEST_F(States, TheMinimisedDropDownClosesOnEscAClickOutsideOrAButtonClick) {
    t->ribbon->setMinimized(true);
    const struct {
        const char* how;
        std::function<void(States&, RibbonSurface*)> close;
        QStringList clicks;
    } ways[] = {
        {"Esc", [](States& s, RibbonSurface*) { s.key(Qt::Key_Escape); }, {}},
        {"a click outside",
         [](States& s, RibbonSurface*) { QTest::mouseClick(s.t->form.get(), Qt::LeftButton, {}, QPoint(500, 250)); },
         {}},
        {"a button click",
         [](States&, RibbonSurface* p) {
             // Takes the second button of the drop-down's first group and reads its rect from the
             // same layout, so that group must hold at least two buttons.
             const ButtonBox* msi = p->shownLayout().findButton(p->shownLayout().groups[0].buttons[1].button);
             QTest::mouseClick(p->widget(), Qt::LeftButton, {}, msi->rect.center());
         },
         {"dxBarLargeButton4 design=0 msi=1"}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        t->clicks.clear();
        QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, tabCentre("General"));
        RibbonSurface* dropDown = t->ribbon->dropDown();
        ASSERT_TRUE(dropDown);
        QPointer<QWidget> popup(dropDown->widget());
        way.close(*this, dropDown);
        QCoreApplication::processEvents();
        EXPECT_TRUE(!popup || !popup->isVisible());
        EXPECT_EQ(t->ribbon->dropDown(), nullptr);
        EXPECT_EQ(t->clicks, way.clicks);
        EXPECT_TRUE(t->ribbon->minimized());
    }
}

// G at the tab level drops General down, and the key tips move onto the popup's surface. Escape
// closes the drop-down and returns to the tab level, where G then M reach the button that records
// a click with msi=1 and end key tips.
TEST_F(States, MinimisedKeyTipsDropTheTabDown) {
    t->ribbon->setMinimized(true);
    key(Qt::Key_F10);
    key(Qt::Key_G);
    RibbonSurface* popup = t->ribbon->dropDown();
    ASSERT_TRUE(popup);
    EXPECT_EQ(t->ribbon->keyTips()->surface(), popup);
    key(Qt::Key_Escape);
    EXPECT_EQ(t->ribbon->dropDown(), nullptr);
    EXPECT_EQ(t->ribbon->keyTips()->currentLevel(), KeyTipController::Level::Tabs);
    key(Qt::Key_G);
    key(Qt::Key_M);
    EXPECT_EQ(t->clicks, QStringList{"dxBarLargeButton4 design=0 msi=1"});
    EXPECT_EQ(t->ribbon->dropDown(), nullptr);
    EXPECT_FALSE(t->ribbon->keyTips()->isActive());
}

// Each row starts at a tab, sends its deltas to one point, and expects the resulting tab. 120 is
// one notch and wheel up moves from General to Project. Half notches add up: 60+60 makes one step,
// and 60−60+60 nets 60, so no step. No delta moves past either end.
TEST_F(States, TheWheelStepsThroughTheTabsOneANotchWithoutWrapping) {
    const QPoint overTabs = tabCentre("General") + QPoint(200, 0);
    const QPoint overGroups(900, 60);
    const struct {
        const char* start;
        QPoint at;
        QList<int> deltas;  // wheel up is positive
        const char* end;
    } table[] = {
        {"General", overTabs, {120}, "Project"},         {"General", overGroups, {120}, "Project"},
        {"Project", overTabs, {-120}, "General"},        {"Project", overTabs, {120}, "Project"},
        {"General", overTabs, {-120, -120}, "General"},  {"General", overTabs, {60}, "General"},
        {"General", overTabs, {60, 60}, "Project"},      {"General", overTabs, {240}, "Project"},
        {"General", overTabs, {60, -60, 60}, "General"},
    };
    for (const auto& row : table) {
        t->ribbon->setActiveTab(t->tab(row.start));
        for (const int delta : row.deltas) {
            QWheelEvent wheel(QPointF(row.at), QPointF(t->ribbon->mapToGlobal(row.at)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(t->ribbon, &wheel);
        }
        EXPECT_EQ(t->ribbon->activeTab()->Caption().toStdString(), row.end)
            << row.start << " " << row.deltas.size() << " notches";
        // A new row starts with no part of a notch left over.
        QWheelEvent reset(QPointF(row.at), QPointF(), QPoint(), QPoint(0, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(t->ribbon, &reset);
    }
}

// `rest` moves off the button and back onto it, so that hovering starts again and the hint delay
// is running at its full interval for fireHintDelay. The hint must open below the button,
// left-aligned with it and not overlapping it. It must then be hidden by a press, by a Leave
// event, or by key tips.
TEST_F(States, AHintShowsAfterTheDelayAndNotOnPressLeaveOrKeyTips) {
    t->ribbon->setActiveTab(t->tab("Project"));
    const QRect setup = buttonRect(*t->ribbon, t->button("Project Setup"));
    const auto rest = [&] {
        QTest::mouseMove(t->ribbon, QPoint(900, 60));
        QTest::mouseMove(t->ribbon, setup.center());
    };
    const auto visible = [&] { return t->ribbon->hintWindow() && t->ribbon->hintWindow()->isVisible(); };

    RibbonSurface& surface = t->ribbon->surface();

    rest();
    EXPECT_FALSE(visible()) << "too early";
    EXPECT_TRUE(fireHintDelay(surface));
    EXPECT_TRUE(visible());
    EXPECT_EQ(t->ribbon->hintWindow()->text(), "Project Setup");
    const QRect hint = t->ribbon->hintWindow()->geometry();
    const QRect button(t->ribbon->mapToGlobal(setup.topLeft()), setup.size());
    EXPECT_GT(hint.top(), button.bottom()) << "below the button";
    EXPECT_EQ(hint.left(), button.left());
    EXPECT_FALSE(hint.intersects(button));

    QTest::mousePress(t->ribbon, Qt::LeftButton, {}, setup.center());
    EXPECT_FALSE(visible()) << "hidden on press";
    QTest::mouseRelease(t->ribbon, Qt::LeftButton, {}, setup.center());

    rest();
    ASSERT_TRUE(fireHintDelay(surface));
    ASSERT_TRUE(visible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(t->ribbon, &leave);
    EXPECT_FALSE(visible()) << "hidden on leaving";

    rest();
    ASSERT_TRUE(fireHintDelay(surface));
    ASSERT_TRUE(visible());
    key(Qt::Key_F10);
    EXPECT_FALSE(visible()) << "hidden by key tips";
    rest();
    // While key tips are on, the delay may not be running, so the result is ignored and only the
    // hint's visibility is checked.
    fireHintDelay(surface);
    EXPECT_FALSE(visible()) << "and not shown while they are on";
    key(Qt::Key_Escape);
}

// `anchor` is the button's rect, `below` is the y coordinate for a hint placed under it, and `at`
// is the expected top-left corner.
struct PlaceCase {
    const char* name;
    QRect anchor;
    int below;
    QPoint at;
};

class HintPlace : public testing::TestWithParam<PlaceCase> {};

// The point must match exactly, and the 120×22 hint must lie inside the 800×600 area without
// touching the anchor.
TEST_P(HintPlace, StaysOnTheScreenAndOffTheButton) {
    const PlaceCase& c = GetParam();
    const QRect area(0, 0, 800, 600);
    const QSize size(120, 22);
    const QPoint at = HintWindow::place(size, c.anchor, c.below, area);
    EXPECT_EQ(at, c.at);
    EXPECT_TRUE(area.contains(QRect(at, size)));
    EXPECT_FALSE(QRect(at, size).intersects(c.anchor));
}

// Each case is named after its `name` field. The numbers show a 2-pixel gap: 100,520 above gives
// 520−22−2=496, beside the rect ending at 149 gives 152, and left of 700 gives 700−120−2=578. The
// right-edge case is pulled in to 800−120=680.
INSTANTIATE_TEST_SUITE_P(Places, HintPlace,
                         testing::Values(PlaceCase{"BelowAtTheLeftEdge", {100, 30, 50, 60}, 120, {100, 120}},
                                         PlaceCase{"PulledInAtTheRightEdge", {760, 30, 40, 60}, 120, {680, 120}},
                                         PlaceCase{"AboveWhenNoRoomBelow", {100, 520, 50, 60}, 590, {100, 496}},
                                         PlaceCase{"BesideWhenNoRoomAboveOrBelow", {100, 10, 50, 580}, 595, {152, 10}},
                                         PlaceCase{"LeftWhenNoRoomRightEither", {700, 10, 90, 580}, 595, {578, 10}}),
                         [](const testing::TestParamInfo<PlaceCase>& p) { return std::string(p.param.name); });

}  // namespace
