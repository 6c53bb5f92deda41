/*
 * Tests for the main window TForm1, in two parts. The first checks, on a window that is built but
 * not shown, that its fields, buttons, image list, tabs, bar links and page control carry their
 * stored layout, and that resizing keeps the ribbon on top, the status bar at the bottom and the
 * page control in between. ShownForm then shows the window and processes the events of the show.
 * It counts ribbon layouts and paints, flags any paint where the Design and MSI groups are both
 * shown or both hidden, and clicks buttons at their place in the ribbon's shown layout. The
 * ViewSwitching tests use it to check that each switch between the Design and MSI views sets the
 * groups, the Run buttons and the page, costs one layout and one repaint, and decodes each picture
 * only once. VariantForm builds the window from edited layout text, to check that a group naming
 * no bar is reported and leaves both update brackets closed.
 */
#include "main_window/form1.h"
#include "forms/application.h"
#include "forms/pictures/jpeg_image.h"
#include "paint_watch.h"
#include "reported_errors.h"
#include "ribbon/look/ribbon_layout.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

using main_window::TForm1;
using ribbon::TdxBarButtonStyle;
using ribbon::TdxBarItemVisible;
using ribbon::TdxBarLargeButton;

// Keeps the groups' order, so a test can compare the shown layout with an expected list of
// captions.
QStringList captions(const QList<ribbon::GroupBox>& groups) {
    QStringList out;
    for (const auto& g : groups) out << g.captionText;
    return out;
}

// Gathers the captions of the buttons in every shown group with this caption; a group that is not
// shown gives an empty list.
QStringList buttonsOf(const ribbon::TdxRibbon* ribbon, const QString& group) {
    QStringList out;
    for (const auto& g : ribbon->shownLayout().groups)
        if (g.captionText == group)
            for (const auto& b : g.buttons) out << b.button->Caption();
    return out;
}

// Each field's objectName must equal its member name, and the form must be somewhere up its parent
// chain, not only its direct parent.
TEST(Form1Layout, EveryFieldIsBoundToTheComponentOfItsNameAndAllAreOwnedByTheWindow) {
    TForm1 form;
    const std::pair<QObject*, const char*> fields[] = {
        {form.tdxrTab1, "tdxrTab1"},
        {form.tdxr, "tdxr"},
        {form.dxBarManager1, "dxBarManager1"},
        {form.cxImageList1, "cxImageList1"},
        {form.dxBarManager1Bar1, "dxBarManager1Bar1"},
        {form.dxBarManager1Bar2, "dxBarManager1Bar2"},
        {form.tdxrTab2, "tdxrTab2"},
        {form.dxBarLargeButton1, "dxBarLargeButton1"},
        {form.dxBarLargeButton2, "dxBarLargeButton2"},
        {form.dxBarLargeButton3, "dxBarLargeButton3"},
        {form.dxBarManager1Bar3, "dxBarManager1Bar3"},
        {form.dxBarManager1Bar4, "dxBarManager1Bar4"},
        {form.dxBarManager1Bar5, "dxBarManager1Bar5"},
        {form.dxBarLargeButton4, "dxBarLargeButton4"},
        {form.dxBarLargeButton5, "dxBarLargeButton5"},
        {form.dxBarLargeButton6, "dxBarLargeButton6"},
        {form.cxPageControl1, "cxPageControl1"},
        {form.cxTabSheet1, "cxTabSheet1"},
        {form.cxTabSheet2, "cxTabSheet2"},
        {form.dxRibbonStatusBar1, "dxRibbonStatusBar1"},
        {form.Image1, "Image1"},
        {form.Image2, "Image2"},
        {form.dxBarLargeButton7, "dxBarLargeButton7"},
        {form.dxBarLargeButton8, "dxBarLargeButton8"},
        {form.dxBarManager1Bar6, "dxBarManager1Bar6"},
        {form.dxBarLargeButton9, "dxBarLargeButton9"},
        {form.dxBarLargeButton10, "dxBarLargeButton10"},
        {form.dxBarLargeButton11, "dxBarLargeButton11"},
        {form.dxBarLargeButton12, "dxBarLargeButton12"},
    };
    // Declared outside the loop because the inner loop's only effect is the value it leaves here.
    QObject* owner = nullptr;
    for (const auto& [field, name] : fields) {
        EXPECT_EQ(field->objectName(), QLatin1String(name));
        // The body is empty on purpose: the climb stops at the form or at a null parent, so owner
        // ends as &form exactly when the form is an ancestor.
        for (owner = field->parent(); owner && owner != &form; owner = owner->parent()) {
        }
        EXPECT_EQ(owner, &form) << name << " is not owned by the window";
    }
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "Form1");
    EXPECT_EQ(form.size(), QSize(1022, 813));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
}

