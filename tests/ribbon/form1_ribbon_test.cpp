// The ribbon in the real main window, with its real handler: the key tips of both
// tabs, the view switch made with them, and the shrink sequence of both views.

#include "main_window/form1.h"
#include "paint_watch.h"
#include "reported_errors.h"
#include "ribbon/key_tips.h"
#include "ribbon/look/color_scheme.h"
#include "ribbon/look/ribbon_layout.h"
#include "ribbon/model/bar_manager.h"
#include "ribbon/ribbon_surface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

using main_window::TForm1;
using namespace ribbon;

// Collects the group captions in the order the layout lists them. Comparing this list is how the
// tests tell the Design view from the MSI view.
QStringList captions(const RibbonLayout& layout) {
    QStringList out;
    for (const GroupBox& g : layout.groups) out << g.captionText;
    return out;
}

// Tips by object name, so two windows can be compared.
QMap<QString, QString> byName(const KeyTipMap& tips) {
    QMap<QString, QString> out;
    // Keys each tip by its object's objectName, so maps built from two separate TForm1 windows can
    // compare equal even though their object pointers differ. QMap::insert keeps only the last tip
    // when two objects share a name.
    for (auto it = tips.begin(); it != tips.end(); ++it) out.insert(it.key()->objectName(), it.value());
    return out;
}

TEST(Form1KeyTips, BothTabsHaveUniqueStableLetters) {
    TForm1 form;
    const QMap<QString, QString> tabs = byName(tabKeyTips(*form.tdxr));
    EXPECT_EQ(tabs, (QMap<QString, QString>{{"tdxrTab1", "P"}, {"tdxrTab2", "G"}}));
    // The item level of the Project tab holds tips for its three large buttons and also for its
    // two bars, which carry the group tips.
    const QMap<QString, QString> project = byName(itemKeyTips(*form.tdxrTab1, form.dxBarManager1));
    EXPECT_EQ(project, (QMap<QString, QString>{{"dxBarLargeButton1", "Q"},  // Quick Start
                                               {"dxBarLargeButton3", "B"},  // Basic Setup
                                               {"dxBarLargeButton2", "P"},  // Project Setup
                                               {"dxBarManager1Bar1", "N"},  // group New
                                               {"dxBarManager1Bar2", "M"}}));  // group Manage
    const QMap<QString, QString> general = byName(itemKeyTips(*form.tdxrTab2, form.dxBarManager1));
    EXPECT_EQ(general, (QMap<QString, QString>{{"dxBarLargeButton6", "D"},  // Design
                                               {"dxBarLargeButton4", "M"},  // MSI
                                               {"dxBarLargeButton5", "P"},  // Product Details
                                               {"dxBarLargeButton7", "E"},  // Deploy
                                               {"dxBarLargeButton12", "O"},  // Options
                                               {"dxBarLargeButton11", "F"},  // Find
                                               {"dxBarLargeButton9", "R"},  // Run
                                               {"dxBarLargeButton10", "B"},  // Debug
                                               {"dxBarLargeButton8", "S"},  // Reset
                                               {"dxBarManager1Bar3", "V"},  // group View
                                               {"dxBarManager1Bar4", "I"},  // group Design
                                               {"dxBarManager1Bar5", "ZM"},  // group MSI
                                               {"dxBarManager1Bar6", "U"}}));  // group Run
    // Within one level, no tip may start with another tip, so every typed sequence leads to at
    // most one item. Two equal tips also fail this check. "ZM" passes only because no other
    // General tip is "Z". Elements are compared by address, so a tip is never checked against
    // itself.
    for (const auto* level : {&tabs, &project, &general})
        for (const QString& a : *level)
            for (const QString& b : *level)
                if (&a != &b) {
                    EXPECT_FALSE(b.startsWith(a)) << b.toStdString() << " starts with " << a.toStdString();
                }
    // A second start derives the same letters.
    TForm1 again;
    // A second, fresh window must derive exactly the same letters for both levels.
    EXPECT_EQ(byName(itemKeyTips(*again.tdxrTab2, again.dxBarManager1)), general);
    EXPECT_EQ(byName(tabKeyTips(*again.tdxr)), tabs);
}

// The window shown and active, counting the ribbon's layouts and repaints.
struct ShownForm {
    TForm1 form;
    int layouts = 0;
    // Counts repaints whose shown layout holds both Design and MSI, or neither of them, meaning a
    // frame caught between the two views.
    int mixedPaints = 0;
    PaintWatch ribbonPaints{form.tdxr, [this] {
                                const QStringList groups = captions(form.tdxr->shownLayout());
                                // The two contains() results are equal only when both groups are
                                // shown or both are missing. Either case counts as a mixed paint.
                                if (groups.contains("Design") == groups.contains("MSI")) ++mixedPaints;
                            }};

