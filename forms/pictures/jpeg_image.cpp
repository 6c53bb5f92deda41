#include "forms/pictures/jpeg_image.h"

#include "forms/milestone.h"
#include "forms/pictures/bitmap_copy.h"
#include "forms/pictures/pixel_memory.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <jpeglib.h>
// After jpeglib.h: which warning codes exist depends on the library's configuration.
#include <jerror.h>

static_assert(ULONG_MAX >= SIZE_MAX, "the library's memory source takes an unsigned long size");

namespace forms {

namespace {

// Beyond this a picture is not worth trying to show (and QImage's row
// arithmetic gets close to its limits).
constexpr std::size_t kDefaultBudget = std::size_t{512} << 20;
constexpr int kPaletteColors = 236;
constexpr JDIMENSION kRowBatch = 16;

std::size_t paddedRow(std::size_t bytes) { return (bytes + 3) & ~std::size_t{3}; }

// The library's error manager, extended so that a fatal error jumps back to the
// caller instead of ending the process. `pub` comes first so the library's
// pointer converts back.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int warnings;
    int firstWarning;
    int firstDamage;  // the first warning that leaves part of the picture missing or wrong
};

ErrorManager& manager(j_common_ptr cinfo) { return *reinterpret_cast<ErrorManager*>(cinfo->err); }

[[noreturn]] void jumpOut(j_common_ptr cinfo) { std::longjmp(manager(cinfo).jump, 1); }

// The warnings after which the library pads or skips data the picture needed: the file
// or a scan ends early, bytes no decoder expects, codes that decode to nothing, scans
// that do not add up. The rest (an unknown JFIF revision or colour transform, odd scan
// parameters of a sequential file, a bad colour profile we never read) change nothing shown.
bool damagesPicture(int code) {
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HUFF_BAD_CODE:
#if JPEG_LIB_VERSION >= 70 || defined(D_ARITH_CODING_SUPPORTED)
    case JWRN_ARITH_BAD_CODE:
#endif
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION: return true;
    default: return false;
    }
}

// Warnings (level -1) are only noted: the library pads or skips damaged data and goes on.
void noteWarning(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    ErrorManager& err = manager(cinfo);
    const int code = cinfo->err->msg_code;
    if (err.warnings++ == 0) err.firstWarning = code;
    if (err.firstDamage == 0 && damagesPicture(code)) err.firstDamage = code;
}

void staySilent(j_common_ptr) {}

// Everything the library touches lives here, outside the frame that calls setjmp,
// so none of it is indeterminate after the jump.
struct Session {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
};

void prepare(Session& s) {
    std::memset(&s, 0, sizeof s);
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = jumpOut;
    s.err.pub.emit_message = noteWarning;
    s.err.pub.output_message = staySilent;
}

struct HeaderFacts {
    int width;
    int height;
    J_COLOR_SPACE space;
    bool progressive;
    std::uint64_t coefficientBytes;
};

// A file of several scans is decoded from coefficient buffers that hold the whole
// picture, sized as the library sizes them: per component, its blocks rounded up
// to whole sampling groups.
std::uint64_t coefficientBytes(j_decompress_ptr cinfo) {
    if (!jpeg_has_multiple_scans(cinfo)) return 0;
    const auto roundUp = [](std::uint64_t n, std::uint64_t m) { return (n + m - 1) / m * m; };
    std::uint64_t bytes = 0;
    for (int c = 0; c < cinfo->num_components; ++c) {
        const jpeg_component_info& comp = cinfo->comp_info[c];
        bytes += roundUp(comp.width_in_blocks, std::uint64_t(comp.h_samp_factor)) *
                 roundUp(comp.height_in_blocks, std::uint64_t(comp.v_samp_factor)) * sizeof(JBLOCK);
    }
    return bytes;
}

// setjmp lives in these two functions, whose locals need no destructors; they
// report a failure by its message code, and the caller throws.
bool readHeaderFacts(Session* s, const unsigned char* data, unsigned long size, HeaderFacts* facts) {
    prepare(*s);
    if (setjmp(s->err.jump)) {
        jpeg_destroy_decompress(&s->cinfo);
        return false;
    }
    jpeg_create_decompress(&s->cinfo);
    jpeg_mem_src(&s->cinfo, data, size);
    jpeg_read_header(&s->cinfo, TRUE);
    facts->width = static_cast<int>(s->cinfo.image_width);
    facts->height = static_cast<int>(s->cinfo.image_height);
    facts->space = s->cinfo.jpeg_color_space;
    facts->progressive = s->cinfo.progressive_mode != 0;
    facts->coefficientBytes = coefficientBytes(&s->cinfo);
    jpeg_destroy_decompress(&s->cinfo);
    return true;
}

