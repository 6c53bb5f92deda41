// Prints the library's message codes that the damaged-start test expects in its
// error boxes, one "SYMBOL CODE" a line, as the installed jerror.h numbers them.

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

int main() {
    const struct {
        const char* name;
        int code;
    } codes[] = {
        {"JERR_INPUT_EMPTY", JERR_INPUT_EMPTY},
        {"JERR_BAD_HUFF_TABLE", JERR_BAD_HUFF_TABLE},
        {"JERR_EMPTY_IMAGE", JERR_EMPTY_IMAGE},
        {"JERR_BAD_PRECISION", JERR_BAD_PRECISION},
        {"JERR_SOF_UNSUPPORTED", JERR_SOF_UNSUPPORTED},
        {"JERR_NO_SOI", JERR_NO_SOI},
        {"JWRN_JPEG_EOF", JWRN_JPEG_EOF},
        {"JWRN_HIT_MARKER", JWRN_HIT_MARKER},
        {"JWRN_EXTRANEOUS_DATA", JWRN_EXTRANEOUS_DATA},
    };
    for (const auto& c : codes) std::printf("%s %d\n", c.name, c.code);
    return 0;
}
