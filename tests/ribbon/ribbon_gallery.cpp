// Renders the ribbon with the shipped artwork in every scheme, both tabs and the
// hot, pressed and down looks, plus a hint and the status bar, into one PNG per
// scheme: ribbon_gallery [output folder, default /tmp/ribbon-gallery].

#include "ribbon_test_form.h"

#include "forms/application.h"
#include "ribbon/hint_window.h"
#include "ribbon/key_tips.h"
#include "ribbon/look/color_scheme.h"
#include "ribbon/ribbon_surface.h"

#include <QDir>
#include <QHelpEvent>
#include <QPainter>
#include <QTest>

#include <cstdio>

using namespace ribbon;
using namespace ribbon_test;

namespace {

// Looks up the button by caption, and byCaption throws when none has it. A button the last layout
// pass did not place gives the centre of an empty QRect instead of its own centre.
QPoint centreOf(const TestRibbon& t, const char* caption) {
    return buttonRect(*t.ribbon, t.button(QLatin1String(caption))).center();
}

// Lays the shots out in one column. Each shot takes its image height plus 22 pixels: a label drawn
// at y+14 and the image at y+18. For example, shots 300×100 and 200×50 give a 316×202 sheet, which
// is the widest width plus 16 and 122+72 plus 8.
QImage stack(const QList<QPair<QString, QImage>>& shots) {
    int width = 0, height = 0;
    for (const auto& shot : shots) {
        width = std::max(width, shot.second.width());
        height += shot.second.height() + 22;
    }
    // The white fill shows through to the right of any image narrower than the widest one.
    QImage sheet(width + 16, height + 8, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int y = 4;
    // Starts 4 pixels down and steps by the same 22 extra pixels as the sizing pass, so the last
    // image ends 4 pixels above the sheet's bottom edge.
    for (const auto& [label, image] : shots) {
        painter.setPen(Qt::darkGray);
        painter.drawText(QPoint(8, y + 14), label);
        painter.drawImage(QPoint(8, y + 18), image);
        y += image.height() + 22;
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    // Chooses the offscreen platform unless the caller set one, so the gallery runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::TApplication app(argc, argv);
    // The first argument, when given, names the output folder; mkpath also creates any missing
    // parent folders.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/ribbon-gallery");
    QDir().mkpath(folder);

    const auto t = loadTestRibbon();
    t->form->resize(1022, 260);
    t->form->show();
    // Exits with 1 when the window never gets exposed, because grabs would otherwise capture
    // nothing.
    if (!QTest::qWaitForWindowExposed(t->form.get())) return 1;
    // Processes events first, so that repaints and relayouts queued by the preceding mouse events
    // or resizes are in the image.
    const auto grab = [&] {
        QCoreApplication::processEvents();
        return t->ribbon->grab().toImage();
    };
    // Keeps the leftmost `width` pixels at full height, then doubles them with nearest-neighbour
    // scaling so that single pixels stay sharp. For example, a 520-wide crop comes out 1040 wide.
    const auto crop = [](const QImage& image, int width) {
        const QImage part = image.copy(0, 0, width, image.height());
        return part.scaled(part.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };

    // Each scheme gets its own sheet, saved as the scheme's name in lower case with .png added,
    // and the path is printed once it is saved.
    for (const QString& scheme : ColorSchemes::names()) {
        t->ribbon->SetColorSchemeName(scheme);
        QList<QPair<QString, QImage>> shots;
        t->ribbon->setActiveTab(t->tab(QStringLiteral("General")));
        // Parks the pointer at the far right of the ribbon before the plain shot and after each
        // sequence of hot or pressed shots.
        QTest::mouseMove(t->ribbon, QPoint(1000, 100));
        shots << qMakePair(QStringLiteral("General"), grab());
        QTest::mouseMove(t->ribbon, centreOf(*t, "Product Details"));
        shots << qMakePair(QStringLiteral("hot: Product Details"), grab());
        QTest::mouseMove(t->ribbon, centreOf(*t, "MSI"));
        // The grab happens between the press and the release, so it shows the pressed look; the
        // release then completes the click, which puts MSI down.
        QTest::mousePress(t->ribbon, Qt::LeftButton, {}, centreOf(*t, "MSI"));
        shots << qMakePair(QStringLiteral("pressed: MSI (Design down)"), grab());
        QTest::mouseRelease(t->ribbon, Qt::LeftButton, {}, centreOf(*t, "MSI"));
        shots << qMakePair(QStringLiteral("down and hot: MSI"), grab());
        // Clicking Design brings back the state the next scheme begins from, matching the pressed
        // shot's "Design down" label.
        QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, centreOf(*t, "Design"));
        QTest::mouseMove(t->ribbon, QPoint(1000, 100));
        const QImage general = grab();
        shots << qMakePair(QStringLiteral("zoomed"), crop(general, 520));

        t->ribbon->setActiveTab(t->tab(QStringLiteral("Project")));
        // The General tab's rect comes from the layout shown after switching to Project. findTab's
        // result is used without a null check, so the tab must be in the row.
        const QPoint generalTab = t->ribbon->shownLayout().findTab(t->tab(QStringLiteral("General")))->rect.center();
        QTest::mouseMove(t->ribbon, generalTab);
        shots << qMakePair(QStringLiteral("Project, General tab hot"), crop(grab(), 300));

        const QPoint at = centreOf(*t, "Project Setup");
        QTest::mouseMove(t->ribbon, at);
        // A ToolTip help event sent directly asks for the hint without waiting for the hover
        // delay. The shot is added only when the ribbon then has a hint window, and it is doubled
        // with QImage's default fast scaling.
        QHelpEvent help(QEvent::ToolTip, at, t->ribbon->mapToGlobal(at));
        QCoreApplication::sendEvent(t->ribbon, &help);
        QCoreApplication::processEvents();
        if (HintWindow* hint = t->ribbon->hintWindow())
            shots << qMakePair(QStringLiteral("hint"), hint->grab().toImage().scaled(hint->size() * 2));
        QTest::mouseMove(t->ribbon, QPoint(1000, 100));

        t->ribbon->setActiveTab(t->tab(QStringLiteral("General")));
        QTest::mouseMove(t->ribbon, QPoint(1000, 100));
        // The status bar is grabbed separately from the ribbon; the copy keeps its right 260
        // pixels, so the crop call here only doubles the size.
        const QImage bar = t->statusBar->grab().toImage();
        shots << qMakePair(QStringLiteral("status bar (right end)"),
                           crop(bar.copy(bar.width() - 260, 0, 260, bar.height()), 260));
        const QString file = QDir(folder).filePath(scheme.toLower() + QStringLiteral(".png"));
        stack(shots).save(file);
        std::printf("%s\n", qPrintable(file));
    }
    // Blue is the scheme used for the keyboard and narrow sheets that follow.
    t->ribbon->SetColorSchemeName(QStringLiteral("Blue"));

    // The keyboard: key tips at each level, the frame, a collapsed group's drop-down.
    {
        QList<QPair<QString, QImage>> shots;
        QWidget* window = t->form.get();
        t->form->activateWindow();
        // Keys go to the active popup whenever there is one, so that keys reach an open drop-down;
        // `text` has no effect.
        const auto key = [&](Qt::Key k, const QString& text = {}) {
            QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : window;
            QTest::keyClick(to, k, Qt::NoModifier);
            Q_UNUSED(text);
        };
        // Going by the labels, F10 shows the tabs' key tips and G opens General's key tips. Two
        // Right presses move the frame, Escape steps back and P opens Project's key tips. The
        // final two Escapes end key tips.
        key(Qt::Key_F10);
        shots << qMakePair(QStringLiteral("key tips: tabs"), grab());
        key(Qt::Key_G);
        shots << qMakePair(QStringLiteral("key tips: General"), grab());
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        shots << qMakePair(QStringLiteral("frame on the second button"), grab());
        key(Qt::Key_Escape);
        key(Qt::Key_P);
        shots << qMakePair(QStringLiteral("key tips: Project"), grab());
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        t->ribbon->setActiveTab(t->tab(QStringLiteral("General")));
        stack(shots).save(QDir(folder).filePath(QStringLiteral("keyboard.png")));
    }

    // Narrow: every shrink step of each tab and view, and the drop-downs.
    {
        QList<QPair<QString, QImage>> shots;
        // Shrinks the form one pixel at a time from 1022 down to 150 and records only the widths
        // where the collapsed count, the presence of a scroll arrow or the too-small flag changes.
        // Because `last` starts at -2, the first width is always recorded for any non-negative
        // count. The form is back at 1022 afterwards.
        const auto steps = [&](const QString& what) {
            int last = -2;
            bool lastArrows = false, lastHidden = false;
            for (int width = 1022; width >= 150; --width) {
                t->form->resize(width, 260);
                QCoreApplication::processEvents();
                const RibbonLayout& l = t->ribbon->shownLayout();
                const bool arrows = !l.scrollRight.isEmpty() || !l.scrollLeft.isEmpty();
                if (l.collapsedCount != last || arrows != lastArrows || l.tooSmall != lastHidden) {
                    std::printf("%s: width %d collapsed %d arrows %d hidden %d\n", qPrintable(what), width,
                                l.collapsedCount, int(arrows), int(l.tooSmall));
                    shots << qMakePair(QStringLiteral("%1 at %2").arg(what).arg(width), grab());
                    last = l.collapsedCount;
                    lastArrows = arrows;
                    lastHidden = l.tooSmall;
                }
            }
            t->form->resize(1022, 260);
        };
        // The main window's two views, as its handler sets them.
        const auto view = [&](bool design) {
            t->bar(QStringLiteral("Design"))->SetVisible(design);
            t->bar(QStringLiteral("MSI"))->SetVisible(!design);
            for (const char* b : {"Debug", "Reset"})
                t->button(QLatin1String(b))
                    ->SetVisible(design ? TdxBarItemVisible::ivNever : TdxBarItemVisible::ivAlways);
        };
        view(true);
        steps(QStringLiteral("General, Design view"));
        view(false);
        steps(QStringLiteral("General, MSI view"));
        t->ribbon->setActiveTab(t->tab(QStringLiteral("Project")));
        steps(QStringLiteral("Project"));
        t->ribbon->setActiveTab(t->tab(QStringLiteral("General")));

        // At 360 wide, only the first collapsed group is opened, because both paths out of the
        // body break. The popup is drawn under the group's rect, starting at its left edge. The
        // sheet is widened when the popup reaches past the ribbon's right end.
        t->form->resize(360, 260);
        QCoreApplication::processEvents();
        for (const GroupBox& group : t->ribbon->shownLayout().groups)
            if (group.collapsed) {
                RibbonSurface* dropDown = t->ribbon->openGroupDropDown(group.bar);
                QCoreApplication::processEvents();
                if (!dropDown) break;
                QWidget* popup = dropDown->widget();
                QImage with = grab();
                QImage sheet(std::max(with.width(), group.rect.left() + popup->width()),
                             with.height() + popup->height(), QImage::Format_ARGB32);
                sheet.fill(Qt::white);
                QPainter p(&sheet);
                p.drawImage(0, 0, with);
                p.drawImage(group.rect.left(), group.rect.bottom() + 1, popup->grab().toImage());
                p.end();
                shots << qMakePair(QStringLiteral("drop-down of %1").arg(group.captionText), sheet);
                t->ribbon->closeDropDowns();
                break;
            }
        t->form->resize(1022, 260);
        // The minimised drop-down's popup is drawn directly under the grabbed tab row, at the full
        // sheet width.
        t->ribbon->setMinimized(true);
        QCoreApplication::processEvents();
        shots << qMakePair(QStringLiteral("minimised"), grab());
        if (RibbonSurface* dropDown = t->ribbon->openMinimizedDropDown()) {
            QWidget* popup = dropDown->widget();
            QCoreApplication::processEvents();
            QImage with = grab();
            QImage sheet(with.width(), with.height() + popup->height(), QImage::Format_ARGB32);
            sheet.fill(Qt::white);
            QPainter p(&sheet);
            p.drawImage(0, 0, with);
            p.drawImage(0, with.height(), popup->grab().toImage());
            p.end();
            shots << qMakePair(QStringLiteral("minimised, General dropped down"), sheet);
            t->ribbon->closeDropDowns();
        }
        t->ribbon->setMinimized(false);

        // A large font: every group collapsed and scrolling between the arrows.
        view(true);
        // With both bars visible and a 24-high font, the groups no longer fit. storedFont() is
        // edited in place, and storedFontChanged() follows both edits.
        t->bar(QStringLiteral("MSI"))->SetVisible(true);
        t->manager->SetUseSystemFont(false);
        t->manager->storedFont().name = QStringLiteral("DejaVu Sans");
        t->manager->storedFont().height = -24;
        t->manager->storedFontChanged();
        // Stops at the first width where the layout can scroll, or at 300 if it never does; the
        // next resize takes the form to 10 pixels less than the ribbon's current width.
        for (int width = 1022; width >= 300; --width) {
            t->form->resize(width, 400);
            QCoreApplication::processEvents();
            if (t->ribbon->shownLayout().maxScroll > 0) break;
        }
        t->form->resize(t->ribbon->width() - 10, 400);
        shots << qMakePair(QStringLiteral("large font, scroll arrows"), grab());
        // Two scroll steps in the same direction; going by the labels, the second step reaches the
        // end.
        t->ribbon->scrollGroups(1);
        shots << qMakePair(QStringLiteral("scrolled one step"), grab());
        t->ribbon->scrollGroups(1);
        shots << qMakePair(QStringLiteral("scrolled to the end"), grab());
        stack(shots).save(QDir(folder).filePath(QStringLiteral("narrow.png")));
    }
    return 0;
}
