// Feeds arbitrary bytes to the layout parser. Besides crashes, hangs and
// sanitizer reports, it fails if a rejection names a place outside the text,
// since a wrong position sends a person to the wrong line.

#include "forms/layout_parser.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The position just past the last character is where "unexpected end of
// text" points, so it counts as inside.
bool isInside(const QString& text, forms::SourcePos pos) {
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) {
            if (line == pos.line) return pos.column >= 1 && pos.column <= i - lineStart + 1;
            ++line;
            lineStart = i + 1;
        }
    }
    return line == pos.line && pos.column >= 1 && pos.column <= text.size() - lineStart + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        forms::parseLayout(text);
    } catch (const forms::LayoutError& e) {
        if (!isInside(text, e.pos())) {
            std::fprintf(stderr, "error position %d:%d lies outside the text: %s\n", e.pos().line, e.pos().column,
                         e.what());
            std::abort();
        }
    }
    return 0;
}
