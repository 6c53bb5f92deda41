#pragma once
// A list of same-sized images with premultiplied alpha, drawn by index.
//
// The layout gives the image size (Width, Height), the number of images (Count)
// and one sheet holding them (Bitmap: an embedded PNG with straight alpha),
// laid out in a grid of cells, image i at column i mod (sheet width / Width)
// and row i div that. Loading premultiplies the colours and derives the one-bit
// mask (set exactly where alpha is 0).

#include "forms/component.h"

#include <QBitmap>
#include <QImage>
#include <QList>
#include <QPoint>

class QPainter;

namespace forms {

class TCustomImageList : public TNonVisualComponent {
    Q_OBJECT
public:
    explicit TCustomImageList(QObject* owner);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const;

    // Composes image `index` source-over at `topLeft`; an index outside 0..Count()-1 draws nothing.
    void draw(QPainter& painter, QPoint topLeft, int index) const;

    // Image `index` as premultiplied ARGB32 (null image when out of range).
    QImage image(int index) const;
    // The whole grid as stored after loading: premultiplied ARGB32 and its mask.
    const QImage& sheet() const { return sheet_; }
    const QImage& mask() const { return mask_; }

    void SetWidth(int width) { width_ = width; }
    void SetHeight(int height) { height_ = height; }
    void SetCount(int count) { count_ = count; }
    // Throws forms::Exception when the bytes are not a picture the list can cut into cells.
    void SetBitmap(const QByteArray& png);

    // Throws forms::Exception naming what is wrong when the sheet cannot hold
    // Count images of Width x Height.
    void validate() const;
    // Validates and cuts the sheet into its images; until then nothing draws.
    void loaded() override;

private:
    int width_ = 16;
    int height_ = 16;
    int count_ = 0;
    QImage sheet_;  // Format_ARGB32_Premultiplied
    QImage mask_;  // Format_Mono, 1 where alpha is 0
    QList<QImage> images_;
};

}  // namespace forms
