// The main window as assistive technology reads it: a frame, the shown picture
// named for its view, the status bar, and nothing that is hidden; the ribbon's
// items in whichever window and drop-down shows them, and their key tip paths;
// and what a screen reader is told as the user acts, only while one listens.

#include "forms/forms_accessibility.h"
#include "main_window/form1.h"
#include "ribbon/hint_window.h"
#include "ribbon/key_tips.h"
#include "ribbon/ribbon_surface.h"
#include "ribbon/status_bar.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

using main_window::TForm1;

struct ShownForm {
    ShownForm() {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    QAccessibleInterface* window() { return QAccessible::queryAccessibleInterface(&form); }
    TForm1 form;
};

// Every interface below `node`, checking on the way that each child knows its place.
QList<QAccessibleInterface*> descendants(QAccessibleInterface* node) {
    QList<QAccessibleInterface*> all;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        EXPECT_NE(child, nullptr) << "child " << i << " of " << node->text(QAccessible::Name).toStdString();
        if (!child) continue;
        EXPECT_EQ(node->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), node) << child->text(QAccessible::Name).toStdString();
        all << child << descendants(child);
    }
    return all;
}

QList<QAccessibleInterface*> withRole(const QList<QAccessibleInterface*>& nodes, QAccessible::Role role) {
    QList<QAccessibleInterface*> found;
    for (QAccessibleInterface* node : nodes)
        if (node->role() == role) found << node;
    return found;
}

TEST(Accessibility, WindowIsAFrameNamedByItsCaptionHoldingOnlyWhatIsShown) {
    ShownForm s;
    // A window shown once and hidden again, as a hint's is, leaves the application's list.
    QWidget hint(nullptr, Qt::ToolTip);
    hint.show();
    hint.hide();
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_EQ(application->childCount(), 1);
    QAccessibleInterface* window = application->child(0);
    EXPECT_EQ(window, s.window());
    EXPECT_EQ(application->indexOfChild(window), 0);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Form1");
    const QList<QAccessibleInterface*> all = descendants(window);
    for (QAccessibleInterface* node : all)
        EXPECT_FALSE(node->state().invisible) << node->text(QAccessible::Name).toStdString() << " is hidden";
    EXPECT_EQ(withRole(all, QAccessible::Graphic).size(), 1) << "only the shown page's picture";
    const QList<QAccessibleInterface*> statusBars = withRole(all, QAccessible::StatusBar);
    ASSERT_EQ(statusBars.size(), 1);
    EXPECT_EQ(statusBars[0]->object(), s.form.dxRibbonStatusBar1);
}

TEST(Accessibility, ShownPictureIsAnImageNamedForItsViewWithItsSize) {
    ShownForm s;
    const struct {
        const char* step;
        ribbon::TdxBarLargeButton* TForm1::*press;
        forms::TImage* TForm1::*picture;
        const char* name;
        QSize size;
    } steps[] = {
        {"after the show", nullptr, &TForm1::Image1, "Design view", {1013, 713}},
        {"after MSI", &TForm1::dxBarLargeButton4, &TForm1::Image2, "MSI view", {1011, 714}},
        {"after Design", &TForm1::dxBarLargeButton6, &TForm1::Image1, "Design view", {1013, 713}},
    };
    for (const auto& step : steps) {
        if (step.press) (s.form.*step.press)->click();
        const QList<QAccessibleInterface*> images = withRole(descendants(s.window()), QAccessible::Graphic);
        ASSERT_EQ(images.size(), 1) << step.step;
        QAccessibleInterface* image = images[0];
        forms::TImage* picture = s.form.*step.picture;
        EXPECT_EQ(image->object(), picture) << step.step;
        EXPECT_EQ(image->text(QAccessible::Name), step.name) << step.step;
        ASSERT_NE(image->imageInterface(), nullptr);
        EXPECT_EQ(image->imageInterface()->imageSize(), step.size) << step.step;
        // On screen: the picture from the page's top-left corner, cut off where the page ends.
        const QRect page(picture->mapToGlobal(QPoint(0, 0)), picture->size());
        EXPECT_EQ(image->rect(), QRect(page.topLeft(), step.size) & page) << step.step;
        EXPECT_LT(image->rect().height(), step.size.height()) << "the laid-out window cuts the picture off";
    }
}

