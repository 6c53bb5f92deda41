/*
 * Opens a byte array or a resource path read-only, giving a null image when opening fails, and
 * decodes it through one reader held to PNG with format guessing off.
 */
#include "png_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace forms {

namespace {

QImage Read(QIODevice& device) {
    QImageReader reader(&device, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QImage ReadPng(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return Read(buffer);
}

QImage ReadPngResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return Read(file);
}

}  // namespace forms
