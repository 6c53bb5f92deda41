#pragma once
// Small JPEG files made on the spot, the plain-library decode they are checked
// against, and the marker surgery that damages them.

#include <QByteArray>
#include <QImage>
#include <QList>

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <vector>

#include <jpeglib.h>

namespace picture_test {

struct JpegRecipe {
    int width = 64;
    int height = 48;
    int components = 3;  // 1 grey, 3 colour (YCbCr), 4 CMYK
    bool progressive = false;
    bool subsampled = true;  // 4:2:0, else 4:4:4
    bool arithmetic = false;  // arithmetic coding, else Huffman
    int quality = 90;
};

QByteArray makeJpeg(const JpegRecipe& recipe);

// A decode with the library alone, with the settings the program uses.
struct Reference {
    bool ok = false;
    int errorCode = 0;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
    std::vector<std::uint8_t> rows;  // padded to 4 bytes, padding zero
    QList<QRgb> palette;  // indexed only
};
Reference referenceDecode(const QByteArray& file, bool indexed);

// The same up to its first row: reads `file`'s header into `cinfo` (created, with an error
// manager that does not return) and starts the decode with the program's settings.
void startReferenceDecode(jpeg_decompress_struct& cinfo, const QByteArray& file, bool indexed);

// Offset of the first marker segment 0xFF `marker` before the scan data, or -1.
qsizetype findSegment(const QByteArray& file, std::uint8_t marker);

// A straight-alpha PNG of `image`.
QByteArray toPng(const QImage& image);

}  // namespace picture_test