// Each button is checked against one row of its stored properties. Hint must always equal Caption,
// and every button must be always visible, enabled and in category 0.
TEST(Form1Layout, ButtonsCarryTheirStoredSettings) {
    struct Row {
        const char* caption;
        TdxBarButtonStyle style;
        int groupIndex;
        bool down;
        int largeImage;
        int image;
        bool onClick;
    };
    // Short names for the table. Only MSI and Design use the checked style; they share group index
    // 4 and are the only buttons with an OnClick handler. Design starts down.
    const auto bs = TdxBarButtonStyle::bsDefault, bc = TdxBarButtonStyle::bsChecked;
    TForm1 form;
    // An image index of -1 means the button names no image, in that size or in the small one.
    const std::pair<TdxBarLargeButton*, Row> rows[] = {
        {form.dxBarLargeButton1, {"Quick Start", bs, 0, false, -1, -1, false}},
        {form.dxBarLargeButton2, {"Project Setup", bs, 0, false, 3, -1, false}},
        {form.dxBarLargeButton3, {"Basic Setup", bs, 0, false, -1, -1, false}},
        {form.dxBarLargeButton4, {"MSI", bc, 4, false, 0, 0, true}},
        {form.dxBarLargeButton5, {"Product Details", bs, 0, false, -1, -1, false}},
        {form.dxBarLargeButton6, {"Design", bc, 4, true, 2, 2, true}},
        {form.dxBarLargeButton7, {"Deploy", bs, 0, false, -1, -1, false}},
        {form.dxBarLargeButton8, {"Reset", bs, 0, false, -1, -1, false}},
        {form.dxBarLargeButton9, {"Run", bs, 0, false, 4, 4, false}},
        {form.dxBarLargeButton10, {"Debug", bs, 0, false, -1, -1, false}},
        {form.dxBarLargeButton11, {"Find", bs, 0, false, 1, 1, false}},
        {form.dxBarLargeButton12, {"Options", bs, 0, false, -1, -1, false}},
    };
    for (const auto& [button, row] : rows) {
        // Puts the caption into every failure message, so a failure names the row it came from.
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(button->Caption(), QLatin1String(row.caption));
        EXPECT_EQ(button->Hint(), button->Caption());
        EXPECT_EQ(button->ButtonStyle(), row.style);
        EXPECT_EQ(button->GroupIndex(), row.groupIndex);
        EXPECT_EQ(button->Down(), row.down);
        EXPECT_EQ(button->LargeImageIndex(), row.largeImage);
        EXPECT_EQ(button->ImageIndex(), row.image);
        // Only whether a handler is bound is compared, not which handler.
        EXPECT_EQ(bool(button->OnClick()), row.onClick);
        EXPECT_EQ(button->Visible(), TdxBarItemVisible::ivAlways);
        EXPECT_FALSE(button->AllowAllUp());
        EXPECT_TRUE(button->Enabled());
        EXPECT_EQ(button->Category(), 0);
    }
}

// A button added with a new icon needs the icon drawn and the image list's Count raised with it.
TEST(Form1Layout, EveryImageAButtonNamesIsADrawnIcon) {
    TForm1 form;
    // Walks every item of the manager rather than the table above, so a button added later is
    // checked too.
    for (ribbon::TdxBarLargeButton* button : form.dxBarManager1->items())
        for (const int index : {button->LargeImageIndex(), button->ImageIndex()}) {
            // Negative indices mean no image and are skipped.
            if (index < 0) continue;
            SCOPED_TRACE(button->Caption().toStdString() + " image " + std::to_string(index));
            // An ASSERT failure here ends the whole test, because the image lookup below would
            // read past the list.
            ASSERT_LT(index, form.cxImageList1->Count());
            const QImage image = form.cxImageList1->image(index);
            ASSERT_EQ(image.size(), QSize(form.cxImageList1->Width(), form.cxImageList1->Height()));
            // Counts fully opaque pixels and needs more than a sixteenth of the cell. For example,
            // a 32×32 cell would need at least 65 opaque pixels, so a blank or nearly blank cell
            // of the sheet fails.
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
            EXPECT_GT(opaque, image.width() * image.height() / 16) << "an empty cell of the sheet";
        }
}