struct DecodeJob {
    const unsigned char* file;
    unsigned long fileSize;
    unsigned char* pixels;
    std::size_t stride;
    JDIMENSION width;
    JDIMENSION height;
    long memoryLimit;  // for the library's own buffers
    bool indexed;
    QRgb palette[256];
    int colors;
    bool mismatch;
    bool secondEnd;  // what the decode stopped at was not the file's last end-of-image marker
    bool unfinished;  // a progressive file's scans left coefficients unsent
};

// Arithmetic-coded data is read up to any marker and padded past it without a word, so an
// end-of-image marker put inside a scan cuts the picture silently; the real end then still
// follows in what the library left unread.
bool holdsAnotherEnd(j_decompress_ptr cinfo) {
    const JOCTET* rest = cinfo->src->next_input_byte;
    const std::size_t left = cinfo->src->bytes_in_buffer;
    for (std::size_t i = 0; i + 1 < left; ++i)
        if (rest[i] == 0xFF && rest[i + 1] == JPEG_EOI) return true;
    return false;
}

// A coefficient no scan sent (its bit position still -1): the file stopped before the scans
// that bring the picture's detail, which the library then leaves out as if it were zero.
bool missesCoefficients(j_decompress_ptr cinfo) {
    if (!cinfo->progressive_mode || !cinfo->coef_bits) return false;
    for (int c = 0; c < cinfo->num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (cinfo->coef_bits[c][k] < 0) return true;
    return false;
}

bool runDecode(Session* s, DecodeJob* job) {
    prepare(*s);
    j_decompress_ptr cinfo = &s->cinfo;
    if (setjmp(s->err.jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = job->memoryLimit;
    jpeg_mem_src(cinfo, job->file, job->fileSize);
    jpeg_read_header(cinfo, TRUE);
    cinfo->scale_num = 1;
    cinfo->scale_denom = 1;
    cinfo->dct_method = JDCT_FLOAT;
    cinfo->do_fancy_upsampling = TRUE;
    if (job->indexed) {
        // The quantizer's colormap comes out in the order of the output space; plain RGB keeps it unambiguous.
        cinfo->out_color_space = JCS_RGB;
        cinfo->quantize_colors = TRUE;
        cinfo->desired_number_of_colors = kPaletteColors;
        cinfo->two_pass_quantize = TRUE;
        cinfo->dither_mode = JDITHER_FS;
    } else {
        cinfo->out_color_space = JCS_EXT_BGR;
    }
    jpeg_start_decompress(cinfo);
    // The rows were sized from the header read at load; anything else would overrun them.
    const int components = job->indexed ? 1 : 3;
    if (cinfo->output_width != job->width || cinfo->output_height != job->height ||
        cinfo->output_components != components) {
        job->mismatch = true;
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW rows[kRowBatch];
        const JDIMENSION first = cinfo->output_scanline;
        const JDIMENSION count = std::min(kRowBatch, cinfo->output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = job->pixels + (first + i) * job->stride;
        // A memory source never suspends; should it ever, finishing reports the missing rows.
        if (jpeg_read_scanlines(cinfo, rows, count) == 0) break;
    }
    if (job->indexed) {
        job->colors = cinfo->actual_number_of_colors;
        for (int i = 0; i < job->colors; ++i)
            job->palette[i] = qRgb(cinfo->colormap[0][i], cinfo->colormap[1][i], cinfo->colormap[2][i]);
    }
    job->unfinished = missesCoefficients(cinfo);
    jpeg_finish_decompress(cinfo);
    job->secondEnd = holdsAnotherEnd(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

JpegColorSpace toColorSpace(J_COLOR_SPACE space) {
    switch (space) {
    case JCS_GRAYSCALE: return JpegColorSpace::Grayscale;
    case JCS_RGB: return JpegColorSpace::RGB;
    case JCS_YCbCr: return JpegColorSpace::YCbCr;
    case JCS_CMYK: return JpegColorSpace::CMYK;
    case JCS_YCCK: return JpegColorSpace::YCCK;
    default: return JpegColorSpace::Unknown;
    }
}

int& startupDepth() {
    static int depth = 0;  // 0: not read yet
    return depth;
}

std::size_t& budget() {
    static std::size_t bytes = kDefaultBudget;
    return bytes;
}

// `needed` is 0 where only the library knows it.
Exception overBudget(int width, int height, std::uint64_t needed) {
    const auto mb = [](std::uint64_t bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
    const QString need = needed ? QStringLiteral("%1 MB, more than").arg(mb(needed)) : QStringLiteral("more than");
    return Exception(
        QStringLiteral("a JPEG picture of %1 x %2 pixels is too large to show: decoding it needs %3 the %4 MB allowed")
            .arg(width)
            .arg(height)
            .arg(need, mb(budget())));
}

Exception outOfMemory(int width, int height) {
    return Exception(QStringLiteral("There was not enough memory to show a JPEG picture of %1 x %2 pixels; "
                                    "it is tried again when it is next shown.")
                         .arg(width)
                         .arg(height));
}

}  // namespace

JpegError::JpegError(int code) : Exception(QStringLiteral("JPEG error #%1").arg(code)), code_(code) {}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::loadFromBytes(const QByteArray& file) {
    const auto size = static_cast<std::size_t>(file.size());
    Session session;
    HeaderFacts facts{};
    const bool readable = readHeaderFacts(&session, reinterpret_cast<const unsigned char*>(file.constData()),
                                          static_cast<unsigned long>(size), &facts);
    if (!readable) facts = HeaderFacts{};

    file_ = file;
    fileSize_ = size;
    width_ = facts.width;
    height_ = facts.height;
    colorSpace_ = toColorSpace(facts.space);
    progressive_ = facts.progressive;
    headerError_ = readable ? 0 : session.err.pub.msg_code;
    coefficientBytes_ = facts.coefficientBytes;
    state_ = State::Loaded;
    bitmap_ = QImage();
    pixels_ = PixelMemory();
    bitmapSize_ = 0;
    warnings_ = 0;
    firstWarning_ = 0;
    damage_ = Damage::None;
    damageWarning_ = 0;
    damageReported_ = false;
    memoryReported_ = false;
}

void TJPEGImage::decode() {
    if (state_ != State::Loaded) return;
    if (headerError_) {
        state_ = State::Failed;
        throw JpegError(headerError_);
    }
    const bool indexed = startupColorDepth() <= 8;
    const std::size_t stride = paddedRow(std::size_t(width_) * (indexed ? 1 : 3));
    const std::size_t bytes = stride * std::size_t(height_);
    // Two-pass colour quantisation keeps the whole 24-bit picture in the library first.
    const std::uint64_t working =
        coefficientBytes_ + (indexed ? std::uint64_t(paddedRow(std::size_t(width_) * 3)) * std::uint64_t(height_) : 0);
    if (bytes + working > decodeBudget()) {
        state_ = State::Failed;
        throw overBudget(width_, height_, bytes + working);
    }
    PixelMemory pixels = PixelMemory::allocate(bytes);
    // Not a fault of the picture: it stays loaded, for the next draw to try again.
    if (!pixels) throw outOfMemory(width_, height_);
    // The decoder writes whole pixels only; the padding would otherwise stay undefined.
    if (const std::size_t used = std::size_t(width_) * (indexed ? 1 : 3); used < stride)
        for (int y = 0; y < height_; ++y) std::memset(pixels.data() + y * stride + used, 0, stride - used);

    // Large (it holds the library's state): keep it off the stack frame that paints.
    auto session = std::make_unique<Session>();
    auto job = std::make_unique<DecodeJob>();
    job->file = reinterpret_cast<const unsigned char*>(file_.constData());
    job->fileSize = static_cast<unsigned long>(fileSize_);
    job->pixels = pixels.data();
    job->stride = stride;
    job->width = static_cast<JDIMENSION>(width_);
    job->height = static_cast<JDIMENSION>(height_);
    // At least 1: the library reads 0 as no limit at all.
    job->memoryLimit = static_cast<long>(std::clamp<std::size_t>(decodeBudget() - bytes, 1, LONG_MAX));
    job->indexed = indexed;
    const bool ok = runDecode(session.get(), job.get());
    warnings_ = session->err.warnings;
    firstWarning_ = session->err.firstWarning;
    if (!ok) {
        // Whatever the decode wrote is of no use; kept as the spare, it would stay resident for nothing.
        pixels.discard();
        if (session->err.pub.msg_code == JERR_OUT_OF_MEMORY && !job->mismatch) throw outOfMemory(width_, height_);
        state_ = State::Failed;
        if (job->mismatch)
            throw Exception(QStringLiteral("the JPEG picture does not decode to the size its header gives"));
        // With no backing store, this is the library reaching the memory it was allowed.
        if (session->err.pub.msg_code == JERR_NO_BACKING_STORE) throw overBudget(width_, height_, 0);
        throw JpegError(session->err.pub.msg_code);
    }
    damageWarning_ = session->err.firstDamage;
    if (damageWarning_ == JWRN_EXTRANEOUS_DATA)
        damage_ = Damage::StrayBytes;
    else if (damageWarning_ == JWRN_JPEG_EOF || damageWarning_ == JWRN_HIT_MARKER)
        damage_ = Damage::EndsEarly;
    else if (damageWarning_)
        damage_ = Damage::Corrupt;
    else if (job->secondEnd)
        damage_ = Damage::EndsEarly;
    else if (job->unfinished)
        damage_ = Damage::Unfinished;

    pixels_ = std::move(pixels);
    bitmapSize_ = bytes;
    bitmap_ = QImage(pixels_.data(), width_, height_, qsizetype(stride),
                     indexed ? QImage::Format_Indexed8 : QImage::Format_BGR888);
    if (indexed) bitmap_.setColorTable(QList<QRgb>(job->palette, job->palette + job->colors));
    state_ = State::Decoded;
    ++decodes_;
    milestone("picture decoded");
}

std::size_t TJPEGImage::memoryHeld() const {
    return fileSize_ + bitmapSize_ + std::size_t(bitmap_.colorCount()) * sizeof(QRgb);
}

QString TJPEGImage::damageMessage() const {
    // The library's number only where it was the library that said so.
    const QString warning = damageWarning_ ? QStringLiteral(" (JPEG warning #%1)").arg(damageWarning_) : QString();
    switch (damage_) {
    case Damage::None: break;
    case Damage::EndsEarly:
        return QStringLiteral("The picture's JPEG data ends early%1: it is shown as far as it could be decoded.")
            .arg(warning);
    case Damage::Unfinished:
        return QStringLiteral(
            "The picture's JPEG data ends before its last scans: it is shown with only the "
            "detail of the first ones.");
    // Not "damaged": where the bytes lay between whole segments, the picture is whole.
    case Damage::StrayBytes:
        return QStringLiteral(
                   "The picture's JPEG data holds bytes that belong to no part of it%1: the picture is "
                   "shown as decoded without them.")
            .arg(warning);
    case Damage::Corrupt:
        return QStringLiteral("The picture's JPEG data is damaged%1: it is shown as far as it could be decoded.")
            .arg(warning);
    }
    return {};
}

void TJPEGImage::draw(QPainter& painter, const QRect& rect) {
    if (state_ == State::Empty || state_ == State::Failed || rect.isEmpty()) return;
    try {
        decode();
    } catch (...) {
        // Short of memory, the picture stays loaded and each draw tries again; it is said once.
        if (state_ == State::Failed || !std::exchange(memoryReported_, true)) throw;
        return;
    }

    drawBitmap(painter, rect, bitmap_);

    if (damage_ != Damage::None && !damageReported_) {
        damageReported_ = true;
        throw Exception(damageMessage());
    }
}

int TJPEGImage::startupColorDepth() {
    int& depth = startupDepth();
    if (depth == 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        depth = screen ? screen->depth() : 24;
    }
    return depth;
}

void TJPEGImage::setStartupColorDepth(int bitsPerPixel) { startupDepth() = bitsPerPixel; }

std::size_t TJPEGImage::decodeBudget() { return budget(); }

void TJPEGImage::setDecodeBudget(std::size_t bytes) { budget() = bytes; }

}  // namespace forms
