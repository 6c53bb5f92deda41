// Rewrites a JPEG file with the same coefficients in another coding, so that a damaged
// start can damage the real picture as an arithmetic-coded or a progressive file.
//
// usage: jpeg_transcode arithmetic|progressive IN OUT

#include <cstdio>
#include <cstring>

#include <jpeglib.h>

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "arithmetic") != 0 && std::strcmp(argv[1], "progressive") != 0)) {
        std::fprintf(stderr, "usage: jpeg_transcode arithmetic|progressive IN OUT\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[2], "rb");
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!in || !out) {
        std::perror("jpeg_transcode");
        return 1;
    }
    // The library's own error exit ends the process with its message: right for a build step.
    jpeg_error_mgr errors{};
    jpeg_decompress_struct source{};
    source.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&source);
    jpeg_stdio_src(&source, in);
    jpeg_read_header(&source, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&source);

    jpeg_compress_struct target{};
    target.err = jpeg_std_error(&errors);
    jpeg_create_compress(&target);
    jpeg_stdio_dest(&target, out);
    jpeg_copy_critical_parameters(&source, &target);
    if (std::strcmp(argv[1], "arithmetic") == 0)
        target.arith_code = TRUE;
    else
        jpeg_simple_progression(&target);
    jpeg_write_coefficients(&target, coefficients);
    jpeg_finish_compress(&target);
    jpeg_destroy_compress(&target);
    jpeg_finish_decompress(&source);
    jpeg_destroy_decompress(&source);
    std::fclose(in);
    return std::fclose(out) == 0 ? 0 : 1;
}
