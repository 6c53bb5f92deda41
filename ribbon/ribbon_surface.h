#pragma once
// How a person meets a widget that shows ribbon items: the ribbon's tab row and
// group area, the minimised ribbon's drop-down, a collapsed group's drop-down.
// Hover, press, drag off and click, the hint's delay and place, the keyboard's
// frame and badges and the context menu are all here, once; a surface brings
// only its layout, how it scrolls, what it was opened from and what closes it,
// as a subclass beside its widget (the ribbon's in ribbon.cpp, a drop-down's in
// group_popup.cpp). Everything that asks "the ribbon or a drop-down?" asks the
// surface instead, so another kind of surface is one more subclass.
//
// It watches its widget with an event filter, so the widget keeps only what is
// its own: the ribbon its double-click and wheel, a drop-down its press outside.
//
// A press outside a drop-down, end to end: the open drop-down takes no grab, so
// it watches the application's presses (GroupPopup::eventFilter, group_popup.cpp);
// one that lands elsewhere in the window closes it, and goes on to the drop-down
// it came from, or else to TdxRibbon::pressFromDropDown (ribbon.cpp); that hands
// it to the ribbon's surface as press() unless it only toggled the drop-down
// shut. The filter takes the press, so it never lands twice. The minimised
// ribbon's tab pressed again at double-click speed is restored there already,
// so swallowDoubleClick makes the ribbon ignore the double-click Qt sends it next.

#include "ribbon/look/ribbon_layout.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QPainter;

namespace ribbon {

class KeyTipWindow;
class TdxBar;
class TdxBarLargeButton;
class TdxRibbon;
class TdxRibbonTab;

class RibbonSurface : public QObject {
    Q_OBJECT
public:
    // A child of `widget`, which it watches; `openedFrom` is the surface it drops down from, if any.
    RibbonSurface(QWidget* widget, TdxRibbon* ribbon, RibbonSurface* openedFrom);
    ~RibbonSurface() override;

    // The surface of a ribbon or drop-down widget; null for any other widget.
    static RibbonSurface* of(const QWidget* widget);

    QWidget* widget() const { return widget_; }
    TdxRibbon* ribbon() const { return ribbon_; }
    // Null for the ribbon's own surface, which is where every drop-down starts.
    RibbonSurface* openedFrom() const { return openedFrom_; }

    // In the widget's coordinates, read anew at every event: a pass may have replaced it.
    virtual const RibbonLayout& shownLayout() const = 0;
    // One arrow step; `rect` (of the shown layout) scrolled clear of the arrows.
    virtual void scrollBy(int direction) = 0;
    virtual void scrollIntoView(const QRect& rect) = 0;
    // A collapsed group's drop-down stands for that group; null for every other surface.
    virtual TdxBar* groupBar() const { return nullptr; }
    // Gone from the screen, as Esc takes it; the ribbon's own stays.
    virtual void close() {}

    // The tab, button or collapsed group's bar under the pointer; null when none.
    const QObject* hot() const { return hot_; }
    TdxBarLargeButton* hotButton() const;
    TdxBarLargeButton* pressedButton() const { return pressed_; }
    int hotScroll() const { return hotScroll_; }

    // The hint of `item`, as the pointer resting on it would show it; false when it has none to show.
    bool showHint(const QObject* item);
    // A press at `pos` (the widget's coordinates), as if it had landed here.
    void press(QPoint pos, Qt::MouseButton button);
    // The pointer state as the pointer is now: over this widget, or gone.
    void hoverFromCursor();
    void clearHover();
    // After a layout pass: pointer state for what is no longer shown goes with it.
    void relaid();

    // `selectedTab` is drawn selected; the open drop-down's group and the keyboard come from the ribbon.
    void paint(QPainter& painter, const QRect& clip, const TdxRibbonTab* selectedTab) const;

signals:
    // After a layout pass: what it shows may have changed.
    void relaidOut();
    // A button went down under the pointer, or came up again.
    void pressedChanged(ribbon::TdxBarLargeButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void move(QPoint pos);
    void setHot(const QObject* hot, int scroll);
    void release(QPoint pos);
    void hintTimeout();
    bool showHintFor(const ShownItem* item);
    bool isTopmost() const;
    void invalidate(const QObject* item);
    void updateBadgeWindows();

    QWidget* widget_;
    QPointer<TdxRibbon> ribbon_;
    QPointer<RibbonSurface> openedFrom_;
    QPointer<QObject> hot_;
    QRect hotRect_;  // where the hot item was when it became hot
    int hotScroll_ = 0;
    QPointer<TdxBarLargeButton> pressed_;
    // A child of the surface, so that a test can find it and fire it instead of waiting out the delay.
    QTimer hintTimer_{this};
    // Badges that do not fit the widget (a tab row alone has no room under it) sit in windows of their own.
    QList<QPointer<KeyTipWindow>> badgeWindows_;
};

}  // namespace ribbon
