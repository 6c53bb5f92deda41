// Renders the ribbon with the shipped artwork in every scheme, both tabs and the
// hot, pressed and down looks, plus a hint and the status bar, into one PNG per
// scheme: ribbon_gallery [output folder, default /tmp/ribbon-gallery].

#include "ribbon_test_form.h"

#include "forms/application.h"
#include "ribbon/color_scheme.h"
#include "ribbon/hint_window.h"

#include <QDir>
#include <QHelpEvent>
#include <QPainter>
#include <QTest>

#include <cstdio>

using namespace ribbon;
using namespace ribbon_test;

namespace {

QPoint CentreOf(const TestRibbon& t, const char* caption) {
    return ButtonRect(*t.ribbon, t.Button(QLatin1String(caption))).center();
}

QImage Stack(const QList<QPair<QString, QImage>>& shots) {
    int width = 0, height = 0;
    for (const auto& shot : shots) {
        width = std::max(width, shot.second.width());
        height += shot.second.height() + 22;
    }
    QImage sheet(width + 16, height + 8, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int y = 4;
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::TApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/ribbon-gallery");
    QDir().mkpath(folder);

    const auto t = LoadTestRibbon(TestLayoutText(QStringLiteral("embed(':/artwork/command_icons.png')")));
    t->form->resize(1022, 260);
    t->form->show();
    if (!QTest::qWaitForWindowExposed(t->form.get())) return 1;
    const auto grab = [&] {
        QCoreApplication::processEvents();
        return t->ribbon->grab().toImage();
    };
    const auto crop = [](const QImage& image, int width) {
        const QImage part = image.copy(0, 0, width, image.height());
        return part.scaled(part.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };

    for (const QString& scheme : ColorSchemes::Names()) {
        t->ribbon->SetColorSchemeName(scheme);
        QList<QPair<QString, QImage>> shots;
        t->ribbon->SetActiveTab(t->Tab(QStringLiteral("General")));
        QTest::mouseMove(t->ribbon, QPoint(1000, 100));
        shots << qMakePair(QStringLiteral("General"), grab());
        QTest::mouseMove(t->ribbon, CentreOf(*t, "Product Details"));
        shots << qMakePair(QStringLiteral("hot: Product Details"), grab());
        QTest::mouseMove(t->ribbon, CentreOf(*t, "MSI"));
        QTest::mousePress(t->ribbon, Qt::LeftButton, {}, CentreOf(*t, "MSI"));
        shots << qMakePair(QStringLiteral("pressed: MSI (Design down)"), grab());
        QTest::mouseRelease(t->ribbon, Qt::LeftButton, {}, CentreOf(*t, "MSI"));
        shots << qMakePair(QStringLiteral("down and hot: MSI"), grab());
        QTest::mouseClick(t->ribbon, Qt::LeftButton, {}, CentreOf(*t, "Design"));
        QTest::mouseMove(t->ribbon, QPoint(1000, 100));
        const QImage general = grab();
        shots << qMakePair(QStringLiteral("zoomed"), crop(general, 520));

        t->ribbon->SetActiveTab(t->Tab(QStringLiteral("Project")));
        const QPoint generalTab = t->ribbon->Layout().FindTab(t->Tab(QStringLiteral("General")))->rect.center();
        QTest::mouseMove(t->ribbon, generalTab);
        shots << qMakePair(QStringLiteral("Project, General tab hot"), crop(grab(), 300));

        const QPoint at = CentreOf(*t, "Project Setup");
        QTest::mouseMove(t->ribbon, at);
        QHelpEvent help(QEvent::ToolTip, at, t->ribbon->mapToGlobal(at));
        QCoreApplication::sendEvent(t->ribbon, &help);
        QCoreApplication::processEvents();
        if (HintWindow* hint = t->ribbon->Hint())
            shots << qMakePair(QStringLiteral("hint"), hint->grab().toImage().scaled(hint->size() * 2));
        QTest::mouseMove(t->ribbon, QPoint(1000, 100));

        t->ribbon->SetActiveTab(t->Tab(QStringLiteral("General")));
        QTest::mouseMove(t->ribbon, QPoint(1000, 100));
        const QImage bar = t->statusBar->grab().toImage();
        shots << qMakePair(QStringLiteral("status bar (right end)"), crop(bar.copy(bar.width() - 260, 0, 260, bar.height()), 260));
        const QString file = QDir(folder).filePath(scheme.toLower() + QStringLiteral(".png"));
        Stack(shots).save(file);
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
