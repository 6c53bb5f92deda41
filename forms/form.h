#pragma once
// A top-level window declared by a layout.
//
// The layout is given for a screen on which the window font's text is
// TextHeight pixels high; when it measures otherwise here, every position and
// size is scaled by the ratio once the layout is read, as forms always have. A
// height of 0 or less (no usable font) leaves the layout as it is given.
//
// The window, frame included, never opens larger than the screen's available
// area: a layout that does not fit opens at the largest size that does, and
// aligns as on any resize. The frame is the one the platform reports, fitted
// again once it is known where that is only after the window is mapped, or on
// Wayland, where a compositor's own frame goes unreported, room for one
// (screen_fit.h). It is fitted again whenever it lands on another screen, from
// the size it asked for where it has not been resized since. The
// window cannot be made smaller than its aligned regions need, unless the screen
// cannot hold them.

#include "forms/control.h"
#include "forms/font.h"
#include "forms/layout_context.h"

#include <functional>

namespace forms {

class TForm : public TControl {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }
    void SetColor(const QColor& color);
    TFont& Font() { return font_; }
    void applyFont() { setFont(font_.toQFont()); }
    void SetTextHeight(int height) { textHeight_ = height; }
    int TextHeight() const { return textHeight_; }
    void SetOnShow(NotifyEvent handler) { onShow_ = std::move(handler); }

    // The height of the window font's text on this screen.
    static int measureTextHeight(const QFont& font);
    using TextHeightMeasure = std::function<int(const QFont&)>;
    // While one lives, every form measures with `measure` instead (so tests can take the scaling
    // path); the measure before it comes back when it goes, however its scope is left.
    class TextHeightOverride {
    public:
        explicit TextHeightOverride(TextHeightMeasure measure);
        ~TextHeightOverride();
        Q_DISABLE_COPY_MOVE(TextHeightOverride)

    private:
        TextHeightMeasure previous_;
    };

    // The name assistive technology gives one of its controls that has no caption; empty: its own.
    virtual QString accessibleNameOf(const QWidget* control) const;

    // The factor the layout was scaled by when it was read (1 where the text height matched).
    double layoutScale() const { return scale_; }

    void loaded() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void controlsAligned() override;

private:
    void scaleLayout(double factor);
    // The largest client area the screen it is on holds with its frame (screen_fit.h).
    QSize largestClient() const;
    void fitToScreen();
    void placedOnScreen();
    void fitWithKnownFrame();

    TFont font_;
    int textHeight_ = 13;
    double scale_ = 1.0;
    bool fittedWithFrame_ = false;
    bool placed_ = true;  // the screen Qt gives is the one the window is shown on
    QSize askedSize_;  // before the last fit
    QSize fittedSize_;  // after it
    NotifyEvent onShow_;
};

}  // namespace forms
