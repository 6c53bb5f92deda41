#pragma once
// The hint shown when the pointer rests on a button: a small window in the
// scheme's hint colours with the button's Hint and nothing else.

#include <QWidget>

namespace ribbon {

class ColorScheme;

class HintWindow : public QWidget {
    Q_OBJECT
public:
    explicit HintWindow(QWidget* owner);

    // Shows `text` for the button at `anchor` (global), at `below` (a global y under it), kept on the screen.
    void ShowHint(const QString& text, const ColorScheme& scheme, const QFont& font, const QRect& anchor, int below);
    // Where a hint of `size` goes: at the anchor's left edge from `below` down, inside `area`,
    // above the anchor when there is no room below, beside it when there is none above either.
    static QPoint place(QSize size, const QRect& anchor, int below, const QRect& area);
    QString text() const { return text_; }
    const ColorScheme* scheme() const { return scheme_; }

    QSize sizeHint() const override;

protected:
    // Shows `text` at `geometry` (global) as it is.
    void present(const QString& text, const ColorScheme& scheme, const QFont& font, const QRect& geometry);
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    const ColorScheme* scheme_ = nullptr;
};

}  // namespace ribbon