// The layout's text-height scale moves and sizes the page, never the picture on it.
TEST(Accessibility, OnAScaledLayoutThePictureKeepsItsNaturalSize) {
    const forms::TForm::TextHeightOverride twiceAsHigh([](const QFont&) { return 26; });
    ShownForm s;
    ASSERT_EQ(s.form.layoutScale(), 2.0);
    QAccessibleInterface* image = QAccessible::queryAccessibleInterface(s.form.Image1);
    EXPECT_EQ(image->imageInterface()->imageSize(), QSize(1013, 713));
    const QRect page(s.form.Image1->mapToGlobal(QPoint(0, 0)), s.form.Image1->size());
    ASSERT_GT(page.width(), 1013) << "a page this narrow would cut either size alike";
    EXPECT_EQ(image->rect(), QRect(page.topLeft(), QSize(1013, 713)) & page);
}

// Where a node sits, up to the window: "button Run < group Run < panel General < ribbon Ribbon".
QString path(QAccessibleInterface* node) {
    static const QHash<QAccessible::Role, QString> kinds{
        {QAccessible::PushButton, "button"}, {QAccessible::RadioButton, "button"},  {QAccessible::Grouping, "group"},
        {QAccessible::ButtonMenu, "menu"},   {QAccessible::PopupMenu, "drop-down"}, {QAccessible::ToolBar, "ribbon"},
        {QAccessible::PageTab, "tab"},       {QAccessible::PageTabList, "tabs"},    {QAccessible::Client, "panel"}};
    QStringList steps;
    for (; node && node->role() != QAccessible::Window; node = node->parent())
        steps << kinds.value(node->role(), "?") + ' ' + node->text(QAccessible::Name);
    return steps.join(" < ");
}

bool ownedBy(const QObject* object, const QObject* owner) {
    while (object && object != owner) object = object->parent();
    return object;
}

// The width at which the rightmost group is the first to collapse.
// (The design view's groups fit any ribbon's width; the MSI view's do not.)
int collapsingWidth(const TForm1& form) { return form.tdxr->shownLayout().groups.back().rect.right() + 4; }

