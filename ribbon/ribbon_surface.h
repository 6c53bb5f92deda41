#pragma once
// How a person meets a widget that shows ribbon items: the ribbon's tab row and
// group area, the minimised ribbon's drop-down, a collapsed group's drop-down.
// Hover, press, drag off and click, the hint's delay and place, the keyboard's
// frame and badges and the context menu are all here, once; a surface brings
// only its layout, how it scrolls, and (in its own widget) what closes it.
//
// It watches its widget with an event filter, so the widget keeps only what is
// its own: the ribbon its double-click and wheel, a drop-down its press outside.

#include "ribbon_layout.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QPainter;

namespace ribbon {

class KeyTipWindow;
class TdxBarLargeButton;
class TdxRibbon;
class TdxRibbonTab;

class RibbonSurface : public QObject {
    Q_OBJECT
public:
    using LayoutSource = std::function<const RibbonLayout&()>;
    using Scroller = std::function<void(int direction)>;

    // A child of `widget`, which it watches; `layout` is read anew at every event.
    RibbonSurface(QWidget* widget, TdxRibbon* ribbon, LayoutSource layout, Scroller scroll);
    ~RibbonSurface() override;

    // The surface of a ribbon or drop-down widget; null for any other widget.
    static RibbonSurface* Of(const QWidget* widget);

    QWidget* Widget() const { return widget_; }
    TdxRibbon* Ribbon() const { return ribbon_; }
    const RibbonLayout& Layout() const { return layout_(); }

    // The tab, button or collapsed group's bar under the pointer; null when none.
    const QObject* Hot() const { return hot_; }
    TdxBarLargeButton* HotButton() const;
    TdxBarLargeButton* PressedButton() const { return pressed_; }
    int HotScroll() const { return hotScroll_; }

    // A press at `pos` (the widget's coordinates), as if it had landed here.
    void Press(QPoint pos, Qt::MouseButton button);
    // The pointer state as the pointer is now: over this widget, or gone.
    void HoverFromCursor();
    void ClearHover();
    // After a layout pass: pointer state for what is no longer shown goes with it.
    void Relaid();

    // `selectedTab` is drawn selected; the open drop-down's group and the keyboard come from the ribbon.
    void Paint(QPainter& painter, const QRect& clip, const TdxRibbonTab* selectedTab) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Move(QPoint pos);
    void SetHot(const QObject* hot, int scroll);
    void Release(QPoint pos);
    void HintTimeout();
    bool ShowHintFor(const ShownItem* item);
    bool IsTopmost() const;
    void Invalidate(const QObject* item);
    void UpdateBadgeWindows();

    QWidget* widget_;
    QPointer<TdxRibbon> ribbon_;
    LayoutSource layout_;
    Scroller scroll_;
    QPointer<QObject> hot_;
    int hotScroll_ = 0;
    QPointer<TdxBarLargeButton> pressed_;
    QTimer hintTimer_;
    // Badges that do not fit the widget (a tab row alone has no room under it) sit in windows of their own.
    QList<QPointer<KeyTipWindow>> badgeWindows_;
};

}  // namespace ribbon
