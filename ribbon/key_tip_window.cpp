#include "ribbon/key_tip_window.h"

#include "ribbon/look/color_scheme.h"

#include <QPainter>

namespace ribbon {

void KeyTipWindow::paintEvent(QPaintEvent*) {
    if (!scheme()) return;
    QPainter painter(this);
    // Round the badge's corners, the tab row's colour above which it hangs.
    painter.fillRect(rect(), scheme()->colors().tabRow);
    scheme()->drawKeyTip(painter, rect(), text());
}

}  // namespace ribbon