// Checks the wiring between components: ribbon to manager, tab order, status bar to ribbon, and
// one image list serving both image sizes.
TEST(Form1Layout, TabsGroupsAndLinksAreBoundByName) {
    TForm1 form;
    EXPECT_EQ(form.tdxr->BarManager(), form.dxBarManager1);
    EXPECT_EQ(form.tdxr->Tabs(), (QList<ribbon::TdxRibbonTab*>{form.tdxrTab1, form.tdxrTab2}));
    // The second tab is the active one before the window is shown.
    EXPECT_EQ(form.tdxr->activeTab(), form.tdxrTab2);
    EXPECT_EQ(form.dxRibbonStatusBar1->Ribbon(), form.tdxr);
    EXPECT_EQ(form.dxBarManager1->LargeImages(), form.cxImageList1);
    EXPECT_EQ(form.dxBarManager1->Images(), form.cxImageList1);
    // Five images, which matches the largest index used in the button table, 4.
    EXPECT_EQ(form.cxImageList1->Count(), 5);
    // Each tab's groups must name these toolbars in this order.
    const std::pair<ribbon::TdxRibbonTab*, QList<ribbon::TdxBar*>> tabs[] = {
        {form.tdxrTab1, {form.dxBarManager1Bar1, form.dxBarManager1Bar2}},
        {form.tdxrTab2,
         {form.dxBarManager1Bar3, form.dxBarManager1Bar4, form.dxBarManager1Bar5, form.dxBarManager1Bar6}},
    };
    for (const auto& [tab, bars] : tabs) {
        // An ASSERT on the count first, so the indexed loop below cannot read past the groups.
        ASSERT_EQ(tab->Groups()->Count(), bars.size());
        for (int i = 0; i < bars.size(); ++i) EXPECT_EQ(tab->Groups()->item(i)->ToolBar(), bars[i]);
    }
    // The order of each bar's links, which sets the order of buttons within a group.
    const std::pair<ribbon::TdxBar*, QList<TdxBarLargeButton*>> links[] = {
        {form.dxBarManager1Bar1, {form.dxBarLargeButton1, form.dxBarLargeButton3}},
        {form.dxBarManager1Bar2, {form.dxBarLargeButton2}},
        {form.dxBarManager1Bar3, {form.dxBarLargeButton6, form.dxBarLargeButton4}},
        {form.dxBarManager1Bar4, {form.dxBarLargeButton5, form.dxBarLargeButton7}},
        {form.dxBarManager1Bar5, {form.dxBarLargeButton12, form.dxBarLargeButton11}},
        {form.dxBarManager1Bar6, {form.dxBarLargeButton9, form.dxBarLargeButton10, form.dxBarLargeButton8}},
    };
    for (const auto& [bar, items] : links) {
        ASSERT_EQ(bar->ItemLinks().size(), items.size()) << bar->Caption().toStdString();
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_EQ(bar->ItemLinks()[i].item, items[i]);
            // Only the Find button starts a new group inside its bar; every other link must have
            // beginGroup false.
            EXPECT_EQ(bar->ItemLinks()[i].beginGroup, items[i] == form.dxBarLargeButton11);
        }
    }
}

// The state the window holds as built, before any show handler runs. The page control has its tabs
// showing and the second sheet active. Bars 4 and 5 are both visible, so the ribbon shows Design
// and MSI together.
TEST(Form1Layout, BeforeItIsShownTheLayoutsOwnMixedStateHolds) {
    TForm1 form;
    EXPECT_EQ(form.cxPageControl1->ActivePage(), form.cxTabSheet2);
    EXPECT_FALSE(form.cxPageControl1->HideTabs());
    EXPECT_EQ(form.cxPageControl1->page(0), form.cxTabSheet1);
    EXPECT_EQ(form.cxPageControl1->page(1), form.cxTabSheet2);
    EXPECT_TRUE(form.dxBarManager1Bar4->Visible());
    EXPECT_TRUE(form.dxBarManager1Bar5->Visible());
    // This is the mixed state, with both view groups present. The show path has to replace it
    // before the first paint.
    EXPECT_EQ(captions(form.tdxr->shownLayout().groups), (QStringList{"View", "Design", "MSI", "Run"}));
    const struct {
        forms::TImage* image;
        QSize size;
    } pictures[] = {{form.Image1, {1013, 713}}, {form.Image2, {1011, 714}}};
    for (const auto& p : pictures) {
        auto* jpeg = dynamic_cast<forms::TJPEGImage*>(p.image->Picture());
        ASSERT_TRUE(jpeg);
        EXPECT_EQ(QSize(jpeg->Width(), jpeg->Height()), p.size);
        // Building the window reads only the header, so pixel data is decoded later.
        EXPECT_FALSE(jpeg->decoded()) << "only the header is read while the window is built";
    }
}

