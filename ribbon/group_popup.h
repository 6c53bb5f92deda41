#pragma once
// A ribbon drop-down: either one collapsed group shown in full, or, while the
// ribbon is minimised, the selected tab's whole group area over the view.
// It is a window of its own, laid out by the same pass as the ribbon and met
// through the same surface (ribbon_surface.h); what is its own is what closes
// it: a button clicked in it, a press outside, Esc, or its window losing the
// keyboard or moving, or a click on its frame. It takes no grab and no focus: the keys stay with the
// ribbon's window, in order, and the window manager's keys reach it.

#include "ribbon/look/ribbon_layout.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace ribbon {

class RibbonSurface;
class TdxBar;
class TdxRibbon;

class GroupPopup : public QWidget {
    Q_OBJECT
public:
    // `bar` null: the minimised ribbon's groups. `from`: the surface it drops down from.
    GroupPopup(TdxRibbon* ribbon, TdxBar* bar, RibbonSurface* from);
    ~GroupPopup() override;

    TdxRibbon* ribbon() const { return ribbon_; }
    TdxBar* bar() const { return bar_; }
    // In the popup's own coordinates.
    const RibbonLayout& shownLayout() const { return layout_; }
    RibbonSurface& surface() const { return *surface_; }
    // Milliseconds since it was shown.
    qint64 age() const { return shown_.isValid() ? shown_.elapsed() : 0; }

    // Lays out again from the ribbon's model; false when there is nothing left to show.
    bool relayout();
    // Shows it under `anchor` (global), kept on the screen.
    void showUnder(const QRect& anchor);
    void scrollBy(int direction);
    void scrollIntoView(const QRect& rect);

protected:
    // While shown, the presses and keys of the ribbon's window and of the drop-downs under this one.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void pressOutside(QPoint global, Qt::MouseButton button);
    // The drop-down it was opened from, when that is one: a press outside this one may be meant for it.
    GroupPopup* opener() const;

    QPointer<TdxRibbon> ribbon_;
    QPointer<TdxBar> bar_;
    RibbonLayout layout_;
    int scrollOffset_ = 0;
    RibbonSurface* surface_;
    QElapsedTimer shown_;
};

}  // namespace ribbon
