/*
 * Tests a page control with two sheets. TwoPages builds a window holding a control with the sheets
 * Design and MSI. Its page-changing and change callbacks each log the captions that are visible at
 * the moment of the call into events. That log is cleared once setup is done, so each test sees
 * only the calls it makes. The tests cover selecting by index, the order of the callbacks, hidden
 * tabs and a tab row that follows the font.
 */
#include "ribbon/page_control.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QTest>

namespace {

using ribbon::TcxPageControl;
using ribbon::TcxTabSheet;

struct TwoPages {
    QWidget window;
    TcxPageControl* control = new TcxPageControl(&window);
    TcxTabSheet* first = new TcxTabSheet(control);
    TcxTabSheet* second = new TcxTabSheet(control);
    QStringList events;

    TwoPages() {
        first->SetCaption(QStringLiteral("Design"));
        second->SetCaption(QStringLiteral("MSI"));
        control->resize(400, 300);
        // Changing logs while the old page is still visible, and change logs after the new one
        // shows.
        control->SetOnPageChanging([this](QObject*) { events << QStringLiteral("changing:") + shown(); });
        control->SetOnChange([this](QObject*) { events << QStringLiteral("change:") + shown(); });
        control->SetActivePage(first);
        window.show();
        // Clearing after the first selection and show keeps setup's own callbacks out of the
        // tests.
        events.clear();
    }
    // The captions of the visible pages, Design first; "none" when neither shows.
    QString shown() const {
        QString shown;
        for (TcxTabSheet* page : {first, second})
            if (page->isVisibleTo(control)) shown += page->Caption();
        return shown.isEmpty() ? QStringLiteral("none") : shown;
    }
};

TEST(pageControl, AnIndexSelectsItsPageAndAnyOtherIndexShowsNone) {
    struct Case {
        int index;
        const char* shown;
        int activeIndex;
    };
    for (const Case& c :
         {Case{1, "MSI", 1}, Case{0, "Design", 0}, Case{-1, "none", -1}, Case{2, "none", -1}, Case{7, "none", -1}}) {
        SCOPED_TRACE(c.index);
        TwoPages pages;
        pages.control->setActivePageIndex(c.index);
        EXPECT_EQ(pages.shown(), QString::fromLatin1(c.shown));
        EXPECT_EQ(pages.control->activePageIndex(), c.activeIndex);
    }
}

TEST(pageControl, ChangingRunsBeforeAndChangeAfterButNotForTheShownPage) {
    TwoPages pages;
    pages.control->SetActivePage(pages.second);
    EXPECT_EQ(pages.events, QStringList({QStringLiteral("changing:Design"), QStringLiteral("change:MSI")}));

    pages.events.clear();
    // Choosing the page already shown, by pointer or by index, runs neither callback.
    pages.control->SetActivePage(pages.second);
    pages.control->setActivePageIndex(1);
    EXPECT_TRUE(pages.events.isEmpty());
    EXPECT_EQ(pages.shown(), QStringLiteral("MSI"));
}

TEST(pageControl, HiddenTabsGiveThePagesTheWholeControlAndTurnOffCtrlTab) {
    TwoPages pages;
    pages.control->setFocus();
    // Ctrl+Tab moves from Design to MSI, and the pages start just below the tab row.
    QTest::keyClick(pages.control, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages.shown(), QStringLiteral("MSI"));
    EXPECT_EQ(pages.first->geometry().top(), pages.control->tabRowHeight());

    // Hidden tabs take the control out of focus, so Ctrl+Tab does nothing and the page fills the
    // whole control.
    pages.control->SetHideTabs(true);
    EXPECT_EQ(pages.control->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(pages.control, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages.shown(), QStringLiteral("MSI"));
    EXPECT_EQ(pages.second->geometry(), pages.control->rect());
}

TEST(pageControl, TheTabRowFollowsTheFont) {
    TwoPages pages;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    pages.control->setFont(font);
    const int small = pages.control->tabRowHeight();
    font.setPixelSize(26);
    pages.control->setFont(font);
    // Doubling the pixel size from 13 to 26 must grow the tab row by more than 10, and the pages
    // still start right below it.
    EXPECT_GT(pages.control->tabRowHeight(), small + 10);
    EXPECT_EQ(pages.first->geometry().top(), pages.control->tabRowHeight());
}

}  // namespace