    ShownForm() {
        // Connected before show(), so layouts done while showing are counted too. reset() zeroes
        // the counter before the step a test measures.
        QObject::connect(form.tdxr, &TdxRibbon::layoutRecalculated, [this] { ++layouts; });
        form.show();
        form.activateWindow();
        // Key events go to QApplication::focusWidget(), which needs the window to be active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        // Flushes the pending layout and paint work, so the counters that reset() clears start
        // from a settled window.
        QCoreApplication::processEvents();
    }
    void reset() {
        // The chained assignment zeroes all three counters. Clearing the painted region means only
        // repaints after this point are checked.
        layouts = ribbonPaints.paints = mixedPaints = 0;
        ribbonPaints.painted = QRegion();
    }

    // Keys go where the application would send them: the focused widget, or the form when nothing
    // has focus.
    QWidget* receiver() {
        if (QWidget* focus = QApplication::focusWidget()) return focus;
        return &form;
    }
    void keys(const QString& keys) {
        for (const QChar key : keys) {
            // '^' stands for pressing and releasing Alt, which starts key tips at the tab level.
            // Every other character is clicked as its Latin-1 key.
            if (key == QLatin1Char('^')) {
                QTest::keyPress(receiver(), Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(receiver(), Qt::Key_Alt);
            } else {
                QTest::keyClick(receiver(), key.toLatin1());
            }
            // Events are processed after each key, so the next key meets the state this one left.
            QCoreApplication::processEvents();
        }
    }
    void click(TdxBarLargeButton* button) {
        // Clicks the centre of the button's shown rectangle, so the click goes through the
        // ribbon's own hit testing. The ASSERT returns from click() only when the button is not
        // shown, but the failure is still recorded.
        const ButtonBox* box = form.tdxr->shownLayout().findButton(button);
        ASSERT_TRUE(box);
        QTest::mouseClick(form.tdxr, Qt::LeftButton, {}, box->rect.center());
        QCoreApplication::processEvents();
    }

    struct Outcome {
        bool design, msi;
        QStringList groups;
        int page, layouts, paints, mixed;
        // The defaulted == compares every field in turn, so one EXPECT_EQ compares the whole
        // outcome of a key switch with that of a mouse switch.
        bool operator==(const Outcome&) const = default;
    };
    Outcome now() const {
        return {form.dxBarLargeButton6->Down(),
                form.dxBarLargeButton4->Down(),
                captions(form.tdxr->shownLayout()),
                form.cxPageControl1->activePageIndex(),
                layouts,
                ribbonPaints.paints,
                mixedPaints};
    }
};

// Found by gtest through argument-dependent lookup, so a failed Outcome comparison prints each
// field rather than raw bytes.
void PrintTo(const ShownForm::Outcome& o, std::ostream* os) {
    *os << "design=" << o.design << " msi=" << o.msi << " groups=" << o.groups.join(',').toStdString()
        << " page=" << o.page << " layouts=" << o.layouts << " paints=" << o.paints << " mixed=" << o.mixed;
}

TEST(Form1KeyTips, TheMsiKeyTipsGiveWhatAMouseClickGives) {
    ShownForm mouse;
    mouse.reset();
    mouse.click(mouse.form.dxBarLargeButton4);
    const ShownForm::Outcome clicked = mouse.now();
    // After the click, MSI is down and Design is up, the MSI groups are shown, the page control is
    // on page 1, and there was exactly one layout and one paint with no mixed frame.
    EXPECT_EQ(clicked, (ShownForm::Outcome{false, true, {"View", "MSI", "Run"}, 1, 1, 1, 0}));

    ShownForm keys;
    keys.keys("^g");
    EXPECT_EQ(keys.form.tdxr->keyTips()->currentLevel(), KeyTipController::Level::Items);
    // Resetting after "^g" counts only what "m" does, just as the mouse side reset right before
    // its click.
    keys.reset();
    keys.keys("m");
    EXPECT_EQ(keys.now(), clicked);
    // Choosing an item ends key-tip mode.
    EXPECT_FALSE(keys.form.tdxr->keyTips()->isActive());

    // And back to the design view the same way.
    keys.keys("^gd");
    // Both windows are reset after their switch back, so the counters read zero here. Only the
    // groups and the Design state are compared below.
    keys.reset();
    mouse.reset();
    mouse.click(mouse.form.dxBarLargeButton6);
    EXPECT_EQ(keys.now().groups, (QStringList{"View", "Design", "Run"}));
    EXPECT_EQ(keys.now().design, true);
    // reportedErrors() must stay empty over both switches in both windows.
    EXPECT_TRUE(reportedErrors().isEmpty()) << reportedErrors().join('\n').toStdString();
}

// A view switch leaves the tabs as they are, so only the group area is drawn again; a change that
// does touch the tab row repaints it, also when a bracket held it back, also when no tab moved.
TEST(Form1Repaint, TheTabRowIsRepaintedOnlyWhenWhatItShowsChanged) {
    // prepare runs before the tab's rectangle is measured, and change runs after reset().
    // tabRowRepainted is what the painted region must show about the tab row.
    struct Case {
        const char* name;
        std::function<void(TForm1&)> prepare, change;
        bool tabRowRepainted;
    };
    // value(1) gives an empty string when there are fewer than two schemes, and the next assert
    // stops the test in that case.
    const QString otherScheme = ColorSchemes::names().value(1);
    ASSERT_FALSE(otherScheme.isEmpty());
    // Returns a setter for the General tab's caption, so one helper serves as both prepare and
    // change.
    const auto caption = [](const QString& text) { return [text](TForm1& f) { f.tdxrTab2->SetCaption(text); }; };
    const QList<Case> cases{
        {"view switch", {}, [](TForm1& f) { f.dxBarLargeButton4->click(); }, false},
        {"scheme held back by the manager's bracket",
         {},
         [&](TForm1& f) {
             // The scheme change made inside the manager's update bracket still has to repaint the
             // tab row once the bracket closes.
             f.dxBarManager1->beginUpdate();
             f.tdxr->SetColorSchemeName(otherScheme);
             f.dxBarManager1->endUpdate();
         },
         true},
        // Figures are all as wide as each other, so the tab keeps its rectangle.
        {"caption as wide as before", caption("General 1"), caption("General 2"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownForm s;
        if (c.prepare) c.prepare(s.form);
        QCoreApplication::processEvents();
        // The tab's rectangle before the change. Every case must keep it, so a tab-row repaint can
        // never be caused by a moving tab.
        const QRect tabBefore = s.form.tdxr->shownLayout().findTab(s.form.tdxrTab2)->rect;
        s.reset();
        c.change(s.form);
        QCoreApplication::processEvents();
        const RibbonLayout& layout = s.form.tdxr->shownLayout();
        ASSERT_EQ(layout.findTab(s.form.tdxrTab2)->rect, tabBefore);
        ASSERT_GE(s.ribbonPaints.paints, 1);
        // Every change, including a plain view switch, must repaint the whole group area.
        EXPECT_TRUE(s.ribbonPaints.painted.contains(layout.groupArea));
        // The selected tab reaches over the area's top line: the row above it is the tabs' own.
        const QRect tabsAboveTheArea = layout.tabRow.adjusted(0, 0, 0, -1);
        EXPECT_EQ(s.ribbonPaints.painted.intersects(tabsAboveTheArea), c.tabRowRepainted);
    }
}

// One line per width: what the layout shows, enough to tell every shrink step apart.
QString signature(const RibbonLayout& l) {
    // Each group is written as its caption, then "*" when it is collapsed, then "@" and its left
    // edge. Together with the height, the hidden flag and the two arrow flags, this line differs
    // for every shrink step.
    QStringList groups;
    for (const GroupBox& g : l.groups)
        groups << QStringLiteral("%1%2@%3").arg(g.captionText, g.collapsed ? "*" : "").arg(g.rect.left());
    return QStringLiteral("%1 hidden=%2 arrows=%3%4 | %5")
        .arg(l.height)
        .arg(l.tooSmall)
        .arg(!l.scrollLeft.isEmpty())
        .arg(!l.scrollRight.isEmpty())
        .arg(groups.join(' '));
}

TEST(Form1Narrow, BothViewsShrinkFromTheRightAndComeBackInReverse) {
    ShownForm s;
    for (TdxBarLargeButton* view : {s.form.dxBarLargeButton6, s.form.dxBarLargeButton4}) {
        SCOPED_TRACE(view->Caption().toStdString());
        view->click();
        // At 1022 pixels wide, every group of either view shows at full size, which is checked by
        // collapsedCount being 0.
        s.form.resize(1022, 813);
        QCoreApplication::processEvents();
        const RibbonLayout& layout = s.form.tdxr->shownLayout();
        const QString wide = signature(layout);
        ASSERT_FALSE(layout.groups.isEmpty());
        EXPECT_EQ(layout.collapsedCount, 0);
        // right() + 1 is the first column after the last group, and the 4-pixel margin is added to
        // it. If the last group ends at x = 900, natural is 905, the narrowest width with no
        // collapsed group.
        const int natural = layout.groups.back().rect.right() + 1 + 4;

        // Every few pixels, and on both sides of each line a step is drawn at.
        QList<int> widths{natural, natural - 1, 300, 299};
        for (int width = 1022; width >= 200; width -= 5) widths << width;
        std::sort(widths.begin(), widths.end(), std::greater<>());
        // The list is sorted widest first and duplicates are dropped, such as natural falling on
        // one of the 5-pixel widths.
        widths.erase(std::unique(widths.begin(), widths.end()), widths.end());

        QMap<int, QString> down;
        QSet<const TdxBar*> collapsed;
        for (const int width : widths) {
            s.form.resize(width, 813);
            QCoreApplication::processEvents();
            const RibbonLayout& l = s.form.tdxr->shownLayout();
            down.insert(width, signature(l));
            ASSERT_EQ(s.form.tdxr->width(), width);
            // Below 300 pixels the ribbon marks itself too small and shows no groups.
            if (width < 300) {
                ASSERT_TRUE(l.tooSmall) << width;
                ASSERT_TRUE(l.groups.isEmpty());
                // The view area takes the room the group area gave up.
                ASSERT_EQ(s.form.cxPageControl1->geometry().top(), l.height);
                continue;
            }
            ASSERT_FALSE(l.tooSmall) << width;
            // Steps only ever add up going narrower: a group once collapsed stays so.
            QSet<const TdxBar*> now;
            for (const GroupBox& g : l.groups)
                if (g.collapsed) now.insert(g.bar);
            // QSet::contains with a set argument tests for a superset, so no group may expand
            // again while the window narrows.
            ASSERT_TRUE(now.contains(collapsed)) << width;
            ASSERT_EQ(l.collapsedCount, now.size()) << width;
            collapsed = now;
            // A group is collapsed exactly when the width is below natural.
            ASSERT_EQ(l.collapsedCount == 0, width >= natural) << width;
            // With no scrolling, the last group plus the 4-pixel margin must fit the width. Scroll
            // arrows may appear only once some group is already collapsed.
            if (l.maxScroll == 0) {
                ASSERT_LE(l.groups.back().rect.right() + 1 + 4, width) << width;
            } else {
                ASSERT_GT(l.collapsedCount, 0) << "arrows only once collapsing is not enough";
            }
            for (const GroupBox& g : l.groups)
                if (g.collapsed) {
                    // A collapsed group shows no buttons, only its drop-down, which lies inside
                    // the group's rectangle.
                    ASSERT_TRUE(g.buttons.isEmpty());
                    ASSERT_TRUE(g.rect.contains(g.dropDown));
                }
        }
        // Widening through the same widths in reverse must give back each signature recorded on
        // the way down, so no step depends on the direction of the resize.
        for (auto it = widths.rbegin(); it != widths.rend(); ++it) {
            const int width = *it;
            s.form.resize(width, 813);
            QCoreApplication::processEvents();
            ASSERT_EQ(signature(s.form.tdxr->shownLayout()), down.value(width)) << "widening to " << width;
        }
        EXPECT_EQ(signature(s.form.tdxr->shownLayout()), wide);
    }
}

TEST(Form1Narrow, TheMsiViewsRunGroupCollapsesFirstAndDropsDownItsButtons) {
    ShownForm s;
    s.click(s.form.dxBarLargeButton4);
    // One pixel below natural is the narrowest point where the first collapse must already have
    // happened.
    const int natural = s.form.tdxr->shownLayout().groups.back().rect.right() + 1 + 4;
    s.form.resize(natural - 1, 813);
    QCoreApplication::processEvents();
    const RibbonLayout& l = s.form.tdxr->shownLayout();
    ASSERT_EQ(captions(l), (QStringList{"View", "MSI", "Run"}));
    EXPECT_FALSE(l.groups[1].collapsed);
    // In the MSI view, Run is the first group to collapse, while MSI stays open.
    ASSERT_TRUE(l.groups[2].collapsed);
    // The collapsed group wears its first pictured button's picture.
    EXPECT_EQ(l.groups[2].pictureIndex, s.form.dxBarLargeButton9->LargeImageIndex());

    // The drop-down is a surface of its own. Its first group lists the collapsed group's buttons,
    // and value(0) gives an empty group when it has none, so the list would then compare as empty.
    RibbonSurface* popup = s.form.tdxr->openGroupDropDown(s.form.dxBarManager1Bar6);
    ASSERT_TRUE(popup);
    QStringList inside;
    for (const ButtonBox& b : popup->shownLayout().groups.value(0).buttons) inside << b.button->Caption();
    EXPECT_EQ(inside, (QStringList{"Run", "Debug", "Reset"}));
    s.form.tdxr->closeDropDowns();
    EXPECT_TRUE(reportedErrors().isEmpty()) << reportedErrors().join('\n').toStdString();
}

}  // namespace
