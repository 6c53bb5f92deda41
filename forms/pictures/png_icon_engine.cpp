/*
 * Serves an icon from PNG resources without decoding any up front: the constructor reads only each
 * file's size from its header and keeps the files sorted by area. nearest picks the file for a
 * requested size, and pixmap decodes that file afresh on every call, scaling it down when it is
 * larger than asked. actualSize, scaledPixmap and paint go through the same choice, so they agree
 * on which file serves a size.
 */
#include "forms/pictures/png_icon_engine.h"

#include "forms/pictures/png_reader.h"

#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace forms {

namespace {

// A PNG's size from its header, read where the executable holds the file: nothing is decoded.
QSize headerSize(const QString& path) {
    const QByteArray file = QResource(path).uncompressedData();
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    // Fewer than 24 bytes cannot hold the width and height read at offsets 16 and 20, both
    // big-endian; a zero or negative side gives an invalid size, which the constructor leaves out.
    if (file.size() < 24 || std::memcmp(file.constData(), kSignature, 16) != 0) return {};
    const auto* header = reinterpret_cast<const uchar*>(file.constData());
    const QSize size(int(qFromBigEndian<quint32>(header + 16)), int(qFromBigEndian<quint32>(header + 20)));
    return size.width() > 0 && size.height() > 0 ? size : QSize();
}

}  // namespace

PngIconEngine::PngIconEngine(const QList<QString>& paths) {
    for (const QString& path : paths)
        if (const QSize size = headerSize(path); size.isValid()) files_.push_back({path, size});
    std::sort(files_.begin(), files_.end(), [](const File& a, const File& b) {
        return a.size.width() * a.size.height() < b.size.width() * b.size.height();
    });
}

const PngIconEngine::File* PngIconEngine::nearest(const QSize& size) const {
    if (files_.isEmpty()) return nullptr;
    // Asked for 24x24 among 16, 32 and 48 pixel square files, the first to cover both sides is
    // 32x32; asked for 64x64, none covers it and the 48x48 serves.
    for (const File& file : files_)
        if (file.size.width() >= size.width() && file.size.height() >= size.height()) return &file;
    return &files_.back();
}

// Largest first: a window system that gathers every size into one buffer then has it at
// nearly its whole size from the start, and grows it without a second copy.
QList<QSize> PngIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (auto file = files_.crbegin(); file != files_.crend(); ++file) sizes.push_back(file->size);
    return sizes;
}

QSize PngIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const File* file = nearest(size);
    return file ? file->size.scaled(size, Qt::KeepAspectRatio).boundedTo(file->size) : QSize();
}

QPixmap PngIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    const File* file = nearest(size);
    if (!file) return {};
    QImage image = readPngResource(file->path);
    if (image.isNull()) return {};
    // Only a file larger than asked is scaled: 24x24 from a 32x32 file targets 24x24, while 64x64
    // from a 48x48 file is bounded to 48x48, so nothing is enlarged.
    if (image.size() != file->size.scaled(size, Qt::KeepAspectRatio).boundedTo(file->size))
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(std::move(image));
}

QPixmap PngIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) {
    QPixmap pixmap = this->pixmap(size, mode, state);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

void PngIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = this->pixmap(rect.size() * ratio, mode, state);
    painter->drawPixmap(rect, pixmap);
}

}  // namespace forms
