#pragma once

#include <QImage>
#include <QString>

// Writes an RGB picture as a plain baseline JFIF file: 4:2:0, IJG quality 85,
// optimised Huffman tables, no extra markers. Qt's own writer gives no control
// over sampling or markers, so the coding is done through libjpeg directly.
bool writeJpegFile(const QImage& image, const QString& path, QString* error);
