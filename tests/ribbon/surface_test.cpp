// Every surface that shows ribbon items meets the pointer and the keyboard the
// same way: the ribbon itself, the minimised ribbon's drop-down and a collapsed
// group's drop-down run one table of cases, so no surface can drift from the others.

#include "ribbon_test_form.h"

#include "ribbon/hint_window.h"
#include "ribbon/key_tip_window.h"
#include "ribbon/key_tips.h"
#include "ribbon/look/ribbon_painter.h"
#include "ribbon/ribbon_surface.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <functional>

using namespace ribbon;
using namespace ribbon_test;

namespace {

enum class Where { Ribbon, MinimizedDropDown, GroupDropDown };

class Surfaces : public testing::Test {
public:
    void SetUp() override {
        t = loadTestRibbon();
        t->form->resize(700, 400);
        t->form->show();
        t->form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(t->form.get()));
        t->button("Run")->SetOnClick([this](QObject*) { ++runs; });
    }
    void TearDown() override {
        t->ribbon->closeDropDowns();
        QCoreApplication::processEvents();
    }

    // Narrow enough that the rightmost group, "Run", is collapsed.
    void collapseRun() {
        for (int width = 700; width >= 300 && !groupNamed(t->ribbon->shownLayout(), "Run").collapsed; --width) {
            t->form->resize(width, 400);
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(groupNamed(t->ribbon->shownLayout(), "Run").collapsed);
    }

    // The surface showing "Run" and "Debug", made ready.
    RibbonSurface* open(Where where) {
        QCoreApplication::processEvents();
        switch (where) {
        case Where::Ribbon: return &t->ribbon->surface();
        case Where::MinimizedDropDown: t->ribbon->setMinimized(true); return t->ribbon->openMinimizedDropDown();
        case Where::GroupDropDown: collapseRun(); return t->ribbon->openGroupDropDown(t->bar("Run"));
        }
        return nullptr;
    }

    QPoint at(const RibbonSurface& s, const char* caption) const {
        const ShownItem* item = s.shownLayout().findItem(t->button(caption));
        if (!item) throw std::logic_error(std::string("not shown: ") + caption);
        return item->rect.center();
    }
    // Straight to the widget, with the buttons held as they are: the test platform passes no move of its own
    // to a window that holds no grab, as a drop-down does not.
    static void moveTo(QWidget* w, QPoint pos) {
        QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, QApplication::mouseButtons(),
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    bool hintShown() const { return t->ribbon->hintWindow() && t->ribbon->hintWindow()->isVisible(); }

    std::unique_ptr<TestRibbon> t;
    int runs = 0;
};

struct Case {
    const char* name;
    std::function<void(Surfaces&, RibbonSurface&, QWidget*)> run;
};

class Interaction : public Surfaces, public testing::WithParamInterface<std::tuple<Case, Where>> {};

TEST_P(Interaction, BehavesAlikeOnEverySurface) {
    RibbonSurface* surface = open(std::get<1>(GetParam()));
    ASSERT_TRUE(surface);
    ASSERT_TRUE(surface->widget()->isVisible());
    std::get<0>(GetParam()).run(*this, *surface, surface->widget());
}

const Case kCases[] = {
    {"HoverMakesItHotAndLeavingClearsIt",
     [](Surfaces& f, RibbonSurface& s, QWidget* w) {
         f.moveTo(w, f.at(s, "Run"));
         EXPECT_EQ(s.hot(), f.t->button("Run"));
         QEvent leave(QEvent::Leave);
         QApplication::sendEvent(w, &leave);
         EXPECT_EQ(s.hot(), nullptr);
     }},
    {"DeactivatingTheWindowClearsHover",
     [](Surfaces& f, RibbonSurface& s, QWidget* w) {
         f.moveTo(w, f.at(s, "Debug"));
         ASSERT_EQ(s.hot(), f.t->button("Debug"));
         QEvent deactivate(QEvent::WindowDeactivate);
         QApplication::sendEvent(w, &deactivate);
         EXPECT_EQ(s.hot(), nullptr);
     }},
    {"PressThenReleaseClicksOnce",
     [](Surfaces& f, RibbonSurface& s, QWidget* w) {
         QPointer<QWidget> widget(w);
         QTest::mousePress(w, Qt::LeftButton, {}, f.at(s, "Run"));
         EXPECT_EQ(s.pressedButton(), f.t->button("Run"));
         EXPECT_EQ(f.runs, 0) << "not on the press";
         QTest::mouseRelease(w, Qt::LeftButton, {}, f.at(s, "Run"));
         QCoreApplication::processEvents();
         EXPECT_EQ(f.runs, 1);
         EXPECT_EQ(f.t->ribbon->dropDown(), nullptr) << "a click closes every drop-down";
     }},
    {"DraggedOffBeforeTheReleaseDoesNotClick",
     [](Surfaces& f, RibbonSurface& s, QWidget* w) {
         QTest::mousePress(w, Qt::LeftButton, {}, f.at(s, "Run"));
         f.moveTo(w, f.at(s, "Debug"));
         // Held down but off: drawn released, and no other button lights up meanwhile.
         RibbonPaintState state;
         state.pressedButton = s.pressedButton();
         state.hotButton = s.hotButton();
         EXPECT_EQ(lookOf(*f.t->button("Run"), state), ButtonLook::Normal);
         EXPECT_EQ(lookOf(*f.t->button("Debug"), state), ButtonLook::Normal);
         QTest::mouseRelease(w, Qt::LeftButton, {}, f.at(s, "Debug"));
         EXPECT_EQ(f.runs, 0);
         EXPECT_EQ(s.pressedButton(), nullptr);
         EXPECT_TRUE(w->isVisible()) << "nothing was clicked, so nothing closes";
     }},
    {"HintAfterTheDelayUnderTheSurface",
     [](Surfaces& f, RibbonSurface& s, QWidget* w) {
         f.moveTo(w, f.at(s, "Debug"));
         EXPECT_FALSE(f.hintShown()) << "not at once";
         ASSERT_TRUE(fireHintDelay(s));
         ASSERT_TRUE(f.hintShown());
         EXPECT_EQ(f.t->ribbon->hintWindow()->text(), "Debug");
         const QRect hint = f.t->ribbon->hintWindow()->geometry();
         EXPECT_GT(hint.top(), w->mapToGlobal(QPoint(0, w->height() - 1)).y()) << "clear of every caption";
         EXPECT_EQ(hint.left(), w->mapToGlobal(s.shownLayout().findItem(f.t->button("Debug"))->rect.topLeft()).x());
         QTest::mousePress(w, Qt::LeftButton, {}, f.at(s, "Debug"));
         EXPECT_FALSE(f.hintShown()) << "a press takes it down";
         QTest::mouseRelease(w, Qt::LeftButton, {}, f.at(s, "Debug"));
     }},
    {"HintOnRequestAndNoneOverNothing",
     [](Surfaces& f, RibbonSurface& s, QWidget* w) {
         QHelpEvent over(QEvent::ToolTip, f.at(s, "Run"), w->mapToGlobal(f.at(s, "Run")));
         QApplication::sendEvent(w, &over);
         ASSERT_TRUE(f.hintShown());
         EXPECT_EQ(f.t->ribbon->hintWindow()->text(), "Run");
         QHelpEvent nothing(QEvent::ToolTip, QPoint(1, w->height() - 2), w->mapToGlobal(QPoint(1, w->height() - 2)));
         QApplication::sendEvent(w, &nothing);
         EXPECT_FALSE(f.hintShown());
         f.t->manager->SetShowHint(false);
         QApplication::sendEvent(w, &over);
         EXPECT_FALSE(f.hintShown()) << "hints off";
     }},
    {"KeyboardFrameAndBadgesOnTheSurface",
     [](Surfaces& f, RibbonSurface& opened, QWidget*) {
         // The keys open their own drop-down.
         const bool popup = opened.openedFrom();
         const TdxBar* bar = opened.groupBar();
         f.t->ribbon->closeDropDowns();
         // The test platform queues the activation a popup took; it must be delivered before the window
         // takes it back.
         QCoreApplication::processEvents();
         f.t->form->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(f.t->form.get()));
         KeyTipController* keys = f.t->ribbon->keyTips();
         const auto key = [&f](Qt::Key k) {
             QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : f.t->form.get();
             QTest::keyClick(to, k);
             QCoreApplication::processEvents();
         };
         // G for "General", then U for the collapsed "Run" where it is collapsed.
         key(Qt::Key_F10);
         key(Qt::Key_G);
         if (bar) key(Qt::Key_U);
         const RibbonSurface* s = keys->surface();
         ASSERT_TRUE(s);
         ASSERT_EQ(s->openedFrom() != nullptr, popup);
         EXPECT_EQ(s->groupBar(), bar);
         EXPECT_EQ(keys->tips().value(f.t->button("Debug")), "B");
         key(Qt::Key_Right);
         ASSERT_TRUE(keys->framed());
         EXPECT_TRUE(s->shownLayout().findItem(keys->framed())) << "the frame is on an item of this surface";
         EXPECT_TRUE(keys->tips().isEmpty()) << "an arrow takes the badges down";
         key(Qt::Key_Escape);
         key(Qt::Key_Escape);
         key(Qt::Key_Escape);
     }},
    {"RightClickOpensTheMinimiseMenu",
     [](Surfaces& f, RibbonSurface& s, QWidget* w) {
         QContextMenuEvent menu(QContextMenuEvent::Mouse, f.at(s, "Run"), w->mapToGlobal(f.at(s, "Run")));
         QApplication::sendEvent(w, &menu);
         QMenu* open = f.t->ribbon->contextMenu();
         ASSERT_TRUE(open);
         EXPECT_TRUE(open->isVisible());
         ASSERT_EQ(open->actions().size(), 1);
         QAction* minimize = open->actions().first();
         EXPECT_EQ(minimize->text(), "Minimize the Ribbon");
         EXPECT_TRUE(minimize->isCheckable());
         EXPECT_EQ(minimize->isChecked(), f.t->ribbon->minimized());
         const bool was = f.t->ribbon->minimized();
         minimize->trigger();
         EXPECT_EQ(f.t->ribbon->minimized(), !was);
         open->close();
     }},
};

std::string caseName(const testing::TestParamInfo<std::tuple<Case, Where>>& p) {
    static const char* const where[] = {"OnTheRibbon", "InTheMinimisedDropDown", "InAGroupsDropDown"};
    return std::string(std::get<0>(p.param).name) + where[int(std::get<1>(p.param))];
}

INSTANTIATE_TEST_SUITE_P(Table, Interaction,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(Where::Ribbon, Where::MinimizedDropDown,
                                                          Where::GroupDropDown)),
                         caseName);

