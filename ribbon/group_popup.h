#pragma once
// A ribbon drop-down: either one collapsed group shown in full, or, while the
// ribbon is minimised, the selected tab's whole group area over the view.
// It is a popup window laid out by the same pass as the ribbon and met through
// the same surface (ribbon_surface.h); what is its own is what closes it: a
// button clicked in it, a press outside, or Esc.

#include "ribbon_layout.h"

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

    TdxRibbon* Ribbon() const { return ribbon_; }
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
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void pressOutside(QPoint global, Qt::MouseButton button);

    QPointer<TdxRibbon> ribbon_;
    QPointer<TdxBar> bar_;
    // The drop-down it was opened from, when that is one: a press outside this one may be meant for it.
    QPointer<GroupPopup> parent_;
    RibbonLayout layout_;
    int scrollOffset_ = 0;
    RibbonSurface* surface_;
    QElapsedTimer shown_;
};

}  // namespace ribbon
