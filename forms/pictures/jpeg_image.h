#pragma once
// A JPEG picture that stays compressed until it is first drawn.
//
// Loading keeps the file, shared rather than copied, and reads only its header. The first draw()
// decodes once, straight into the rows of the bitmap that later draws copy
// from; the picture then holds the file and that bitmap and nothing else of
// size. When the screen showed 256 colours or fewer at start-up, the decode
// goes to an 8-bit bitmap with an optimised palette instead.
//
// Whatever is wrong with the file surfaces at that first decode, never at load:
// a damaged picture costs one error box when it is shown, not the window it is
// part of.

#include "forms/exception.h"
#include "forms/pictures/graphic.h"
#include "forms/pictures/pixel_memory.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>

namespace forms {

// What the JPEG library refused; code() is its message code (the JERR_ symbols of jerror.h).
class JpegError : public Exception {
public:
    explicit JpegError(int code);
    int code() const { return code_; }

private:
    int code_;
};

enum class JpegColorSpace { Unknown, Grayscale, RGB, YCbCr, CMYK, YCCK };

class TJPEGImage final : public TGraphic {
public:
    TJPEGImage() = default;
    ~TJPEGImage() override;

    // Keeps the file, shared as a QByteArray shares (an embedded one stays where the
    // executable holds it), and reads its header. A header that cannot be read leaves
    // a picture of no size whose first decode throws the library's error.
    void loadFromBytes(const QByteArray& file);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    JpegColorSpace colorSpace() const { return colorSpace_; }
    bool progressive() const { return progressive_; }

    // Decodes now unless decoded already or failed before. The first failure
    // throws JpegError, or forms::Exception for a picture over the decode budget;
    // the picture then stays failed, draws nothing and never throws again. Running
    // out of memory throws forms::Exception too, but leaves the picture loaded: the
    // next decode tries again (and draw() says so only the first time).
    void decode();
    bool decoded() const { return state_ == State::Decoded; }
    bool failed() const override { return state_ == State::Failed; }
    bool ready() const override { return decoded(); }
    int decodeCount() const { return decodes_; }
    // Warnings the library gave during the decode (data it had to pad or skip).
    int decodeWarnings() const { return warnings_; }
    int firstWarningCode() const { return firstWarning_; }
    // Data the picture needed was missing or corrupt (the file or a scan ended early,
    // say): the bitmap holds what was decoded, and what the library made of the rest
    // (grey rows, or detail left out). damageCode() is the code of the library's warning
    // that said so (a JWRN_ symbol of jerror.h); 0 for a whole picture, and for damage the
    // library passes over without a word, which the decode looks for itself.
    bool damaged() const { return damage_ != Damage::None; }
    int damageCode() const { return damageWarning_; }

    // Null until decoded; then Format_BGR888, or Format_Indexed8 with its palette,
    // over the picture's own rows (padded to 4 bytes).
    const QImage& Bitmap() const { return bitmap_; }

    std::size_t fileBytes() const { return fileSize_; }
    std::size_t bitmapBytes() const { return bitmapSize_; }
    // Everything of size the picture holds: the file, the bitmap and its palette.
    std::size_t memoryHeld() const;

    // Paints what was decoded; the first paint of a damaged picture then throws,
    // so that its control reports the damage once.
    void draw(QPainter& painter, const QRect& rect) override;

    // What one decode may hold at once, the bitmap and the library's working memory
    // together (512 MB unless set). A picture that would need more is refused before
    // anything is allocated, and the library is held to what the bitmap leaves.
    static std::size_t decodeBudget();
    static void setDecodeBudget(std::size_t bytes);

    // The colour depth of the screen when the program started, which picks the
    // decode. Read from the primary screen the first time it is needed unless set.
    static int startupColorDepth();
    static void setStartupColorDepth(int bitsPerPixel);

private:
    enum class State { Empty, Loaded, Decoded, Failed };
    enum class Damage { None, EndsEarly, Unfinished, StrayBytes, Corrupt };

    QString damageMessage() const;

    QByteArray file_;
    std::size_t fileSize_ = 0;
    int width_ = 0;
    int height_ = 0;
    JpegColorSpace colorSpace_ = JpegColorSpace::Unknown;
    bool progressive_ = false;
    int headerError_ = 0;  // the library's code when the header could not be read
    std::size_t coefficientBytes_ = 0;  // the whole-file buffers a multi-scan decode needs

    State state_ = State::Empty;
    PixelMemory pixels_;
    std::size_t bitmapSize_ = 0;
    QImage bitmap_;
    int decodes_ = 0;
    int warnings_ = 0;
    int firstWarning_ = 0;
    Damage damage_ = Damage::None;
    int damageWarning_ = 0;
    bool damageReported_ = false;
    bool memoryReported_ = false;
};

}  // namespace forms