TEST(Form1Regions, RibbonOnTopStatusBarAtTheBottomViewAreaTakesTheRest) {
    TForm1 form;
    // The stored size, a larger one and a smaller one. Each setSize must lay out all three regions
    // again.
    for (const QSize size : {QSize(1022, 813), QSize(1400, 1000), QSize(700, 500)}) {
        form.setSize(size);
        const int ribbonHeight = form.tdxr->height();
        // The ribbon's height is measured rather than fixed, but it must be at least 116.
        EXPECT_GE(ribbonHeight, 116);
        EXPECT_EQ(form.tdxr->geometry(), QRect(0, 0, size.width(), ribbonHeight));
        // The status bar is always 23 pixels high and sits at the bottom. At 1022×813 it spans y
        // 790 to 812.
        EXPECT_EQ(form.dxRibbonStatusBar1->geometry(), QRect(0, size.height() - 23, size.width(), 23));
        // The page control fills the gap between the two bars. At 1022×813 with a 116-pixel
        // ribbon, it starts at y 116 and is 674 high (813 − 23 − 116).
        EXPECT_EQ(form.cxPageControl1->geometry(),
                  QRect(0, ribbonHeight, size.width(), size.height() - 23 - ribbonHeight));
    }
}

// The window as a person first sees it: shown, with the events of the show processed.
struct ShownForm {
    // Declared first because members initialise in declaration order, and ribbonPaints needs
    // form.tdxr to exist already.
    TForm1 form;
    int layouts = 0;
    int mixedPaints = 0;  // paints of a state that is neither view
    // The callback runs on each ribbon paint and reads the layout being painted. A paint counts as
    // mixed when Design and MSI are both present, or both absent.
    PaintWatch ribbonPaints{form.tdxr, [this] {
                                const QStringList groups = captions(form.tdxr->shownLayout().groups);
                                if (groups.contains("Design") == groups.contains("MSI")) ++mixedPaints;
                            }};

    // The connection is made before show() so that the layout done by the show is counted.
    ShownForm() {
        QObject::connect(form.tdxr, &ribbon::TdxRibbon::layoutRecalculated, [this] { ++layouts; });
        form.show();
        // Waits for the window to be exposed, so the paints and layouts of the show have been
        // queued before settle() runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        settle();
    }
    // Runs the pending events once, so queued layouts and paints happen before a test reads the
    // counts.
    void settle() { QCoreApplication::processEvents(); }
    // Zeroes the three counters together, so each click is measured alone.
    void resetCounts() { layouts = ribbonPaints.paints = mixedPaints = 0; }

    // Clicks through the ribbon's own mouse handling at the button's place in the shown layout,
    // not by calling the handler. A button that is hidden or moved therefore fails here.
    void clickButton(TdxBarLargeButton* button) {
        const ribbon::ButtonBox* box = form.tdxr->shownLayout().findButton(button);
        // An ASSERT inside a void helper returns only from the helper. The calling test keeps
        // running and reports the failure.
        ASSERT_TRUE(box) << button->Caption().toStdString() << " is not on the ribbon";
        // The box's rect is in ribbon coordinates, which is why the click is sent to form.tdxr and
        // not to the form.
        QTest::mouseClick(form.tdxr, Qt::LeftButton, {}, box->rect.center());
        settle();
    }

    // Returns null when the picture is not a TJPEGImage.
    forms::TJPEGImage* jpeg(forms::TImage* image) { return dynamic_cast<forms::TJPEGImage*>(image->Picture()); }
};

// What a view should look like: which of the two buttons is down, the shown groups in order, the
// Run group's buttons and the page index.
struct ViewState {
    bool designDown;
    bool msiDown;
    QStringList groups;
    QStringList run;
    int page;
};

