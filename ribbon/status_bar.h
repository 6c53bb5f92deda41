#pragma once
// The ribbon status bar: a strip at the bottom of the window in the linked
// ribbon's scheme, with a size grip at its right end while the window can be
// resized. It has no panels in this program. It takes the focus only from F6
// (key_tips.h), and then the arrows resize the window as the grip does.

#include "forms/control.h"
#include "forms/font.h"

#include <QPointer>

namespace ribbon {

class ColorScheme;
class TdxRibbon;

// The window's size after one arrow key at the grip: `step` added, but never below `floor` nor beyond
// `ceiling` (a size already past either stays where it is rather than jump to it).
QSize steppedSize(const QSize& size, const QSize& step, const QSize& floor, const QSize& ceiling);

// The status bar's size grip as a widget of its own, over where it is drawn: the status bar's focus
// proxy, so that the stop F6 makes there is the grip. It paints nothing and lets the pointer through;
// the keys it is given go on to the status bar.
class StatusBarGrip : public QWidget {
    Q_OBJECT
public:
    explicit StatusBarGrip(QWidget* statusBar);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class TdxRibbonStatusBar : public forms::TControl {
    Q_OBJECT
public:
    explicit TdxRibbonStatusBar(QWidget* parent);

    TdxRibbon* Ribbon() const { return ribbon_; }
    void SetRibbon(TdxRibbon* ribbon);
    // The linked ribbon's scheme, else the first registered.
    const ColorScheme& scheme() const;

    forms::TFont& storedFont() { return storedFont_; }
    void storedFontChanged();

    // Where the grip is drawn and grabbed; empty while the window is maximised or minimised.
    QRect sizeGripRect() const;
    // How far one arrow key moves the grip while the status bar has the focus.
    static constexpr int kKeyResizeStep = 8;
    // The smallest window the arrows make: the status bar whole, with room round its grip to see it framed.
    QSize keyResizeFloor() const;
    // The largest: the window's frame reaching the far edges of the available area of its screen.
    QSize keyResizeCeiling() const;
    StatusBarGrip* grip() const { return grip_; }

    void loaded() override;

signals:
    // An arrow key moved the grip.
    void resizedByKey();
    // Shift+F10 or the Menu key, for which it has no menu.
    void noMenu();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Height and grip for the font, in the scheme's sizes.
    void measure();
    void placeGrip();

    QPointer<TdxRibbon> ribbon_;
    QMetaObject::Connection schemeConnection_;
    forms::TFont storedFont_;
    QPointer<QWidget> watchedWindow_;
    int gripSize_ = 0;
    StatusBarGrip* grip_ = nullptr;
    // Fallback when the platform cannot resize the window itself.
    bool dragging_ = false;
    QPoint dragStart_;
    QSize dragStartSize_;
};

}  // namespace ribbon