// Two windows, one in the design view, the other in the MSI view, narrowed and showing drop-downs:
// each window's tree holds only its own items, every one inside the surface that shows it, and key
// tip paths follow each window's layout.
TEST(Accessibility, EachOfTwoWindowsShowsItsOwnItemsWhereverTheyAreDroppedDown) {
    const QStringList kDesignButtons{"Deploy", "Design", "MSI", "Product Details", "Run"};
    const QStringList kMsiButtons{"Debug", "Design", "Find", "MSI", "Options", "Reset", "Run"};
    ShownForm wide;
    ShownForm narrow;
    narrow.form.dxBarLargeButton4->click();
    narrow.form.resize(collapsingWidth(narrow.form), narrow.form.height());
    QCoreApplication::processEvents();
    const struct {
        const char* name;
        std::function<void(TForm1&)> open;
        qsizetype dropDowns;
        QStringList narrowButtons;
        ribbon::TdxBarLargeButton* TForm1::*probe;
        const char* narrowPath;
        const char* narrowKeys;
        const char* widePath;
        const char* wideKeys;
    } cases[] = {
        {"a group's drop-down", [](TForm1& f) { f.tdxr->openGroupDropDown(f.dxBarManager1Bar6); }, 1, kMsiButtons,
         &TForm1::dxBarLargeButton9,
         "button Run < drop-down Run < menu Run < group Run < panel General < ribbon Ribbon", "Alt, G, U, R",
         "button Run < group Run < panel General < ribbon Ribbon", "Alt, G, R"},
        {"the minimised ribbon's drop-down",
         [](TForm1& f) {
             f.tdxr->setMinimized(true);
             f.tdxr->openMinimizedDropDown();
         },
         1,
         {"Design", "Find", "MSI", "Options"},
         &TForm1::dxBarLargeButton6,
         "button Design < group View < drop-down Ribbon < ribbon Ribbon",
         "Alt, G, D",
         "button Design < group View < panel General < ribbon Ribbon",
         "Alt, G, D"},
        {"a group's drop-down from the minimised one",
         [](TForm1& f) {
             f.tdxr->setMinimized(true);
             if (ribbon::RibbonSurface* minimized = f.tdxr->openMinimizedDropDown())
                 f.tdxr->openGroupDropDown(f.dxBarManager1Bar6, minimized);
         },
         2, kMsiButtons, &TForm1::dxBarLargeButton9,
         "button Run < drop-down Run < menu Run < group Run < drop-down Ribbon < ribbon Ribbon", "Alt, G, U, R",
         "button Run < group Run < panel General < ribbon Ribbon", "Alt, G, R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(narrow.form);
        QCoreApplication::processEvents();
        ASSERT_EQ(narrow.form.tdxr->dropDowns().size(), c.dropDowns);
        QAccessibleInterface* dropped = QAccessible::queryAccessibleInterface(narrow.form.*c.probe);
        EXPECT_EQ(path(dropped), c.narrowPath);
        EXPECT_EQ(dropped->text(QAccessible::Accelerator), c.narrowKeys);
        QAccessibleInterface* inPlace = QAccessible::queryAccessibleInterface(wide.form.*c.probe);
        EXPECT_EQ(path(inPlace), c.widePath);
        EXPECT_EQ(inPlace->text(QAccessible::Accelerator), c.wideKeys);

        for (ShownForm* shown : {&wide, &narrow}) {
            // The minimised ribbon's drop-down, a window of its own, is the ribbon's child.
            const QList<QAccessibleInterface*> nodes = descendants(shown->window());
            QStringList buttons;
            for (QAccessibleInterface* node : nodes) {
                const std::string where = path(node).toStdString();
                EXPECT_FALSE(node->state().invisible) << where;
                // A collapsed group's button has no object of its own: its group's bar stands for it.
                const QObject* object = node->object() ? node->object() : node->parent()->object();
                EXPECT_TRUE(ownedBy(object, &shown->form)) << where << " is the other window's";
                const bool button = node->role() == QAccessible::PushButton || node->role() == QAccessible::RadioButton;
                if (!button && node->role() != QAccessible::ButtonMenu) continue;
                if (button) buttons << node->text(QAccessible::Name);
                QAccessibleInterface* host = node->parent();
                while (host && !qobject_cast<QWidget*>(host->object())) host = host->parent();
                EXPECT_TRUE(host && host->rect().contains(node->rect())) << where;
            }
            buttons.sort();
            EXPECT_EQ(buttons, shown == &wide ? kDesignButtons : c.narrowButtons)
                << (shown == &wide ? "wide" : "narrow");
        }
        narrow.form.tdxr->closeDropDowns();
        narrow.form.tdxr->setMinimized(false);
        QCoreApplication::processEvents();
    }
}

// The groups in one line: caption, * when collapsed, left edge and buttons of each.
QString signature(const ribbon::RibbonLayout& layout) {
    QStringList groups;
    for (const ribbon::GroupBox& g : layout.groups) {
        QStringList buttons;
        for (const ribbon::ButtonBox& b : g.buttons) buttons << b.button->Caption();
        groups << QStringLiteral("%1%2@%3[%4]")
                      .arg(g.captionText, g.collapsed ? "*" : "")
                      .arg(g.rect.left())
                      .arg(buttons.join(','));
    }
    return groups.join(' ');
}

// Minimised, the groups a key tip path reads are laid out by the ribbon's own pass, not by each
// question; every change of what they depend on is followed.
TEST(Accessibility, MinimisedTheGroupsAreLaidOutOncePerPassAndFollowEveryChange) {
    const struct FontKept {
        ~FontKept() { QApplication::setFont(font); }
        QFont font = QApplication::font();
    } fontKept;
    ShownForm s;
    ribbon::TdxRibbon* ribbon = s.form.tdxr;
    s.form.dxBarLargeButton4->click();
    QCoreApplication::processEvents();
    const int collapsing = collapsingWidth(s.form);
    const auto keysOf = [ribbon](QObject* item) { return ribbon::keyTipPath(*ribbon, item); };
    const struct {
        const char* name;
        std::function<void()> change;
        QObject* probe;
        const char* keys;
    } steps[] = {
        {"minimised", [&] { ribbon->setMinimized(true); }, s.form.dxBarLargeButton10, "Alt, G, B"},
        {"on the other tab", [&] { ribbon->setActiveTab(s.form.tdxrTab1); }, s.form.dxBarLargeButton1, "Alt, P, Q"},
        {"back on the General tab", [&] { ribbon->setActiveTab(s.form.tdxrTab2); }, s.form.dxBarLargeButton10,
         "Alt, G, B"},
        {"narrowed", [&] { s.form.resize(collapsing, s.form.height()); }, s.form.dxBarLargeButton10, "Alt, G, U, B"},
        {"widened just enough", [&] { s.form.resize(collapsing + 1, s.form.height()); }, s.form.dxBarManager1Bar6, ""},
        {"in a larger font",
         [&] {
             QFont bigger(QStringLiteral("DejaVu Sans"));
             bigger.setPixelSize(QFontMetrics(s.form.dxBarManager1->Font()).height() + 6);
             QApplication::setFont(bigger);
         },
         s.form.dxBarManager1Bar6, "Alt, G, U"},
        {"with a button hidden", [&] { s.form.dxBarLargeButton6->SetVisible(ribbon::TdxBarItemVisible::ivNever); },
         s.form.dxBarLargeButton6, ""},
        {"in the design view", [&] { s.form.dxBarLargeButton6->click(); }, s.form.dxBarLargeButton10, ""},
    };
    QString before;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        QCoreApplication::processEvents();
        const ribbon::RibbonLayout& groups = ribbon->groupsLayout();
        EXPECT_EQ(signature(groups), signature(ribbon->dropDownLayout(nullptr))) << "as the drop-down would open";
        EXPECT_NE(signature(groups), before) << "the step changes the groups";
        before = signature(groups);

        // What a screen reader asks over and over: every group's and button's place, state and keys.
        QSignalSpy layouts(ribbon, &ribbon::TdxRibbon::layoutRecalculated);
        for (QObject* item : s.form.dxBarManager1->children()) {
            keysOf(item);
            if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item)) {
                node->rect();
                node->state();
                node->parent();
            }
        }
        EXPECT_EQ(layouts.count(), 0);
        EXPECT_EQ(&ribbon->groupsLayout(), &groups) << "read in place, not laid out again";
        EXPECT_EQ(keysOf(step.probe), step.keys);
    }

    // Open, the drop-down's own layout is the one read; restored, the ribbon's.
    ribbon::RibbonSurface* popup = ribbon->openMinimizedDropDown();
    ASSERT_TRUE(popup);
    EXPECT_EQ(&ribbon->groupsLayout(), &popup->shownLayout());
    ribbon->setMinimized(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(&ribbon->groupsLayout(), &ribbon->shownLayout());
}

