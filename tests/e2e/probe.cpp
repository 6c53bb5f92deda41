// Renders, on the display the end-to-end test runs on, what the program should
// show: the decoded pictures, the status bar and the ribbon in each view and on the Project tab,
// plus where the tabs, groups, buttons and their captions are. The test compares the real window's screenshots with
// these.

#include "forms/application.h"
#include "forms/pictures/jpeg_image.h"
#include "main_window/form1.h"
#include "ribbon/look/ribbon_layout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

namespace {

// Writes a binary PPM: a P6 header with width, height and a maximum of 255, then three bytes per
// pixel. Rows are written one at a time because a scanline can be padded past width * 3 bytes.
// Returns false only when the file cannot be opened.
bool writePpm(const QImage& image, const QString& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1());
    for (int y = 0; y < rgb.height(); ++y)
        file.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    return true;
}

// The image's picture must be a TJPEGImage. It is decoded first so that its bitmap holds the
// pixels, and a copy of that bitmap is returned.
QImage Picture(forms::TImage* image) {
    auto* jpeg = dynamic_cast<forms::TJPEGImage*>(image->Picture());
    jpeg->decode();
    return jpeg->Bitmap().copy();
}

// A rectangle as the JSON array [x, y, width, height].
QJsonArray rect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Saves the ribbon's current rendering as ribbon_<view>.ppm. Returns the ribbon and view-area
// geometry plus the rectangles of the shown layout's tabs, groups, buttons and their captions,
// keyed by caption. Two items with one caption keep only the later one.
QJsonObject snapshot(main_window::TForm1& form, const QString& dir, const QString& view) {
    writePpm(form.tdxr->grab().toImage(), dir + QStringLiteral("/ribbon_%1.ppm").arg(view));
    QJsonObject buttons, buttonCaptions, groupCaptions, tabs;
    for (const ribbon::GroupBox& group : form.tdxr->shownLayout().groups) {
        groupCaptions.insert(group.captionText, rect(group.caption));
        for (const ribbon::ButtonBox& box : group.buttons) {
            buttons.insert(box.button->Caption(), rect(box.rect));
            buttonCaptions.insert(box.button->Caption(), rect(box.caption));
        }
    }
    for (const ribbon::TabBox& box : form.tdxr->shownLayout().tabs) tabs.insert(box.tab->Caption(), rect(box.rect));
    return {{QStringLiteral("ribbon"), rect(form.tdxr->geometry())},
            {QStringLiteral("view_area"), rect(form.cxPageControl1->geometry())},
            {QStringLiteral("buttons"), buttons},
            {QStringLiteral("button_captions"), buttonCaptions},
            {QStringLiteral("group_captions"), groupCaptions},
            {QStringLiteral("tabs"), tabs}};
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with 2. A given size is read with atoi, so text that is not a
    // number becomes 0.
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: e2e_probe <output folder> [<client width> <client height>]\n");
        return 2;
    }
    forms::TApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    main_window::TForm1 form;
    // At another size than the laid-out one (a maximised window), the ribbon is drawn for that width.
    if (argc == 4) form.resize(std::atoi(argv[2]), std::atoi(argv[3]));
    // The form is shown and its controls are aligned before anything is grabbed, so the grabs and
    // rectangles describe the laid-out window.
    form.FormShow(&form);
    form.alignControls();
    writePpm(Picture(form.Image1), dir + QStringLiteral("/design.ppm"));
    writePpm(Picture(form.Image2), dir + QStringLiteral("/msi.ppm"));
    writePpm(form.dxRibbonStatusBar1->grab().toImage(), dir + QStringLiteral("/status_bar.ppm"));
    QJsonObject out;
    out.insert(QStringLiteral("design"), snapshot(form, dir, QStringLiteral("design")));
    // The snapshot taken after this click is stored under msi. The Project tab is then made active
    // for the project snapshot, and tdxrTab2 is made active again before the background colour is
    // read.
    form.dxBarLargeButton4->click();
    out.insert(QStringLiteral("msi"), snapshot(form, dir, QStringLiteral("msi")));
    form.tdxr->setActiveTab(form.tdxrTab1);
    out.insert(QStringLiteral("project"), snapshot(form, dir, QStringLiteral("project")));
    form.tdxr->setActiveTab(form.tdxrTab2);
    out.insert(QStringLiteral("background"), form.cxTabSheet1->palette().color(QPalette::Window).name());
    out.insert(QStringLiteral("layout_scale"), form.layoutScale());
    out.insert(QStringLiteral("device_pixel_ratio"), form.devicePixelRatioF());
    QFile json(dir + QStringLiteral("/geometry.json"));
    // Exit code 1 means geometry.json could not be opened for writing.
    if (!json.open(QIODevice::WriteOnly)) return 1;
    json.write(QJsonDocument(out).toJson());
    return 0;
}
