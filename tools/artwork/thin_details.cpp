#include "thin_details.h"

#include "jpeg_file.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// The coder's own colour space: full-range BT.601 luma and chroma.
struct Ycc {
    double y, cb, cr;
};

Ycc toYcc(QRgb c) {
    const double r = qRed(c), g = qGreen(c), b = qBlue(c);
    return {0.299 * r + 0.587 * g + 0.114 * b, -0.168736 * r - 0.331264 * g + 0.5 * b,
            0.5 * r - 0.418688 * g - 0.081312 * b};
}

QRgb toRgb(const Ycc& c) {
    const auto channel = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return qRgb(channel(c.y + 1.402 * c.cr), channel(c.y - 0.344136 * c.cb - 0.714136 * c.cr),
                channel(c.y + 1.772 * c.cb));
}

struct CellKey {
    int x, y;
    bool operator<(const CellKey& o) const { return y != o.y ? y < o.y : x < o.x; }
};

// One chroma sample of the coded picture and the detail pixels it covers.
struct Cell {
    double cb = 0, cr = 0;  // what the cell should average to
    double outsideCb = 0, outsideCr = 0;
    int pixels = 0;  // inside the picture
    struct Pixel {
        QPoint at;
        Ycc target;
        double y;  // the luma to draw, which the coder keeps per pixel
    };
    std::vector<Pixel> detail;
};

constexpr int kRounds = 16;
// Half of each measured error: whole steps overshot and scattered more (measured on the design view).
constexpr double kStep = 0.5;

}  // namespace

QImage withThinDetailsKept(const QImage& image, const std::vector<ThinDetail>& details) {
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    if (details.empty()) return out;
    std::map<CellKey, Cell> cells;
    const QRect bounds = out.rect();
    for (const ThinDetail& d : details) {
        const Ycc target = toYcc(d.colour.rgb());
        const QRect r = d.rect & bounds;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                cells[{x / 2, y / 2}].detail.push_back({QPoint(x, y), target, target.y});
    }
    for (auto& [key, cell] : cells) {
        const QRect area = QRect(2 * key.x, 2 * key.y, 2, 2) & bounds;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                ++cell.pixels;
                const bool inDetail = std::any_of(cell.detail.begin(), cell.detail.end(),
                                                  [&](const Cell::Pixel& p) { return p.at == QPoint(x, y); });
                if (inDetail) continue;
                const Ycc c = toYcc(out.pixel(x, y));
                cell.outsideCb += c.cb;
                cell.outsideCr += c.cr;
            }
        for (const Cell::Pixel& p : cell.detail) {
            cell.cb += p.target.cb / static_cast<double>(cell.detail.size());
            cell.cr += p.target.cr / static_cast<double>(cell.detail.size());
        }
    }
    // Each try corrects every cell's average chroma and every pixel's luma by what the decoder made of the
    // last one: its interpolation between cells and the quantisation are measured, not modelled. The
    // quantisation makes the tries scatter around the answer, so the closest one (least squares) is kept.
    QImage best = out;
    double bestError = -1;
    for (int round = 0; round < kRounds; ++round) {
        for (auto& [key, cell] : cells) {
            const double n = static_cast<double>(cell.detail.size());
            const double cb = (cell.pixels * cell.cb - cell.outsideCb) / n;
            const double cr = (cell.pixels * cell.cr - cell.outsideCr) / n;
            // What the pixels can hold: a colour beyond them is clipped, and the next try starts from that.
            double heldCb = cell.outsideCb, heldCr = cell.outsideCr;
            for (Cell::Pixel& p : cell.detail) {
                const QRgb drawn = toRgb({p.y, cb, cr});
                out.setPixel(p.at, drawn);
                const Ycc held = toYcc(drawn);
                p.y = held.y;
                heldCb += held.cb;
                heldCr += held.cr;
            }
            cell.cb = heldCb / cell.pixels;
            cell.cr = heldCr / cell.pixels;
        }
        QString failure;
        const QImage decoded = decodeJpeg(encodeJpeg(out, &failure), out.size(), &failure);
        if (decoded.isNull()) {
            std::fprintf(stderr, "artwork_generator: thin details left as drawn: %s\n", qPrintable(failure));
            return image.convertToFormat(QImage::Format_RGB32);
        }
        double error = 0;
        for (auto& [key, cell] : cells) {
            double cb = 0, cr = 0;
            for (Cell::Pixel& p : cell.detail) {
                const QRgb got = decoded.pixel(p.at);
                const QRgb want = toRgb(p.target);
                for (const int d : {qRed(got) - qRed(want), qGreen(got) - qGreen(want), qBlue(got) - qBlue(want)})
                    error += double(d) * d;
                const Ycc gotYcc = toYcc(got);
                p.y += kStep * (p.target.y - gotYcc.y);
                cb += p.target.cb - gotYcc.cb;
                cr += p.target.cr - gotYcc.cr;
            }
            cell.cb += kStep * cb / static_cast<double>(cell.detail.size());
            cell.cr += kStep * cr / static_cast<double>(cell.detail.size());
        }
        if (bestError < 0 || error < bestError) {
            bestError = error;
            best = out;
        }
    }
    return best;
}
