#pragma once
// A JPEG picture that stays compressed until it is first drawn.
//
// Loading keeps a copy of the file and reads only its header. The first Draw
// decodes once, straight into the rows of the bitmap that later draws copy
// from; the picture then holds the file and that bitmap and nothing else of
// size. When the screen showed 256 colours or fewer at start-up, the decode
// goes to an 8-bit bitmap with an optimised palette instead.

#include "exception.h"
#include "graphic.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <memory>

namespace forms {

// What the JPEG library refused; Code() is its message code (the JERR_ symbols of jerror.h).
class JpegError : public Exception {
public:
    explicit JpegError(int code);
    int Code() const { return code_; }

private:
    int code_;
};

enum class JpegColorSpace { Unknown, Grayscale, RGB, YCbCr, CMYK, YCCK };

class TJPEGImage final : public TGraphic {
public:
    TJPEGImage() = default;
    ~TJPEGImage() override;

    // Copies the file and reads its header. Throws JpegError when the header
    // cannot be read, forms::Exception when the picture is too large to show;
    // the picture is unchanged then.
    void LoadFromBytes(const QByteArray& file);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    JpegColorSpace ColorSpace() const { return colorSpace_; }
    bool Progressive() const { return progressive_; }

    // Decodes now unless decoded already or failed before. The first failure
    // throws JpegError; the picture then stays failed, draws nothing and never
    // throws again.
    void Decode();
    bool Decoded() const { return state_ == State::Decoded; }
    bool Failed() const { return state_ == State::Failed; }
    int DecodeCount() const { return decodes_; }
    // Warnings the library gave during the decode (data it had to pad or skip).
    int DecodeWarnings() const { return warnings_; }
    int FirstWarningCode() const { return firstWarning_; }

    // Null until decoded; then Format_BGR888, or Format_Indexed8 with its palette,
    // over the picture's own rows (padded to 4 bytes).
    const QImage& Bitmap() const { return bitmap_; }

    std::size_t FileBytes() const { return fileSize_; }
    std::size_t BitmapBytes() const { return bitmapSize_; }
    // Everything of size the picture holds: the file, the bitmap and its palette.
    std::size_t MemoryHeld() const;

    void Draw(QPainter& painter, const QRect& rect) override;

    // The colour depth of the screen when the program started, which picks the
    // decode. Read from the primary screen the first time it is needed unless set.
    static int StartupColorDepth();
    static void SetStartupColorDepth(int bitsPerPixel);

private:
    enum class State { Empty, Loaded, Decoded, Failed };

    std::unique_ptr<unsigned char[]> file_;
    std::size_t fileSize_ = 0;
    int width_ = 0;
    int height_ = 0;
    JpegColorSpace colorSpace_ = JpegColorSpace::Unknown;
    bool progressive_ = false;

    State state_ = State::Empty;
    std::unique_ptr<unsigned char[]> pixels_;
    std::size_t bitmapSize_ = 0;
    QImage bitmap_;
    int decodes_ = 0;
    int warnings_ = 0;
    int firstWarning_ = 0;
};

}  // namespace forms
