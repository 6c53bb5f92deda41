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

    // Shows `text` with its top-left corner at `globalPos`, kept on the screen there.
    void ShowHint(const QString& text, const ColorScheme& scheme, const QFont& font, QPoint globalPos);
    QString Text() const { return text_; }
    const ColorScheme* Scheme() const { return scheme_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    const ColorScheme* scheme_ = nullptr;
};

}  // namespace ribbon
