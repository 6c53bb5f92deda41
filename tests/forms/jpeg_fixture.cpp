/*
 * Builds small JPEG files in memory with libjpeg from a recipe, decodes them with the library
 * alone to get a reference result, finds marker segments so tests can damage files, and saves
 * images as PNG. Both libjpeg paths install an error manager whose exit long-jumps back to a
 * setjmp point in the calling function, which then cleans up and returns an empty or failed
 * result. Library messages are thrown away. referenceDecode creates the decompressor and passes it
 * to startReferenceDecode for the source, the header and the settings, then reads the rows into a
 * buffer padded to 4 bytes. The noise comes from a fixed seed, so each recipe gives the same bytes
 * on every run.
 */
#include "jpeg_fixture.h"

#include <QBuffer>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace picture_test {

namespace {

// pub must stay the first member, because the library is given &pub and jump casts that pointer
// back to a Jumper.
struct Jumper {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Used as error_exit, which must not return to the library, so it jumps back to the setjmp in the
// caller.
[[noreturn]] void jump(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Jumper*>(cinfo->err)->jump, 1); }
void quiet(j_common_ptr) {}

std::uint8_t noise(std::uint32_t& seed) {
    // A linear congruential step; only the top byte of the new seed is returned.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(seed >> 24);
}

}  // namespace

QByteArray makeJpeg(const JpegRecipe& recipe) {
    jpeg_compress_struct cinfo{};
    Jumper err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jump;
    err.pub.output_message = quiet;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    std::vector<JSAMPLE> row(std::size_t(recipe.width) * recipe.components);
    // A non-zero return means error_exit jumped here: the compressor and any output buffer are
    // freed and an empty array is returned.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(out);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(recipe.width);
    cinfo.image_height = JDIMENSION(recipe.height);
    cinfo.input_components = recipe.components;
    // 1 gives grey and 4 gives CMYK; any other count is treated as RGB.
    cinfo.in_color_space = recipe.components == 1 ? JCS_GRAYSCALE : recipe.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (recipe.components == 4) jpeg_set_colorspace(&cinfo, JCS_CMYK);
    jpeg_set_quality(&cinfo, recipe.quality, TRUE);
    // The chroma factors default to 1, so setting luma to 1x1 as well gives 4:4:4 instead of
    // 4:2:0.
    if (recipe.components == 3 && !recipe.subsampled)
        cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
    if (recipe.progressive) jpeg_simple_progression(&cinfo);
    cinfo.arith_code = recipe.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    std::uint32_t seed = 12345;
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < recipe.width; ++x) {
            // Gradients for smooth areas, noise so that the quantizer has plenty of colours to choose from.
            const std::uint8_t n = noise(seed) >> 3;
            JSAMPLE* p = &row[std::size_t(x) * recipe.components];
            // A horizontal ramp plus noise. With width 64, x=63 gives 255, and noise of up to 31
            // wraps around through & 0xFF. max(1, …) keeps a width of 1 from dividing by zero.
            p[0] = JSAMPLE((x * 255 / std::max(1, recipe.width - 1) + n) & 0xFF);
            if (recipe.components > 1) {
                p[1] = JSAMPLE((y * 255 / std::max(1, recipe.height - 1)) ^ n);
                // Alternates 200 and 40 over 8x8 pixel squares.
                p[2] = JSAMPLE(((x / 8 + y / 8) % 2) ? 200 : 40);
            }
            if (recipe.components > 3) p[3] = JSAMPLE(n * 4);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray file(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return file;
}

Reference referenceDecode(const QByteArray& file, bool indexed) {
    Reference ref;
    jpeg_decompress_struct cinfo{};
    Jumper err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jump;
    err.pub.output_message = quiet;
    if (setjmp(err.jump)) {
        ref.ok = false;
        ref.errorCode = err.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return ref;
    }
    jpeg_create_decompress(&cinfo);
    startReferenceDecode(cinfo, file, indexed);
    ref.width = int(cinfo.output_width);
    ref.height = int(cinfo.output_height);
    // Rounds up to a multiple of 4, for example 37 pixels × 3 = 111 bytes becomes a stride of 112.
    ref.stride = (std::size_t(cinfo.output_width) * cinfo.output_components + 3) & ~std::size_t{3};
    ref.rows.assign(ref.stride * cinfo.output_height, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = ref.rows.data() + cinfo.output_scanline * ref.stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (indexed)
        for (int i = 0; i < cinfo.actual_number_of_colors; ++i)
            ref.palette << qRgb(cinfo.colormap[0][i], cinfo.colormap[1][i], cinfo.colormap[2][i]);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    ref.ok = true;
    return ref;
}

void startReferenceDecode(jpeg_decompress_struct& cinfo, const QByteArray& file, bool indexed) {
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = cinfo.scale_denom = 1;
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.do_fancy_upsampling = TRUE;
    if (indexed) {
        cinfo.out_color_space = JCS_RGB;
        cinfo.quantize_colors = TRUE;
        // Asks for 236 colours, quantised in two passes with Floyd–Steinberg dithering.
        cinfo.desired_number_of_colors = 236;
        cinfo.two_pass_quantize = TRUE;
        cinfo.dither_mode = JDITHER_FS;
    } else {
        cinfo.out_color_space = JCS_EXT_BGR;
    }
    jpeg_start_decompress(&cinfo);
}

qsizetype findSegment(const QByteArray& file, std::uint8_t marker) {
    qsizetype at = 2;  // after SOI
    // at+4 makes sure the marker and length bytes exist. The walk stops at the first byte that is
    // not 0xFF.
    while (at + 4 <= file.size() && std::uint8_t(file[at]) == 0xFF) {
        const auto type = std::uint8_t(file[at + 1]);
        if (type == marker) return at;
        if (type == 0xDA) return -1;  // scan data follows; no more headers
        const int length = (std::uint8_t(file[at + 2]) << 8) | std::uint8_t(file[at + 3]);
        // The length counts its own two bytes but not the marker, so the next marker is at
        // at+2+length.
        at += 2 + length;
    }
    return -1;
}

QByteArray toPng(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The result of save is not checked; a failed save leaves png empty.
    image.save(&buffer, "PNG");
    return png;
}

}  // namespace picture_test
