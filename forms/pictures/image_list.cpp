/*
 * Decodes an image list's PNG sheet into premultiplied pixels with a one-bit transparency mask,
 * and once loading ends checks the sheet against Width, Height and Count and cuts it into one
 * image per index for draw() and image(). The setters store values unchecked, so validate() is
 * where they are judged. SetBitmap clears the cut images, so nothing draws until loaded() runs
 * again.
 */
#include "forms/pictures/image_list.h"

#include "forms/exception.h"
#include "forms/pictures/png_reader.h"

#include <QPainter>

#include <algorithm>

namespace forms {

TCustomImageList::TCustomImageList(QObject* owner) : TNonVisualComponent(owner) {}

int TCustomImageList::Count() const { return count_; }

void TCustomImageList::SetBitmap(const QByteArray& png) {
    QImage decoded = readPng(png);
    if (decoded.isNull()) throw Exception(QStringLiteral("the image list's bitmap is not a picture that can be read"));
    QImage sheet = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage mask(sheet.size(), QImage::Format_Mono);
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // color0, color1 as in a QBitmap
    // Every pixel starts as color0 (not transparent); only pixels whose alpha is 0 are set to
    // color1 below.
    mask.fill(0);
    for (int y = 0; y < sheet.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        for (int x = 0; x < sheet.width(); ++x) {
            QRgb& p = row[x];
            const int a = qAlpha(p);
            // Drawing relies on these two holding exactly, whatever the converter did with odd input.
            if (a == 0) {
                // A fully transparent pixel becomes all zero, whatever colour the file gave it.
                p = 0;
                mask.setPixel(x, y, 1);
            } else if (qRed(p) > a || qGreen(p) > a || qBlue(p) > a) {
                // Premultiplied pixels need each channel at or below alpha; with alpha 128 and red
                // 200, red is clamped to 128.
                p = qRgba(std::min(qRed(p), a), std::min(qGreen(p), a), std::min(qBlue(p), a), a);
            }
        }
    }
    sheet_ = std::move(sheet);
    mask_ = std::move(mask);
    images_.clear();
}

void TCustomImageList::validate() const {
    if (width_ <= 0 || height_ <= 0)
        throw Exception(
            QStringLiteral("image list: Width and Height must be positive, not %1 and %2").arg(width_).arg(height_));
    if (count_ < 0) throw Exception(QStringLiteral("image list: Count must not be negative, not %1").arg(count_));
    if (sheet_.isNull()) {
        if (count_ > 0) throw Exception(QStringLiteral("image list: no Bitmap for its %1 images").arg(count_));
        return;
    }
    // Width and height are already known to be positive here, so the divisions cannot be by zero.
    if (sheet_.width() % width_ != 0 || sheet_.height() % height_ != 0)
        throw Exception(QStringLiteral("image list: a bitmap of %1 x %2 pixels does not divide into images of %3 x %4")
                            .arg(sheet_.width())
                            .arg(sheet_.height())
                            .arg(width_)
                            .arg(height_));
    // The product is taken in 64 bits so that huge sheets of tiny cells cannot overflow int.
    const qint64 cells = qint64(sheet_.width() / width_) * (sheet_.height() / height_);
    if (cells < count_)
        throw Exception(QStringLiteral("image list: a bitmap of %1 x %2 pixels holds %3 images of %4 x %5, not %6")
                            .arg(sheet_.width())
                            .arg(sheet_.height())
                            .arg(cells)
                            .arg(width_)
                            .arg(height_)
                            .arg(count_));
}

void TCustomImageList::loaded() {
    TNonVisualComponent::loaded();
    validate();
    images_.clear();
    // Columns is 0 only for a null sheet, and validate() then guaranteed Count is 0, so the loop
    // never divides by it. A 48-pixel-wide sheet of 16-pixel images has 3 columns: image 4 is
    // copied from (16, 16).
    const int columns = sheet_.isNull() ? 0 : sheet_.width() / width_;
    for (int i = 0; i < count_; ++i)
        images_ << sheet_.copy((i % columns) * width_, (i / columns) * height_, width_, height_);
}

QImage TCustomImageList::image(int index) const {
    if (index < 0 || index >= images_.size()) return {};
    return images_[index];
}

void TCustomImageList::draw(QPainter& painter, QPoint topLeft, int index) const {
    if (index < 0 || index >= images_.size()) return;
    // The caller's composition mode is saved and put back so the draw leaves the painter as it
    // found it.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(topLeft, images_[index]);
    painter.setCompositionMode(mode);
}

}  // namespace forms