// Design view: Design down, the Design group, Run holding only Run, and the first page.
const ViewState kDesign{true, false, {"View", "Design", "Run"}, {"Run"}, 0};
// MSI view: MSI down, the MSI group, Run holding Run, Debug and Reset, and the second page.
const ViewState kMsi{false, true, {"View", "MSI", "Run"}, {"Run", "Debug", "Reset"}, 1};

// Checks one view in full, including that only its page is visible. With two pages, 1 − page picks
// the other one.
void expectView(ShownForm& s, const ViewState& v, const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(s.form.dxBarLargeButton6->Down(), v.designDown);
    EXPECT_EQ(s.form.dxBarLargeButton4->Down(), v.msiDown);
    EXPECT_EQ(captions(s.form.tdxr->shownLayout().groups), v.groups);
    EXPECT_EQ(buttonsOf(s.form.tdxr, "Run"), v.run);
    EXPECT_EQ(s.form.cxPageControl1->activePageIndex(), v.page);
    EXPECT_TRUE(s.form.cxPageControl1->page(v.page)->isVisible());
    EXPECT_FALSE(s.form.cxPageControl1->page(1 - v.page)->isVisible());
}

// Each step clicks a button and checks the whole view. Clicking a button that is already down must
// leave its view as it was.
TEST(ViewSwitching, EachPathEndsInItsViewThroughTheRealClickPath) {
    ShownForm s;
    expectView(s, kDesign, "after the show");
    const struct {
        const char* step;
        // A pointer to member, so the table can name buttons of the form s holds.
        TdxBarLargeButton* TForm1::*button;
        const ViewState& expected;
    } steps[] = {
        {"click MSI while Design is down", &TForm1::dxBarLargeButton4, kMsi},
        {"click the down MSI again", &TForm1::dxBarLargeButton4, kMsi},
        {"click Design back", &TForm1::dxBarLargeButton6, kDesign},
        {"click the down Design again", &TForm1::dxBarLargeButton6, kDesign},
        {"and MSI once more", &TForm1::dxBarLargeButton4, kMsi},
    };
    for (const auto& step : steps) {
        s.clickButton(s.form.*step.button);
        expectView(s, step.expected, step.step);
    }
    // Each click must pass without any reported error; the message lists the errors if there are
    // some.
    EXPECT_TRUE(reportedErrors().isEmpty()) << reportedErrors().join('\n').toStdString();
}

// Measures the counts of the show itself, then of each click, including clicks on a button that is
// already down.
TEST(ViewSwitching, EverySwitchCostsOneRibbonLayoutAndOneRepaintAndNeverPaintsAMixedState) {
    ShownForm s;
    // A mixed paint here would mean the layout's built state reached the screen before the show
    // handler set the design view.
    EXPECT_EQ(s.mixedPaints, 0) << "the layout's own state was painted before the show handler ran";
    EXPECT_EQ(s.layouts, 1) << "the first show lays the ribbon out for the design view, and only that";
    for (TdxBarLargeButton* TForm1::*button : {&TForm1::dxBarLargeButton4, &TForm1::dxBarLargeButton4,
                                               &TForm1::dxBarLargeButton6, &TForm1::dxBarLargeButton6}) {
        // Counts are reset before each click, so the checks below see only that click's work.
        s.resetCounts();
        s.clickButton(s.form.*button);
        EXPECT_EQ(s.layouts, 1) << (s.form.*button)->Caption().toStdString();
        EXPECT_EQ(s.ribbonPaints.paints, 1) << (s.form.*button)->Caption().toStdString();
        EXPECT_EQ(s.mixedPaints, 0);
    }
}

// Calls the Design handler directly while Design is already shown, with a null sender.
TEST(ViewSwitching, ApplyingTheViewShownChangesNoVisibilityAndKeepsThePage) {
    ShownForm s;
    QWidget* page = s.form.cxPageControl1->ActivePage();
    // Watches for any bar being recalculated; reapplying the current view must cause none.
    QSignalSpy barChanges(s.form.dxBarManager1, &ribbon::TdxBarManager::barRecalculated);
    s.form.dxBarLargeButton6Click(nullptr);
    EXPECT_EQ(barChanges.count(), 0);
    EXPECT_EQ(s.form.cxPageControl1->ActivePage(), page);
    expectView(s, kDesign, "applied again");
}

