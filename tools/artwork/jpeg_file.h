#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Codes an RGB picture as a plain baseline JFIF file: 4:2:0, IJG quality 85,
// optimised Huffman tables, no extra markers. Qt's own writer gives no control
// over sampling or markers, so the coding is done through libjpeg directly.
// Empty on failure.
QByteArray encodeJpeg(const QImage& image, QString* error);
bool writeJpegFile(const QImage& image, const QString& path, QString* error);

// Decodes a file of `size` the way the program does; null on failure.
QImage decodeJpeg(const QByteArray& file, QSize size, QString* error);
