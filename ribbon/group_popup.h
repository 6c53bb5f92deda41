#pragma once
// A ribbon drop-down: either one collapsed group shown in full, or, while the
// ribbon is minimised, the selected tab's whole group area over the view.
// It is a popup window drawn with the ribbon's scheme and laid out by the same
// pass; a button clicked in it is clicked through TdxBarLargeButton::Click,
// then every drop-down closes. A click outside, or Esc, closes it.

#include "ribbon_layout.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace ribbon {

class TdxBar;
class TdxBarLargeButton;
class TdxRibbon;

class GroupPopup : public QWidget {
    Q_OBJECT
public:
    // `bar` null: the minimised ribbon's groups. `parentPopup`: the drop-down it was opened from.
    GroupPopup(TdxRibbon* ribbon, TdxBar* bar, GroupPopup* parentPopup);
    ~GroupPopup() override;

    TdxRibbon* Ribbon() const { return ribbon_; }
    TdxBar* Bar() const { return bar_; }
    GroupPopup* ParentPopup() const { return parent_; }
    // In the popup's own coordinates.
    const RibbonLayout& Layout() const { return layout_; }
    TdxBarLargeButton* HotButton() const { return hot_; }
    // A collapsed group's drop-down opened from this one, if any.
    GroupPopup* ChildPopup() const { return child_; }
    void SetChildPopup(GroupPopup* child) { child_ = child; }
    // Milliseconds since it was shown.
    qint64 Age() const { return shown_.isValid() ? shown_.elapsed() : 0; }

    // Lays out again from the ribbon's model; false when there is nothing left to show.
    bool Relayout();
    // Shows it under `anchor` (global), kept on the screen.
    void ShowUnder(const QRect& anchor);
    void Scroll(int direction);
    void ScrollIntoView(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateHot(QPoint pos);
    void PressOutside(QPoint global);
    void PressInside(QPoint pos);

    QPointer<TdxRibbon> ribbon_;
    QPointer<TdxBar> bar_;
    QPointer<GroupPopup> parent_;
    QPointer<GroupPopup> child_;
    RibbonLayout layout_;
    int scrollOffset_ = 0;
    QPointer<TdxBarLargeButton> hot_;
    QPointer<TdxBarLargeButton> pressed_;
    QPointer<TdxBar> hotGroup_;
    int hotScroll_ = 0;
    QElapsedTimer shown_;
};

}  // namespace ribbon
