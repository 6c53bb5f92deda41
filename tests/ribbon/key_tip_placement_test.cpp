// Key tips as desktops show them. Where the large buttons' badges land, on the layout pass,
// for the sans faces desktops commonly give the menu font and the sizes they give it: each
// badge inside its button, a row's badges at one height, none on a group caption, a tab
// caption, its button's own caption or another badge. The faces are loaded from their files,
// so the test sees exactly them whatever the machine's font configuration holds. And the
// badges' font: the ribbon's, wherever a theme sets the other fonts of the application.

#include "ribbon_test_form.h"

#include "ribbon/key_tip_window.h"
#include "ribbon/key_tips.h"
#include "ribbon/look/ribbon_painter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include <ostream>
#include <string>

using namespace ribbon;
using namespace ribbon_test;

namespace {

struct Face {
    const char* name;
    const char* family;
    const char* file;  // as Debian 12 installs it (tools/install-deps)
};

constexpr Face kFaces[] = {
    {"DejaVuSans", "DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"NimbusSans", "Nimbus Sans", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"},
    {"NotoSans", "Noto Sans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
    {"LiberationSans", "Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"Cantarell", "Cantarell", "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf"},
};

// The menu font's size: the designer's 8 points, and what larger desktop fonts or font scaling give.
constexpr double kPointSizes[] = {8, 9, 11, 14};

struct Case {
    Face face;
    double points;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.face.name << ' ' << c.points << "pt"; }

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Face& face : kFaces)
        for (double points : kPointSizes) cases.push_back({face, points});
    return cases;
}

class KeyTipPlacement : public testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { savedMenuFont_ = new QFont(QApplication::font("QMenu")); }
    static void TearDownTestSuite() {
        QApplication::setFont(*savedMenuFont_, "QMenu");
        delete savedMenuFont_;
    }
    static inline QFont* savedMenuFont_ = nullptr;
};

TEST_P(KeyTipPlacement, EveryButtonsTipSitsInsideItAtOneHeightOffEveryCaption) {
    const Case& c = GetParam();
    ASSERT_TRUE(QFile::exists(c.face.file)) << c.face.file << " is missing: tools/install-deps installs it";
    ASSERT_GE(QFontDatabase::addApplicationFont(c.face.file), 0) << c.face.file;
    QFont menu(c.face.family);
    menu.setPointSizeF(c.points);
    // The desktop's menu font, as the bar manager takes it.
    QApplication::setFont(menu, "QMenu");

    auto t = loadTestRibbon();
    t->form->resize(3000, 500);  // every group at full size, whatever the font
    t->form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t->form.get()));
    const QFont font = t->ribbon->ribbonFont();
    // Qt names the foundry too where the machine has the family from more than one.
    const QString family = QFontInfo(font).family();
    ASSERT_TRUE(family == c.face.family || family.startsWith(QString(c.face.family) + " [")) << family.toStdString();
    ASSERT_DOUBLE_EQ(font.pointSizeF(), c.points);
    const QFontMetrics metrics(font);

    for (const char* tab : {"Project", "General"}) {
        SCOPED_TRACE(tab);
        t->ribbon->setActiveTab(t->tab(tab));
        QCoreApplication::processEvents();
        const RibbonLayout& layout = t->ribbon->shownLayout();
        ASSERT_EQ(layout.collapsedCount, 0);
        const KeyTipMap tips = itemKeyTips(*t->tab(tab), t->manager);
        const QList<KeyTipBadge> badges = keyTipBadges(layout, tips, QString());
        int buttons = 0;
        int rowTop = -1;
        for (const ShownItem& item : layout.items) {
            if (item.kind != ShownItem::Kind::Button) continue;
            const auto* button = static_cast<const TdxBarLargeButton*>(item.object);
            const std::string caption = button->Caption().toStdString();
            const QString tip = tips.value(button);
            ASSERT_FALSE(tip.isEmpty()) << caption;
            const QRect badge = item.keyTipRect;
            ++buttons;
            EXPECT_TRUE(item.rect.contains(badge)) << caption << ": inside its button";
            if (rowTop < 0) rowTop = badge.top();
            EXPECT_EQ(badge.top(), rowTop) << caption << ": at the row's one height";
            const ButtonBox* box = layout.findButton(button);
            ASSERT_TRUE(box);
            const QRect lines(box->caption.topLeft(),
                              QSize(box->caption.width(), box->lines.size() * metrics.height()));
            EXPECT_FALSE(badge.intersects(lines)) << caption << ": off its own caption";
            for (const GroupBox& group : layout.groups)
                EXPECT_FALSE(badge.intersects(group.caption))
                    << caption << ": off group caption " << group.captionText.toStdString();
            for (const TabBox& tabBox : layout.tabs)
                EXPECT_FALSE(badge.intersects(tabBox.rect))
                    << caption << ": off tab " << tabBox.tab->Caption().toStdString();
            for (const KeyTipBadge& other : badges) {
                if (other.tip == tip) continue;
                EXPECT_FALSE(badge.intersects(other.rect)) << caption << ": off " << other.tip.toStdString();
            }
        }
        EXPECT_EQ(buttons, QString(tab) == "Project" ? 3 : 9);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, KeyTipPlacement, testing::ValuesIn(allCases()), [](const auto& test) {
    return std::string(test.param.face.name) + "_" + std::to_string(int(test.param.points)) + "pt";
});

// A theme (GTK's, say) gives menus, tool tips and the rest of the application fonts of their own.
TEST(KeyTipFont, IsTheRibbonsMenuFontOnTheRibbonAndInBadgeWindows) {
    const QFont savedApplication = QApplication::font(), savedMenu = QApplication::font("QMenu"),
                savedTips = QApplication::font("QTipLabel");
    QFont menu = savedApplication;
    menu.setPointSizeF(14);
    QFont application = savedApplication;
    application.setPointSizeF(9);
    QFont tips = savedApplication;
    tips.setPointSizeF(7);
    QApplication::setFont(application);
    QApplication::setFont(menu, "QMenu");
    QApplication::setFont(tips, "QTipLabel");
    {
        auto t = loadTestRibbon();
        t->form->resize(1200, 500);
        t->form->show();
        t->form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(t->form.get()));
        ASSERT_EQ(t->ribbon->ribbonFont().pointSizeF(), 14);
        const QFontMetrics metrics(menu);
        // Minimised, the tabs' badges hang below the tab row in windows of their own.
        t->ribbon->setMinimized(true);
        QCoreApplication::processEvents();
        QTest::keyClick(t->form.get(), Qt::Key_F10);
        QCoreApplication::processEvents();
        int shown = 0;
        for (const KeyTipWindow* badge : t->ribbon->findChildren<KeyTipWindow*>()) {
            if (!badge->isVisible()) continue;
            ++shown;
            EXPECT_EQ(QFontInfo(badge->font()).pointSizeF(), QFontInfo(menu).pointSizeF())
                << badge->tip().toStdString();
            // Sized for the menu font's advance of its own letter.
            EXPECT_GE(badge->width(), metrics.horizontalAdvance(badge->tip()) + 8) << badge->tip().toStdString();
            EXPECT_EQ(badge->height(), metrics.height() + 2) << badge->tip().toStdString();
        }
        EXPECT_EQ(shown, 2);
        QTest::keyClick(t->form.get(), Qt::Key_Escape);
    }
    QApplication::setFont(savedApplication);
    QApplication::setFont(savedMenu, "QMenu");
    QApplication::setFont(savedTips, "QTipLabel");
}

}  // namespace