// The view pair is a radio pair whose checked state follows Down however it changes; the ribbon
// is expandable and collapses while minimised. (The events that go with them need a live bridge,
// which the offscreen platform has not: the end-to-end tests read them.)
TEST(Accessibility, TheViewPairIsARadioPairAndTheRibbonCollapses) {
    ShownForm s;
    QAccessibleInterface* design = QAccessible::queryAccessibleInterface(s.form.dxBarLargeButton6);
    QAccessibleInterface* msi = QAccessible::queryAccessibleInterface(s.form.dxBarLargeButton4);
    QAccessibleInterface* run = QAccessible::queryAccessibleInterface(s.form.dxBarLargeButton9);
    EXPECT_EQ(run->role(), QAccessible::PushButton);
    EXPECT_FALSE(run->state().checkable);
    const struct {
        const char* step;
        std::function<void()> act;
        bool designChecked;
    } steps[] = {
        {"after the show", [] {}, true},
        {"MSI clicked", [&] { s.form.dxBarLargeButton4->click(); }, false},
        {"Design down without a click", [&] { s.form.dxBarLargeButton6->SetDown(true); }, true},
    };
    for (const auto& step : steps) {
        step.act();
        for (QAccessibleInterface* node : {design, msi}) {
            EXPECT_EQ(node->role(), QAccessible::RadioButton) << step.step;
            EXPECT_TRUE(node->state().checkable) << step.step;
            EXPECT_EQ(node->text(QAccessible::Description), "") << "the hint only repeats the caption";
        }
        EXPECT_EQ(design->state().checked, step.designChecked) << step.step;
        EXPECT_EQ(msi->state().checked, !step.designChecked) << step.step;
    }
    QAccessibleInterface* ribbon = QAccessible::queryAccessibleInterface(s.form.tdxr);
    for (const bool minimized : {true, false}) {
        s.form.tdxr->setMinimized(minimized);
        EXPECT_TRUE(ribbon->state().expandable);
        EXPECT_EQ(ribbon->state().collapsed, minimized);
        EXPECT_EQ(ribbon->state().expanded, !minimized);
    }
}

// A screen reader's coming and going is followed without asking Qt, which would wake its bridge.
TEST(Accessibility, WhetherAScreenReaderListensFollowsTheBridge) {
    ShownForm s;
    EXPECT_FALSE(forms::accessibilityActive());
    QAccessible::setActive(true);
    EXPECT_TRUE(forms::accessibilityActive());
    QAccessible::setActive(false);
    EXPECT_FALSE(forms::accessibilityActive());
}

