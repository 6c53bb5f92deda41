#include "key_tip_window.h"

#include "color_scheme.h"

#include <QPainter>

namespace ribbon {

void KeyTipWindow::ShowTip(const QString& tip, const ColorScheme& scheme, const QFont& font, const QRect& rect) {
    tip_ = tip;
    badgeScheme_ = &scheme;
    setFont(font);
    setGeometry(rect);
    show();
    raise();
    update();
}

void KeyTipWindow::paintEvent(QPaintEvent*) {
    if (!badgeScheme_) return;
    QPainter painter(this);
    // Round the badge's corners, the tab row's colour above which it hangs.
    painter.fillRect(rect(), badgeScheme_->Colors().tabRow);
    badgeScheme_->DrawKeyTip(painter, rect(), tip_);
}

}  // namespace ribbon