// Alt+F4 reaches us only while the menu holds the keyboard; a drop-down leaves it to the window manager.
TEST_F(Surfaces, AltF4WithTheMenuOpenClosesItAndTheWindow) {
    t->ribbon->showContextMenu(t->ribbon->mapToGlobal(QPoint(200, 10)));
    QMenu* menu = t->ribbon->contextMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    QTest::keyClick(menu, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(t->form->isVisible()) << "the window closed";
}

// A drop-down holds no grab, so it goes by itself when its window loses the keyboard, moves or closes.
TEST_F(Surfaces, ADropDownGoesWhenItsWindowIsLeft) {
    const struct {
        const char* what;
        std::function<void(Surfaces&)> leave;
    } ways[] = {
        {"another window active",
         [](Surfaces&) {
             QWidget other;
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         }},
        {"the window moved", [](Surfaces& f) { f.t->form->move(f.t->form->pos() + QPoint(30, 20)); }},
        {"the window closed", [](Surfaces& f) { f.t->form->close(); }},
    };
    for (const auto& way : ways)
        for (const Where where : {Where::MinimizedDropDown, Where::GroupDropDown}) {
            SCOPED_TRACE(way.what);
            SCOPED_TRACE(int(where));
            t->form->show();
            t->form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(t->form.get()));
            ASSERT_TRUE(open(where));
            way.leave(*this);
            QCoreApplication::processEvents();
            EXPECT_EQ(t->ribbon->dropDown(), nullptr);
            t->ribbon->setMinimized(false);
        }
}

