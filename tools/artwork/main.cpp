#include "jpeg_file.h"
#include "pictures.h"
#include "thin_details.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Qt's own unpremultiply picks a rounding by the CPU it runs on (a channel that lands on .5 goes
// either way), so the saved files would differ from machine to machine. Rounded to nearest here,
// in integers, the output is the same everywhere; invisible pixels are exactly zero, as the
// program expects.
QImage straightAlpha(const QImage& image) {
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(premultiplied.size(), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            const auto straight = [alpha](int channel) {
                return alpha == 0 ? 0 : qMin(255, (channel * 255 + alpha / 2) / alpha);
            };
            line[x] = qRgba(straight(qRed(in[x])), straight(qGreen(in[x])), straight(qBlue(in[x])), alpha);
        }
    }
    return out;
}

bool savePng(const QImage& image, const QString& path) {
    if (straightAlpha(image).save(path, "PNG")) return true;
    std::fprintf(stderr, "artwork_generator: cannot write %s\n", qPrintable(path));
    return false;
}

bool saveJpeg(const ScreenPicture& picture, const QString& path) {
    QString error;
    if (writeJpegFile(withThinDetailsKept(picture.image, picture.thinDetails), path, &error)) return true;
    std::fprintf(stderr, "artwork_generator: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Text needs a GUI application but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork_generator <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "artwork_generator: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = saveJpeg(drawDesignView(), out.filePath("design_view.jpg"));
    ok = saveJpeg(drawMsiView(), out.filePath("msi_view.jpg")) && ok;
    ok = savePng(drawCommandIcons(), out.filePath("command_icons.png")) && ok;
    ok = savePng(drawAppIcon(32), out.filePath("main_icon.png")) && ok;
    for (const int size : {64, 128, 256})
        ok = savePng(drawAppIcon(size), out.filePath(QStringLiteral("main_icon_%1.png").arg(size))) && ok;
    return ok ? 0 : 1;
}
