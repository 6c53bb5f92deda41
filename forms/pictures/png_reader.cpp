/*
 * Both entry points open their source read-only, give a null image when it will not open, and pass
 * it to one reader held to the PNG format with format guessing off.
 */
#include "forms/pictures/png_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace forms {

namespace {

QImage read(QIODevice& device) {
    QImageReader reader(&device, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QImage readPng(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return read(buffer);
}

QImage readPngResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return read(file);
}

}  // namespace forms