// An index out of range shows no page; with a screen reader listening that is no page to speak of.
TEST(Accessibility, AnIndexOutOfRangeShowsNoPageWhileAScreenReaderListens) {
    ShownForm s;
    QAccessible::setActive(true);
    QAccessible::queryAccessibleInterface(s.form.cxPageControl1);
    for (const int index : {7, -1, 1}) {
        s.form.cxPageControl1->setActivePageIndex(index);
        EXPECT_EQ(s.form.cxPageControl1->activePageIndex(), index == 1 ? 1 : -1) << index;
    }
    QAccessible::setActive(false);
}

// While Alt shows the tabs' badges the selected tab has the keyboard and says the key tips; its
// key tip path is its binding, in the place AT-SPI keeps for a shortcut.
TEST(Accessibility, TheTabSaysTheKeyTipsWhileAltShowsThem) {
    ShownForm s;
    ribbon::KeyTipController* keys = s.form.tdxr->keyTips();
    QAccessibleInterface* general = QAccessible::queryAccessibleInterface(s.form.tdxrTab2);
    EXPECT_EQ(general->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              (QStringList{"G", "", "Alt, G"}));
    const struct {
        const char* step;
        std::function<void()> act;
        bool focused;
        const char* description;
    } steps[] = {
        {"before", [] {}, false, ""},
        {"alt", [&] { keys->enter(); }, true, "Key tips: Project P, General G"},
        {"g", [&] { QTest::keyClick(&s.form, Qt::Key_G); }, true, ""},
        {"alt, minimised",
         [&] {
             keys->leave();
             s.form.tdxr->setMinimized(true);
             keys->enter();
         },
         true, "Ribbon minimized. Key tips: Project P, General G"},
        {"off", [&] { keys->leave(); }, false, ""},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(general->state().focused, step.focused) << step.step;
        EXPECT_EQ(general->text(QAccessible::Description), step.description) << step.step;
    }
}

// F6 stops on the view's picture, which is then the focused object, and on the status bar's size grip,
// reported where it is drawn rather than as the whole bar.
TEST(Accessibility, F6StopsOnThePictureAndTheGrip) {
    ShownForm s;
    s.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.form));
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();  // from the window, as at start-up
    ribbon::KeyTipController* keys = s.form.tdxr->keyTips();
    ribbon::TdxRibbonStatusBar* bar = s.form.dxRibbonStatusBar1;
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(s.form.Image1);
    QAccessibleInterface* barNode = QAccessible::queryAccessibleInterface(bar);
    ASSERT_EQ(barNode->childCount(), 1);
    QAccessibleInterface* grip = barNode->child(0);
    EXPECT_EQ(grip->role(), QAccessible::Grip);
    EXPECT_EQ(grip->text(QAccessible::Name), "Size grip: arrow keys resize the window");
    const QRect drawn = bar->sizeGripRect();
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(grip->rect(), QRect(bar->mapToGlobal(drawn.topLeft()), drawn.size()));
    const struct {
        const char* stop;
        bool onPicture, onGrip;
    } stops[] = {{"the status bar", false, true},
                 {"the ribbon", false, false},
                 {"the view", true, false},
                 {"the status bar again", false, true}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.stop);
        keys->cycleRegions(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(picture->state().focused, stop.onPicture);
        EXPECT_EQ(grip->state().focused, stop.onGrip);
        EXPECT_FALSE(barNode->state().focused) << "the grip has it, not the bar";
    }
    EXPECT_EQ(picture->text(QAccessible::Name), "Design view");
    // On the grip the arrows resize, and the menu keys find no menu; both are told.
    ASSERT_TRUE(bar->hasFocus());
    QSignalSpy resized(bar, &ribbon::TdxRibbonStatusBar::resizedByKey);
    QSignalSpy noMenu(bar, &ribbon::TdxRibbonStatusBar::noMenu);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
    EXPECT_EQ(resized.size(), 1);
    EXPECT_EQ(noMenu.size(), 2);
}