// The show hides the tabs, which were showing before. The first sheet then covers the whole page
// control, and Image1 covers the whole sheet.
TEST(ViewSwitching, TheDesignPictureFillsTheTopLeftOfTheWholeViewAreaAndTheMsiPictureIsDecodedOnce) {
    ShownForm s;
    EXPECT_TRUE(s.form.cxPageControl1->HideTabs());
    EXPECT_EQ(s.form.cxTabSheet1->geometry(), s.form.cxPageControl1->rect()) << "no tab row left";
    EXPECT_EQ(s.form.Image1->geometry(), s.form.cxTabSheet1->rect());
    // Image1 is decoded by the show; Image2 is not decoded until its view first appears.
    EXPECT_EQ(s.jpeg(s.form.Image1)->decodeCount(), 1);
    EXPECT_EQ(s.jpeg(s.form.Image2)->decodeCount(), 0) << "the MSI picture is decoded only when first shown";

    // Both images are converted to RGB32 so they compare pixel by pixel whatever formats they came
    // in.
    const QImage shown = s.form.cxPageControl1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = s.jpeg(s.form.Image1)->Bitmap().convertToFormat(QImage::Format_RGB32);
    // Only the overlap is compared. Both start at (0,0), so this checks that the picture is drawn
    // unscaled from the top-left corner.
    const QRect visible = picture.rect() & shown.rect();
    EXPECT_EQ(shown.copy(visible), picture.copy(visible));

    // Three round trips between the views. The decode counts must stay at one each, so a picture
    // is decoded once and kept.
    for (int i = 0; i < 3; ++i) {
        s.clickButton(s.form.dxBarLargeButton4);
        s.clickButton(s.form.dxBarLargeButton6);
    }
    EXPECT_EQ(s.jpeg(s.form.Image1)->decodeCount(), 1);
    EXPECT_EQ(s.jpeg(s.form.Image2)->decodeCount(), 1);
}

// The window built from a variant of the real layout text.
struct VariantForm : TForm1 {
    // Builds the window from the given layout text instead of the stored one.
    explicit VariantForm(const QString& layout) : TForm1(layout, nullptr) {}
};

// Runs once each for the two middle bars of the second tab. The name is replaced in the layout
// text, so that bar's group names no bar.
TEST(ViewSwitching, AMiddleGroupThatNamesNoBarIsReportedAndLeavesTheRibbonWorking) {
    for (const char* bar : {"'dxBarManager1Bar4'", "'dxBarManager1Bar5'"}) {
        SCOPED_TRACE(bar);
        QString layout = TForm1::layoutText();
        // Makes sure the quoted name is present, so the replace below really changes the layout.
        ASSERT_TRUE(layout.contains(QLatin1String(bar)));
        layout.replace(QLatin1String(bar), QStringLiteral("'NoSuchBar'"));
        VariantForm form(layout);  // a group that names no bar is not a layout error
        // Cleared after construction, so only errors from the show and the later click are
        // counted.
        reportedErrors().clear();
        int layouts = 0;
        QObject::connect(form.tdxr, &ribbon::TdxRibbon::layoutRecalculated, [&] { ++layouts; });
        form.show();
        QCoreApplication::processEvents();
        // The show's switch to the design view must report exactly one error, and its text must
        // say the group shows no bar.
        ASSERT_EQ(reportedErrors().size(), 1);
        EXPECT_TRUE(reportedErrors()[0].contains(QStringLiteral("shows no bar"))) << reportedErrors()[0].toStdString();
        // The switch failed partway, yet both update brackets must be closed again.
        EXPECT_FALSE(form.tdxr->isUpdating()) << "a failed switch left the ribbon's bracket open";
        EXPECT_FALSE(form.dxBarManager1->isUpdating()) << "a failed switch left the manager's bracket open";
        layouts = 0;
        // The handler runs through the application's guard, which turns its failure into a second
        // report instead of ending the test.
        forms::TApplication::current()->guard([&] { form.dxBarLargeButton6Click(nullptr); });
        EXPECT_EQ(reportedErrors().size(), 2);
        // Exactly one layout after the failed click shows that the brackets were still balanced
        // and closed.
        EXPECT_EQ(layouts, 1) << "the brackets closed and laid the ribbon out";
        // Closed at the end of each iteration, so the next variant starts with no open window.
        form.close();
    }
}

}  // namespace
