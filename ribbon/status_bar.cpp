#include "ribbon/status_bar.h"

#include "ribbon/look/color_scheme.h"
#include "ribbon/ribbon.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace ribbon {

namespace {

int steppedLength(int length, int step, int floor, int ceiling) {
    if (step < 0) return qMax(length + step, qMin(length, floor));
    if (step > 0) return qMin(length + step, qMax(length, ceiling));
    return length;
}

}  // namespace

QSize steppedSize(const QSize& size, const QSize& step, const QSize& floor, const QSize& ceiling) {
    return QSize(steppedLength(size.width(), step.width(), floor.width(), ceiling.width()),
                 steppedLength(size.height(), step.height(), floor.height(), ceiling.height()));
}

StatusBarGrip::StatusBarGrip(QWidget* statusBar) : QWidget(statusBar) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The status bar draws the keyboard's frame round the grip while the grip has the focus.
void StatusBarGrip::focusInEvent(QFocusEvent* event) {
    parentWidget()->update();
    QWidget::focusInEvent(event);
}

void StatusBarGrip::focusOutEvent(QFocusEvent* event) {
    parentWidget()->update();
    QWidget::focusOutEvent(event);
}

TdxRibbonStatusBar::TdxRibbonStatusBar(QWidget* parent) : TControl(parent), grip_(new StatusBarGrip(this)) {
    SetAlign(forms::TAlign::alBottom);
    setMouseTracking(true);
    setFocusProxy(grip_);
    setFont(storedFont_.toQFont());
    measure();
}

void TdxRibbonStatusBar::SetRibbon(TdxRibbon* ribbon) {
    if (ribbon == ribbon_) return;
    disconnect(schemeConnection_);
    ribbon_ = ribbon;
    if (ribbon) schemeConnection_ = connect(ribbon, &TdxRibbon::colorSchemeChanged, this, [this] { measure(); });
    measure();
}

void TdxRibbonStatusBar::loaded() {
    TControl::loaded();
    // Measured whatever order the stored height and font came in, as the ribbon is.
    measure();
}

void TdxRibbonStatusBar::measure() {
    const StatusBarMetrics metrics = scheme().measureStatusBar(QFontMetrics(font()));
    gripSize_ = metrics.gripSize;
    // SetHeight asks the parent to arrange its children again.
    if (metrics.height != height()) SetHeight(metrics.height);
    placeGrip();
    update();
}

void TdxRibbonStatusBar::placeGrip() {
    // Where it is drawn; none while the window cannot be resized, but still there to take the focus.
    const QRect grip = sizeGripRect();
    grip_->setGeometry(grip.isEmpty() ? QRect(width(), height(), 0, 0) : grip);
}

void TdxRibbonStatusBar::resizeEvent(QResizeEvent* event) {
    TControl::resizeEvent(event);
    placeGrip();
}

const ColorScheme& TdxRibbonStatusBar::scheme() const { return ribbon_ ? ribbon_->scheme() : ColorSchemes::first(); }

void TdxRibbonStatusBar::storedFontChanged() { setFont(storedFont_.toQFont()); }

QRect TdxRibbonStatusBar::sizeGripRect() const {
    const QWidget* top = window();
    if (top == this || top->isMaximized() || top->isMinimized() || top->isFullScreen()) return {};
    return QRect(width() - gripSize_, height() - gripSize_, gripSize_, gripSize_);
}

void TdxRibbonStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ColorScheme& scheme = this->scheme();
    scheme.drawStatusBar(painter, rect());
    if (const QRect grip = sizeGripRect(); !grip.isEmpty()) {
        scheme.drawSizeGrip(painter, grip);
        // The keyboard's frame round the grip while the arrows resize.
        if (hasFocus()) scheme.drawKeyboardFrame(painter, grip.adjusted(-4, -4, 0, 0) & rect());
    }
}

void TdxRibbonStatusBar::keyPressEvent(QKeyEvent* event) {
    // Reached by F6 only; with the focus here the arrows move the grip as a drag would.
    QSize step;
    switch (event->key()) {
    case Qt::Key_Left: step = QSize(-kKeyResizeStep, 0); break;
    case Qt::Key_Right: step = QSize(kKeyResizeStep, 0); break;
    case Qt::Key_Up: step = QSize(0, -kKeyResizeStep); break;
    case Qt::Key_Down: step = QSize(0, kKeyResizeStep); break;
    case Qt::Key_F10:
        if (event->modifiers() != Qt::ShiftModifier) return TControl::keyPressEvent(event);
        [[fallthrough]];
    case Qt::Key_Menu:
        QApplication::beep();
        emit noMenu();
        return;
    default: return TControl::keyPressEvent(event);
    }
    if (sizeGripRect().isEmpty() || event->modifiers() != Qt::NoModifier) return TControl::keyPressEvent(event);
    window()->resize(steppedSize(window()->size(), step, keyResizeFloor(), keyResizeCeiling()));
    emit resizedByKey();
}

QSize TdxRibbonStatusBar::keyResizeFloor() const {
    // Four grips wide: the grip, its keyboard frame and enough bar beside it to be seen as one.
    return QSize(4 * gripSize_, height()).expandedTo(window()->minimumSize());
}

QSize TdxRibbonStatusBar::keyResizeCeiling() const {
    // The grip's corner stops at the available area's edge: a larger size would have the window
    // manager push the window back across the screen instead.
    const QWidget* top = window();
    const QScreen* screen = top->screen();
    if (!screen) return top->maximumSize();
    const QRect area = screen->availableGeometry(), frame = top->frameGeometry();
    const QSize room(area.right() + 1 - frame.left(), area.bottom() + 1 - frame.top());
    return (room - (frame.size() - top->size())).boundedTo(top->maximumSize());
}

void TdxRibbonStatusBar::mousePressEvent(QMouseEvent* event) {
    const QRect grip = sizeGripRect();
    if (event->button() != Qt::LeftButton || grip.isEmpty() || !grip.contains(event->position().toPoint()))
        return TControl::mousePressEvent(event);
    QWindow* handle = window()->windowHandle();
    if (handle && handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge)) return;
    dragging_ = true;
    dragStart_ = event->globalPosition().toPoint();
    dragStartSize_ = window()->size();
}

void TdxRibbonStatusBar::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        const QPoint delta = event->globalPosition().toPoint() - dragStart_;
        window()->resize((dragStartSize_ + QSize(delta.x(), delta.y())).expandedTo(window()->minimumSize()));
        return;
    }
    const QRect grip = sizeGripRect();
    if (!grip.isEmpty() && grip.contains(event->position().toPoint()))
        setCursor(Qt::SizeFDiagCursor);
    else
        unsetCursor();
    TControl::mouseMoveEvent(event);
}

void TdxRibbonStatusBar::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        return;
    }
    TControl::mouseReleaseEvent(event);
}

void TdxRibbonStatusBar::showEvent(QShowEvent* event) {
    // The grip comes and goes with the window's state, which only the window hears of.
    if (window() != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        if (watchedWindow_ != this) watchedWindow_->installEventFilter(this);
    }
    TControl::showEvent(event);
}

bool TdxRibbonStatusBar::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ApplicationFontChange:
    case QEvent::FontChange:
    case QEvent::StyleChange: measure(); break;
    default: break;
    }
    return TControl::event(event);
}

bool TdxRibbonStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange) {
        placeGrip();
        update();
    }
    return TControl::eventFilter(watched, event);
}

}  // namespace ribbon
