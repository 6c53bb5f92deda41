// The main window as assistive technology reads it: a frame, the shown picture
// named for its view, the status bar, and nothing that is hidden.

#include "main_window/form1.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace {

using main_window::TForm1;

struct ShownForm {
    ShownForm() {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    QAccessibleInterface* Window() { return QAccessible::queryAccessibleInterface(&form); }
    TForm1 form;
};

// Every interface below `node`, checking on the way that each child knows its place.
QList<QAccessibleInterface*> Descendants(QAccessibleInterface* node) {
    QList<QAccessibleInterface*> all;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        EXPECT_NE(child, nullptr) << "child " << i << " of " << node->text(QAccessible::Name).toStdString();
        if (!child) continue;
        EXPECT_EQ(node->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), node) << child->text(QAccessible::Name).toStdString();
        all << child << Descendants(child);
    }
    return all;
}

QList<QAccessibleInterface*> WithRole(const QList<QAccessibleInterface*>& nodes, QAccessible::Role role) {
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
    EXPECT_EQ(window, s.Window());
    EXPECT_EQ(application->indexOfChild(window), 0);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Form1");
    const QList<QAccessibleInterface*> all = Descendants(window);
    for (QAccessibleInterface* node : all)
        EXPECT_FALSE(node->state().invisible) << node->text(QAccessible::Name).toStdString() << " is hidden";
    EXPECT_EQ(WithRole(all, QAccessible::Graphic).size(), 1) << "only the shown page's picture";
    const QList<QAccessibleInterface*> statusBars = WithRole(all, QAccessible::StatusBar);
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
        if (step.press) (s.form.*step.press)->Click();
        const QList<QAccessibleInterface*> images = WithRole(Descendants(s.Window()), QAccessible::Graphic);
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

TEST(Accessibility, OnAScaledLayoutThePictureCoversItsScaledSize) {
    forms::TForm::SetTextHeightMeasure([](const QFont&) { return 26; });
    {
        ShownForm s;
        ASSERT_EQ(s.form.LayoutScale(), 2.0);
        QAccessibleInterface* image = QAccessible::queryAccessibleInterface(s.form.Image1);
        EXPECT_EQ(image->imageInterface()->imageSize(), QSize(1013, 713)) << "in the picture's own pixels";
        const QRect page(s.form.Image1->mapToGlobal(QPoint(0, 0)), s.form.Image1->size());
        ASSERT_GT(page.width(), 1013) << "a page this narrow would cut either size alike";
        EXPECT_EQ(image->rect(), QRect(page.topLeft(), QSize(2026, 1426)) & page);
    }
    forms::TForm::SetTextHeightMeasure({});
}

}  // namespace