// Opened while another program has the keyboard (a screen reader's ShowMenu), it takes the keyboard
// for its window, so that going back to that program closes it as any leaving does.
TEST_F(Surfaces, ADropDownOpenedFromElsewhereGoesWhenElsewhereIsBack) {
    collapseRun();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_TRUE(t->ribbon->openGroupDropDown(t->bar("Run")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(t->form.get()));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QCoreApplication::processEvents();
    EXPECT_EQ(t->ribbon->dropDown(), nullptr);
}

// An opaque drop-down paints every device pixel it owns, at fractional scales too (the last row
// and column lie partly past its last logical pixel): what it shows never depends on what was
// under it.
TEST_F(Surfaces, ADropDownPaintsEveryDevicePixelAtAnyScale) {
    for (const Where where : {Where::MinimizedDropDown, Where::GroupDropDown}) {
        RibbonSurface* surface = open(where);
        ASSERT_TRUE(surface);
        for (const qreal scale : {1.0, 1.25, 1.5}) {
            SCOPED_TRACE(scale);
            SCOPED_TRACE(int(where));
            // Sized as the platform sizes a window's buffer at that scale.
            const auto render = [&](const QColor& under) {
                QImage image(surface->widget()->size() * scale, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(scale);
                image.fill(under);
                surface->widget()->render(&image, {}, {}, QWidget::DrawChildren);
                return image;
            };
            EXPECT_TRUE(render(Qt::black) == render(Qt::white));
        }
        t->ribbon->closeDropDowns();
        t->ribbon->setMinimized(false);
    }
}

// A layout that changes under a pointer that has not moved (a group gone, the window moved to
// another screen) leaves no hover or hint where the pointer no longer is.
TEST_F(Surfaces, HoverAndHintFollowALayoutThatChangesUnderAStillPointer) {
    const QPoint at = this->at(t->ribbon->surface(), "Debug");
    QCursor::setPos(t->ribbon->mapToGlobal(at));
    moveTo(t->ribbon, at);
    ASSERT_EQ(t->ribbon->surface().hot(), t->button("Debug"));
    ASSERT_TRUE(t->ribbon->surface().showHint(t->button("Debug")));
    t->bar("MSI")->SetVisible(false);
    QCoreApplication::processEvents();
    const ShownItem* now = t->ribbon->shownLayout().itemAt(at);
    ASSERT_NE(now ? now->object : nullptr, t->button("Debug"));
    EXPECT_EQ(t->ribbon->surface().hot(), now ? now->object : nullptr);
    EXPECT_FALSE(hintShown());
    t->bar("MSI")->SetVisible(true);
    // The window moved: the hint placed on the screen goes with it.
    ASSERT_TRUE(t->ribbon->surface().showHint(t->button("Debug")));
    t->form->move(t->form->pos() + QPoint(30, 20));
    QCoreApplication::processEvents();
    EXPECT_FALSE(hintShown());
}

// The pointer may leave while a drop-down holds it; once it closes, nothing stays lit.
TEST_F(Surfaces, NoHoverIsLeftWhenADropDownCloses) {
    const struct {
        const char* what;
        std::function<QPoint(Surfaces&)> setUp;  // where on the ribbon the drop-down opens from
    } table[] = {
        {"minimised tab",
         [](Surfaces& f) {
             f.t->ribbon->setMinimized(true);
             return f.t->ribbon->shownLayout().findTab(f.t->tab("General"))->rect.center();
         }},
        {"collapsed group",
         [](Surfaces& f) {
             f.collapseRun();
             return groupNamed(f.t->ribbon->shownLayout(), "Run").dropDown.center();
         }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const QPoint at = row.setUp(*this);
        QCursor::setPos(t->ribbon->mapToGlobal(at));
        moveTo(t->ribbon, at);
        ASSERT_NE(t->ribbon->surface().hot(), nullptr);
        QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, at);
        ASSERT_TRUE(t->ribbon->dropDown());
        // Away over the view, then closed from the keyboard: no move reaches the ribbon in between.
        QCursor::setPos(t->form->mapToGlobal(QPoint(350, 300)));
        QTest::keyClick(t->form.get(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(t->ribbon->dropDown(), nullptr);
        EXPECT_EQ(t->ribbon->surface().hot(), nullptr);
        t->ribbon->setMinimized(false);
    }
}

// With only the tab row shown, the tabs' badges hang below it in windows of their own, off the captions.
TEST_F(Surfaces, TabBadgesOfATabRowAloneSitBelowItNotOnTheCaptions) {
    t->ribbon->setMinimized(true);
    QCoreApplication::processEvents();
    QTest::keyClick(t->form.get(), Qt::Key_F10);
    QCoreApplication::processEvents();
    const QList<KeyTipWindow*> badges = t->ribbon->findChildren<KeyTipWindow*>();
    QStringList shown;
    for (const KeyTipWindow* badge : badges) {
        if (!badge->isVisible()) continue;
        shown << badge->tip();
        EXPECT_GE(badge->geometry().top(), t->ribbon->mapToGlobal(QPoint(0, t->ribbon->height() - 4)).y())
            << badge->tip().toStdString();
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"G", "P"}));
    QTest::keyClick(t->form.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    for (const KeyTipWindow* badge : t->ribbon->findChildren<KeyTipWindow*>()) EXPECT_FALSE(badge->isVisible());
}

}  // namespace
