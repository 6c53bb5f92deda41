/*
 * Checks how TForm places aligned controls and sizes itself. alTop and alBottom controls keep
 * their heights at the edges and the alClient control gets the rest, again on every resize and
 * whenever a control changes height. The form's minimum height follows the visible top and bottom
 * regions. A shown form is held inside the screen's available area less its frame. A layout read
 * from text is scaled by the measured text height over its TextHeight. Most tests share the
 * Regions fixture of a 116-high top, a 23-high bottom and a client between them.
 */
#include "forms/form.h"
#include "forms/layout_reader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <ostream>
#include <string>

namespace {

using forms::TAlign;
using forms::TControl;
using forms::TForm;

struct Regions {
    TForm form;
    // The controls are members declared after form, so they are built after it; the form is their
    // parent and owns them.
    TControl* top = new TControl(&form);
    TControl* client = new TControl(&form);
    TControl* bottom = new TControl(&form);

    Regions() {
        // The width of 10 is only a starting value, because alignment stretches each control to
        // the form's width.
        top->resize(10, 116);
        top->SetAlign(TAlign::alTop);
        bottom->resize(10, 23);
        bottom->SetAlign(TAlign::alBottom);
        client->SetAlign(TAlign::alClient);
    }
};

TEST(FormAlignment, TopAndBottomFirstThenClientTakesTheRest) {
    struct Case {
        QSize size;
        QRect top, client, bottom;
    };
    // For 1022 × 813, the bottom starts at 813 − 23 = 790 and the client fills 116 to 790, which
    // is 674 high.
    const Case cases[] = {
        {{1022, 813}, {0, 0, 1022, 116}, {0, 116, 1022, 674}, {0, 790, 1022, 23}},
        {{1400, 1000}, {0, 0, 1400, 116}, {0, 116, 1400, 861}, {0, 977, 1400, 23}},
        {{300, 200}, {0, 0, 300, 116}, {0, 116, 300, 61}, {0, 177, 300, 23}},
    };
    // One fixture for all sizes, so each setSize re-aligns a layout that is already placed.
    Regions r;
    for (const Case& c : cases) {
        r.form.setSize(c.size);
        EXPECT_EQ(r.top->geometry(), c.top) << c.size.width();
        EXPECT_EQ(r.client->geometry(), c.client) << c.size.width();
        EXPECT_EQ(r.bottom->geometry(), c.bottom) << c.size.width();
    }
}

TEST(FormAlignment, ATopControlThatGrowsPushesTheClientDown) {
    Regions r;
    r.form.setSize({1022, 813});
    // A height change alone re-aligns the layout, so the client becomes 813 − 130 − 23 = 660 high.
    r.top->SetHeight(130);
    EXPECT_EQ(r.client->geometry(), QRect(0, 130, 1022, 660));
}

// Measures its own height for its width while it is being placed, as the ribbon does.
class WidthDependentTop : public TControl {
public:
    using TControl::TControl;

protected:
    void resizeEvent(QResizeEvent* event) override {
        TControl::resizeEvent(event);
        // Changing its height while being placed starts another layout pass inside the first,
        // which must still end with the client below it.
        SetHeight(width() < 500 ? 150 : 116);
    }
};

TEST(FormAlignment, AControlThatResizesItselfWhilePlacedStillLeavesTheClientTheRest) {
    TForm form;
    auto* top = new WidthDependentTop(&form);
    auto* client = new TControl(&form);
    top->resize(10, 116);
    top->SetAlign(TAlign::alTop);
    client->SetAlign(TAlign::alClient);
    form.show();  // resize events reach shown widgets only
    for (const auto& [size, topHeight] :
         {std::pair{QSize(1022, 813), 116}, std::pair{QSize(400, 600), 150}, std::pair{QSize(1022, 813), 116}}) {
        form.setSize(size);
        EXPECT_EQ(top->geometry(), QRect(0, 0, size.width(), topHeight)) << size.width();
        EXPECT_EQ(client->geometry(), QRect(0, topHeight, size.width(), size.height() - topHeight)) << size.width();
    }
}

// Below the height of the top and bottom regions the status bar would cover the ribbon.
TEST(FormMinimumSize, IsWhatTheTopAndBottomRegionsTakeAsTheyAreNow) {
    Regions r;
    r.form.setSize({1022, 813});
    // 116 + 23 = 139; the width has no minimum.
    EXPECT_EQ(r.form.minimumSize(), QSize(0, 139));
    r.form.setSize({300, 30});
    // A size below the minimum is raised to it, and the client is left with 0 height.
    EXPECT_EQ(r.form.size(), QSize(300, 139));
    EXPECT_EQ(r.bottom->geometry(), QRect(0, 116, 300, 23));
    EXPECT_EQ(r.client->height(), 0);

    r.top->SetHeight(60);  // a top region that shrinks (a minimised ribbon) lowers the minimum
    // 60 + 23 = 83.
    EXPECT_EQ(r.form.minimumSize(), QSize(0, 83));
    r.top->hide();  // one that gives way leaves only the bottom region
    // Re-aligned explicitly before the minimum is read again.
    r.form.alignControls();
    EXPECT_EQ(r.form.minimumSize(), QSize(0, 23));
}

TEST(FormFitsTheScreen, OpensNoLargerThanTheAvailableAreaAndUnchangedWhereItFits) {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Room for the client area once the window's frame is around it.
    TForm framed;
    // Frame margins come from the shown window, so a form is shown just to measure them.
    framed.show();
    const QSize room = screen.shrunkBy(framed.windowHandle()->frameMargins());
    struct Case {
        const char* name;
        QSize laidOut, opened;
    };
    const Case cases[] = {
        {"larger_both_ways", screen + QSize(222, 213), room},
        {"only_too_high", QSize(room.width() - 100, screen.height() + 50), QSize(room.width() - 100, room.height())},
        {"fits", room - QSize(100, 100), room - QSize(100, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Regions r;
        r.form.setSize(c.laidOut);
        r.form.show();
        EXPECT_EQ(r.form.size(), c.opened);
        // Aligned as on any resize.
        EXPECT_EQ(r.bottom->geometry(), QRect(0, c.opened.height() - 23, c.opened.width(), 23));
        EXPECT_EQ(r.client->geometry(), QRect(0, 116, c.opened.width(), c.opened.height() - 139));
    }
}

// Regions scaled far past the screen (an absurd font resolution) would hold the window larger
// than it: the screen holds what it can.
TEST(FormFitsTheScreen, EvenWhereItsRegionsNeedMore) {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    Regions r;
    // The regions need 24985 + 23 = 25008, which is exactly the laid-out height and far beyond any
    // screen.
    r.top->SetHeight(24985);
    r.form.setSize({screen.width() / 2, 25008});
    r.form.show();
    EXPECT_EQ(r.form.size(),
              QSize(screen.width() / 2, screen.shrunkBy(r.form.windowHandle()->frameMargins()).height()));
}

struct TextHeightCase {
    const char* name;
    int measured;
    double factor;
};
void PrintTo(const TextHeightCase& c, std::ostream* os) { *os << c.name; }

class FormScaling : public testing::TestWithParam<TextHeightCase> {};

TEST_P(FormScaling, ScalesTheWholeLayoutByTheRatioOfTextHeights) {
    const auto [name, measured, factor] = GetParam();
    // While measuring exists, the form takes its text height from this function instead of
    // measuring the font.
    const TForm::TextHeightOverride measuring([measured = measured](const QFont&) { return measured; });
    forms::ClassRegistry registry;
    forms::registerFormsClasses(registry);
    // TPanel is built as a plain TControl whose parent is the object being read.
    registry.registerClass<TControl>(
        QStringLiteral("TPanel"), QStringLiteral("TControl"),
        [](QObject* parent, const forms::ObjectNode&) { return new TControl(static_cast<QWidget*>(parent)); });
    TForm form;
    // The stored TextHeight is 13, so the factor is measured / 13. For 15, the width becomes
    // qRound(1022 × 15 / 13) = 1179.
    forms::readLayout(&form, {QStringLiteral("object F: TForm\n"
                                             "  ClientWidth = 1022\n  ClientHeight = 813\n  TextHeight = 13\n"
                                             "  object P: TPanel\n    Left = 26\n    Top = 13\n"
                                             "    Width = 130\n    Height = 65\n  end\nend\n"),
                              &registry, QStringLiteral("TForm"), nullptr});
    EXPECT_DOUBLE_EQ(form.layoutScale(), factor);
    EXPECT_EQ(form.size(), QSize(qRound(1022 * factor), qRound(813 * factor)));
    auto* panel = form.findChild<TControl*>(QStringLiteral("P"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->geometry(),
              QRect(qRound(26 * factor), qRound(13 * factor), qRound(130 * factor), qRound(65 * factor)));
}

// No usable font measures 0 or less: the layout stays as given rather than collapsing.
INSTANTIATE_TEST_SUITE_P(TextHeights, FormScaling,
                         testing::Values(TextHeightCase{"same", 13, 1.0}, TextHeightCase{"larger", 15, 15.0 / 13},
                                         TextHeightCase{"double", 26, 2.0}, TextHeightCase{"zero", 0, 1.0},
                                         TextHeightCase{"negative", -4, 1.0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FormShowEvent, RunsOncePerHiddenToShownChangeButNotOnARestore) {
    TForm form;
    int shows = 0;
    form.SetOnShow([&](QObject* sender) {
        EXPECT_EQ(sender, &form);
        ++shows;
    });
    form.show();
    EXPECT_EQ(shows, 1);
    form.showMinimized();
    form.showNormal();
    // Delivers the pending window state changes before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(shows, 1) << "minimising only changes the window state";
    form.hide();
    form.show();
    EXPECT_EQ(shows, 2);
}

}  // namespace
