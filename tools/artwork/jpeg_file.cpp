/*
 * Converts Qt images to JFIF bytes in memory and back through libjpeg, and writes the bytes to a
 * file. encodeJpeg repacks the image as RGB888 and hands its rows to compress, which fills a
 * buffer that libjpeg allocates and encodeJpeg frees. decodeJpeg allocates an image of the
 * caller's size and lets decompress fill it row by row. Both helpers send libjpeg's fatal errors
 * through onError, which longjmps back to their setjmp, so a failure returns false with a message
 * instead of ending the process. writeJpegFile builds on encodeJpeg.
 */
#include "jpeg_file.h"

#include <QByteArray>
#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// base must stay the first member so that the jpeg_error_mgr pointer libjpeg holds can be cast
// back to the whole struct in onError.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's error_exit, whose default exits the process; it never returns to libjpeg.
void onError(j_common_ptr cinfo) {
    auto* mgr = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, mgr->message);
    std::longjmp(mgr->jump, 1);
}

// Kept free of C++ objects with destructors, since longjmp skips them.
bool compress(const unsigned char* rgb, int width, int height, int stride, unsigned char** out, unsigned long* outSize,
              char* message) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.message[0] = '\0';
    // Returns zero when first called and nonzero only after onError jumps back, so the message is
    // copied out and the object is destroyed.
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // libjpeg allocates and grows *out as needed, so the buffer may exist even after a failure;
    // encodeJpeg frees it on both paths.
    jpeg_mem_dest(&cinfo, out, outSize);

    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Luma sampled 2 x 2 against chroma 1 x 1 gives 4:2:0, so a 640 x 480 picture carries 320 x
    // 240 chroma planes.
    jpeg_set_colorspace(&cinfo, JCS_YCbCr);
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_set_quality(&cinfo, 85, TRUE);
    cinfo.optimize_coding = TRUE;
    cinfo.dct_method = JDCT_ISLOW;
    // No restart markers and no Adobe marker, with a JFIF 1.1 header at 72 dots per inch
    // (density_unit 1).
    cinfo.restart_interval = 0;
    cinfo.restart_in_rows = 0;
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.density_unit = 1;
    cinfo.X_density = 72;
    cinfo.Y_density = 72;
    cinfo.write_Adobe_marker = FALSE;

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows advance by stride, not width times three, because Qt pads each scanline to four
        // bytes: at width 10 a row is 30 bytes, padded to 32, so row 2 starts at byte 64.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<std::size_t>(cinfo.next_scanline) * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// As the program decodes: floating-point inverse transform, fancy upsampling.
bool decompress(const unsigned char* file, unsigned long size, unsigned char* rgb, int width, int height, int stride,
                char* message) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.message[0] = '\0';
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file, size);
    jpeg_read_header(&cinfo, TRUE);
    // Set after jpeg_read_header, which resets the output parameters to their defaults.
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The buffer is sized from the caller's size, so a file of any other size would overrun it;
    // the check stops before any scanline is read.
    if (static_cast<int>(cinfo.output_width) != width || static_cast<int>(cinfo.output_height) != height) {
        std::snprintf(message, JMSG_LENGTH_MAX, "decoded size differs");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb + static_cast<std::size_t>(cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

QByteArray encodeJpeg(const QImage& image, QString* error) {
    // Packed three bytes per pixel in R, G, B order, matching JCS_RGB with three input components.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    if (!compress(rgb.constBits(), rgb.width(), rgb.height(), static_cast<int>(rgb.bytesPerLine()), &data, &size,
                  message)) {
        std::free(data);
        if (error) *error = QString::fromLocal8Bit(message);
        return {};
    }
    QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::free(data);
    return file;
}

QImage decodeJpeg(const QByteArray& file, QSize size, QString* error) {
    // Sized by the caller, not by the file's header.
    QImage rgb(size, QImage::Format_RGB888);
    char message[JMSG_LENGTH_MAX] = {};
    if (!decompress(reinterpret_cast<const unsigned char*>(file.constData()), static_cast<unsigned long>(file.size()),
                    rgb.bits(), size.width(), size.height(), static_cast<int>(rgb.bytesPerLine()), message)) {
        if (error) *error = QString::fromLocal8Bit(message);
        return {};
    }
    return rgb;
}

bool writeJpegFile(const QImage& image, const QString& path, QString* error) {
    const QByteArray data = encodeJpeg(image, error);
    // An empty result means encoding failed and the error is already set.
    if (data.isEmpty()) return false;
    QFile file(path);
    // A short write counts as failure, as does a failed open.
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
    if (!ok && error) *error = file.errorString();
    return ok;
}
