#pragma once
// Reading the PNG files built into the program.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace forms {

// Qt's own PNG reader only: told the format but left to guess, Qt loads every
// image plugin it has to ask each whether it reads PNG, which costs start-up time.
// A null image when the data is not a PNG it can read.
QImage readPng(const QByteArray& data);
QImage readPngResource(const QString& path);

}  // namespace forms
