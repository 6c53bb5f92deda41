#pragma once
// A key tip's badge in a window of its own, for a badge that lies outside the
// widget it belongs to (under the tab row of a ribbon that is only its tab row).
// It floats like a hint: never active, never in the mouse's way.

#include "ribbon/hint_window.h"

namespace ribbon {

class KeyTipWindow : public HintWindow {
    Q_OBJECT
public:
    using HintWindow::HintWindow;

    // At `rect` (global).
    void showTip(const QString& tip, const ColorScheme& scheme, const QFont& font, const QRect& rect) {
        present(tip, scheme, font, rect);
    }
    QString tip() const { return text(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ribbon
