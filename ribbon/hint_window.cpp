#include "hint_window.h"

#include "color_scheme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace ribbon {

HintWindow::HintWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void HintWindow::ShowHint(const QString& text, const ColorScheme& scheme, const QFont& font, QPoint globalPos) {
    text_ = text;
    scheme_ = &scheme;
    setFont(font);
    const QSize size = sizeHint();
    QPoint pos = globalPos;
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        if (pos.y() + size.height() > area.bottom() + 1) pos.setY(globalPos.y() - size.height() - 24);
    }
    setGeometry(QRect(pos, size));
    show();
    update();
}

QSize HintWindow::sizeHint() const {
    const QFontMetrics fm(font());
    const QMargins margins = scheme_ ? scheme_->HintMargins() : QMargins(6, 4, 6, 4);
    return QSize(fm.horizontalAdvance(text_), fm.height()).grownBy(margins);
}

void HintWindow::paintEvent(QPaintEvent*) {
    if (!scheme_) return;
    QPainter painter(this);
    scheme_->DrawHint(painter, rect(), text_);
}

}  // namespace ribbon