// The hint is a tool tip that says its text, not an unnamed window.
TEST(Accessibility, TheHintIsAToolTipWithItsText) {
    ShownForm s;
    const QRect anchor(s.form.tdxr->mapToGlobal(QPoint(10, 30)), QSize(40, 60));
    s.form.tdxr->ShowHint(QStringLiteral("Product Details"), anchor, anchor.bottom() + 4);
    ASSERT_TRUE(s.form.tdxr->hintWindow());
    QAccessibleInterface* hint = QAccessible::queryAccessibleInterface(s.form.tdxr->hintWindow());
    EXPECT_EQ(hint->role(), QAccessible::ToolTip);
    EXPECT_EQ(hint->text(QAccessible::Name), "Product Details");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(qApp)->childCount(), 2) << "the window and the hint";
}

// As Qt's own tab widget has it: the tabs in a page tab list, so that a tab is "2 of 2", then the
// shown tab's panel with its groups; minimised there is no panel, and the open drop-down holds them.
TEST(Accessibility, TabsSitInATabListAndGroupsInTheShownTabsPanel) {
    ShownForm s;
    QAccessibleInterface* ribbon = QAccessible::queryAccessibleInterface(s.form.tdxr);
    QAccessibleInterface* general = QAccessible::queryAccessibleInterface(s.form.tdxrTab2);
    const struct {
        const char* step;
        std::function<void()> act;
        QList<QAccessible::Role> parts;
        const char* panel;
    } steps[] = {
        {"after the show", [] {}, {QAccessible::PageTabList, QAccessible::Client}, "General"},
        {"on the other tab",
         [&] { s.form.tdxr->setActiveTab(s.form.tdxrTab1); },
         {QAccessible::PageTabList, QAccessible::Client},
         "Project"},
        {"minimised", [&] { s.form.tdxr->setMinimized(true); }, {QAccessible::PageTabList}, ""},
        {"its drop-down open",
         [&] { s.form.tdxr->openMinimizedDropDown(); },
         {QAccessible::PageTabList, QAccessible::PopupMenu},
         ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        QCoreApplication::processEvents();
        QList<QAccessible::Role> parts;
        for (int i = 0; i < ribbon->childCount(); ++i) parts << ribbon->child(i)->role();
        EXPECT_EQ(parts, step.parts);
        QAccessibleInterface* tabs = general->parent();
        EXPECT_EQ(tabs, ribbon->child(0));
        EXPECT_EQ(tabs->childCount(), 2);
        EXPECT_EQ(tabs->indexOfChild(general), 1);
        if (parts.contains(QAccessible::Client)) {
            EXPECT_EQ(ribbon->child(1)->text(QAccessible::Name), step.panel);
        }
        descendants(ribbon);
    }
}

// Shift+F10 or the Menu key, with the keyboard on the ribbon, opens its menu there, on its item,
// which says whether it is checked; the keyboard stays where it was meanwhile. (That Esc comes back
// to it the end-to-end test with Orca shows: window activation is the platform's.)
TEST(Accessibility, TheRibbonsMenuOpensFromTheKeyboardAndGivesItBack) {
    ShownForm s;
    s.form.activateWindow();
    ribbon::KeyTipController* keys = s.form.tdxr->keyTips();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool minimized;
    } cases[] = {
        {"shift+F10", Qt::Key_F10, Qt::ShiftModifier, false},
        {"the menu key, minimised", Qt::Key_Menu, Qt::NoModifier, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.form.tdxr->setMinimized(c.minimized);
        keys->enter();
        QTest::keyClick(&s.form, Qt::Key_Right);
        const QObject* framed = keys->framed();
        ASSERT_TRUE(framed);
        QTest::keyClick(&s.form, c.key, c.modifiers);
        QMenu* menu = s.form.tdxr->contextMenu();
        ASSERT_TRUE(menu && menu->isVisible());
        ASSERT_TRUE(menu->activeAction());
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(menu->activeAction());
        EXPECT_EQ(item->text(QAccessible::Name), "Minimize the Ribbon");
        EXPECT_EQ(item->role(), QAccessible::CheckBox);
        EXPECT_TRUE(item->state().checkable);
        EXPECT_EQ(item->state().checked, c.minimized);
        EXPECT_EQ(item->parent()->indexOfChild(item), 0) << "reachable from the menu";
        EXPECT_EQ(item->parent()->parent(), QAccessible::queryAccessibleInterface(s.form.tdxr));
        EXPECT_TRUE(keys->isActive()) << "the keyboard stays where it was, to come back to";
        EXPECT_EQ(keys->framed(), framed);
        menu->close();
        keys->leave();
    }
}

}  // namespace
