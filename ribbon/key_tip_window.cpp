#include "key_tip_window.h"

#include "color_scheme.h"

#include <QPainter>

namespace ribbon {

void KeyTipWindow::paintEvent(QPaintEvent*) {
    if (!Scheme()) return;
    QPainter painter(this);
    // Round the badge's corners, the tab row's colour above which it hangs.
    painter.fillRect(rect(), Scheme()->Colors().tabRow);
    Scheme()->DrawKeyTip(painter, rect(), Text());
}

}  // namespace ribbon
