#include "forms/form.h"

#include "forms/raise_event.h"
#include "forms/screen_fit.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <utility>

namespace forms {

namespace {

TForm::TextHeightMeasure& installedMeasure() {
    static TForm::TextHeightMeasure measure;
    return measure;
}

}  // namespace

TForm::TForm(QWidget* parent) : TControl(parent) {
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose, false);
    applyFont();
}

void TForm::SetColor(const QColor& color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(true);
}

QString TForm::accessibleNameOf(const QWidget*) const { return {}; }

TForm::TextHeightOverride::TextHeightOverride(TextHeightMeasure measure)
    : previous_(std::exchange(installedMeasure(), std::move(measure))) {}

TForm::TextHeightOverride::~TextHeightOverride() { installedMeasure() = std::move(previous_); }

int TForm::measureTextHeight(const QFont& font) {
    if (installedMeasure()) return installedMeasure()(font);
    return QFontMetrics(font).height();
}

void TForm::loaded() {
    const int actual = measureTextHeight(font());
    // A height of 0 or less means no usable font; scaling by it would collapse the window.
    if (textHeight_ > 0 && actual > 0 && actual != textHeight_) scaleLayout(static_cast<double>(actual) / textHeight_);
    TControl::loaded();
}

void TForm::scaleLayout(double factor) {
    scale_ = factor;
    const auto scaled = [factor](const QRect& r) {
        return QRect(qRound(r.x() * factor), qRound(r.y() * factor), qRound(r.width() * factor),
                     qRound(r.height() * factor));
    };
    for (TControl* control : findChildren<TControl*>()) control->setGeometry(scaled(control->geometry()));
    resize(qRound(width() * factor), qRound(height() * factor));
}

void TForm::controlsAligned() {
    // Bounded by the screen, or a layout scaled past it would hold the window larger than it.
    setMinimumSize(alignedMinimumSize().boundedTo(largestClient()));
}

QSize TForm::largestClient() const {
    const QScreen* screen = this->screen();
    if (!screen) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ScreenArea area{screen->availableGeometry().size(), screen->geometry().size()};
    // Until a Wayland compositor says which output the surface entered, Qt takes the first for it:
    // the window may open on any, and one that fits the smallest is never cut or pushed off there.
    if (!placed_)
        for (const QScreen* other : screen->virtualSiblings())
            area = {area.available.boundedTo(other->availableGeometry().size()),
                    area.whole.boundedTo(other->geometry().size())};
    WindowFrame frame;
    frame.reported = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // On X11 a missing frame is one the window manager has not put on yet; a Wayland compositor
    // that draws its own never tells.
    frame.drawnUnseen = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
                        !(windowFlags() & Qt::FramelessWindowHint);
    frame.titleTextHeight = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont)).height();
    frame.devicePixelRatio = devicePixelRatioF();
    return forms::largestClient(area, frame);
}

void TForm::fitToScreen() {
    if (!screen() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    const QSize largest = largestClient();
    setMinimumSize(alignedMinimumSize().boundedTo(largest));
    // Cut to fit one screen and not resized since: on another, the size asked for is fitted afresh,
    // as one that opened on a screen Qt took for its own until the compositor told otherwise.
    const QSize asked = size() == fittedSize_ ? askedSize_ : size();
    const QSize fitted = asked.boundedTo(largest);
    if (fitted != size()) resize(fitted);
    askedSize_ = asked;
    fittedSize_ = size();
}

bool TForm::event(QEvent* event) {
    const bool handled = TControl::event(event);
    // The frame is known only once the platform has mapped the window: on Wayland just after the
    // show, on X11 when the window manager has taken the window and moves it. Fit once more then.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::Move) fitWithKnownFrame();
    return handled;
}

void TForm::fitWithKnownFrame() {
    if (fittedWithFrame_ || !isVisible() || !windowHandle() || windowHandle()->frameMargins().isNull()) return;
    fittedWithFrame_ = true;
    fitToScreen();
}

void TForm::placedOnScreen() {
    placed_ = true;
    fitToScreen();
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    // The compositor says which output a surface entered before the frame callback that lets the
    // window ask for its next update.
    if (!placed_ && watched == windowHandle() && event->type() == QEvent::UpdateRequest) placedOnScreen();
    return TControl::eventFilter(watched, event);
}

void TForm::showEvent(QShowEvent* event) {
    TControl::showEvent(event);
    // On Wayland the screen is known only once the compositor has shown the surface on one, after
    // the first fit; on X11 the window manager may place it on another than Qt assumed.
    if (QWindow* window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, &TForm::placedOnScreen, Qt::UniqueConnection);
        if (!event->spontaneous() && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            placed_ = false;
            window->removeEventFilter(this);
            window->installEventFilter(this);
        }
    }
    if (!event->spontaneous()) fitToScreen();
    // A restore from minimised arrives as a spontaneous show; only a real hidden-to-shown change counts.
    if (!event->spontaneous()) raiseEvent(onShow_, this);
}

}  // namespace forms
