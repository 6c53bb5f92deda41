/*
 * RibbonSurface watches its widget's events and turns them into hover, press, click, hint and
 * context-menu actions, using the layout a subclass returns from shownLayout(). The state shared
 * across events is hot_ (with hotRect_ and hotScroll_), pressed_, hintTimer_ and badgeWindows_. A
 * mouse move goes through move() to setHot(), which repaints the old and new items and restarts
 * the hint delay; the delay's timeout calls showHintFor(). A left press on a button records
 * pressed_, and the click happens only if the release lands on that same button. Callers must call
 * relaid() after each layout pass so that state for items no longer shown is dropped.
 */
#include "ribbon/ribbon_surface.h"

#include "ribbon/key_tip_window.h"
#include "ribbon/key_tips.h"
#include "ribbon/look/ribbon_painter.h"
#include "ribbon/model/bar.h"
#include "ribbon/model/bar_manager.h"
#include "ribbon/model/large_button.h"
#include "ribbon/model/ribbon_tab.h"
#include "ribbon/ribbon.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ribbon {

RibbonSurface::RibbonSurface(QWidget* widget, TdxRibbon* ribbon, RibbonSurface* openedFrom)
    : QObject(widget), widget_(widget), ribbon_(ribbon), openedFrom_(openedFrom) {
    // Without tracking, MouseMove arrives only while a button is held, so hover would never be
    // set.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    // Single-shot, and restarted by each new hot item, so resting on one item gives one hint.
    hintTimer_.setSingleShot(true);
    hintTimer_.setInterval(TdxRibbon::kHintDelayMs);
    connect(&hintTimer_, &QTimer::timeout, this, [this] { hintTimeout(); });
    // The badge windows follow the keyboard controller's state.
    connect(ribbon->keyTips(), &KeyTipController::changed, this, [this] { updateBadgeWindows(); });
}

RibbonSurface::~RibbonSurface() {
    // The subclass that gives the layout is gone already: no event may ask for it now.
    widget_->removeEventFilter(this);
    // Entries are QPointers and may already be null if a window was destroyed with its parent;
    // deleting null does nothing.
    for (const auto& window : badgeWindows_) delete window;
}

RibbonSurface* RibbonSurface::of(const QWidget* widget) {
    // Only direct children are searched, so a surface belonging to a nested widget is not returned
    // for its ancestor.
    return widget ? widget->findChild<RibbonSurface*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TdxBarLargeButton* RibbonSurface::hotButton() const { return qobject_cast<TdxBarLargeButton*>(hot_.data()); }

bool RibbonSurface::eventFilter(QObject* watched, QEvent* event) {
    // Events for other objects, and every event once the ribbon has been destroyed, pass through
    // untouched.
    if (watched != widget_ || !ribbon_) return false;
    switch (event->type()) {
    // Not consumed, so the widget still sees its own mouse moves.
    case QEvent::MouseMove: move(static_cast<QMouseEvent*>(event)->position().toPoint()); return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        // Outside is the widget's own (a drop-down closes); a double-click on a tab is the ribbon's.
        if (!widget_->rect().contains(pos)) return false;
        if (event->type() == QEvent::MouseButtonDblClick && shownLayout().tabAt(pos)) return false;
        press(pos, mouse->button());
        // Other buttons go on, so that the right one still brings the context menu.
        return mouse->button() == Qt::LeftButton;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // press() records nothing for other buttons, so there is no pressed state for them to end.
        if (mouse->button() != Qt::LeftButton) return false;
        release(mouse->position().toPoint());
        return true;
    }
    case QEvent::Leave:
    case QEvent::Hide:
    // Leaving, hiding or losing activation stops the hint delay and drops the highlight, so
    // nothing stays lit.
    case QEvent::WindowDeactivate: clearHover(); return false;
    case QEvent::ToolTip: {
        // Asked for at once (the platform's help key), as the delay would show it.
        if (!showHintFor(shownLayout().itemAt(static_cast<QHelpEvent*>(event)->pos()))) {
            ribbon_->hideHint();
            event->ignore();
        }
        // Returning true in both cases keeps the widget's own tooltip handling out.
        return true;
    }
    case QEvent::ContextMenu:
        ribbon_->showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default: return false;
    }
}

// Repaints only the item's area; a null item or one not in the current layout does nothing.
void RibbonSurface::invalidate(const QObject* item) {
    const ShownItem* shown = item ? shownLayout().findItem(item) : nullptr;
    if (!shown) return;
    QRect rect = shown->rect;
    // A tab's bottom line is the area's top line under it; a collapsed group's frame changes with its button.
    if (shown->kind == ShownItem::Kind::Tab) rect.adjust(0, 0, 0, 1);
    if (shown->kind == ShownItem::Kind::Group) rect = shownLayout().groups[shown->group].rect;
    widget_->update(rect);
}

// Any change of hot item hides the hint and repaints both the old and the new item.
void RibbonSurface::setHot(const QObject* hot, int scroll) {
    if (hot != hot_) {
        ribbon_->hideHint();
        invalidate(hot_);
        hot_ = const_cast<QObject*>(hot);
        const ShownItem* shown = hot ? shownLayout().findItem(hot) : nullptr;
        // Kept so that relaid() can tell whether the hot item moved.
        hotRect_ = shown ? shown->rect : QRect();
        invalidate(hot);
        // The delay runs from when the pointer comes to rest on a new item.
        if (hot)
            hintTimer_.start();
        else
            hintTimer_.stop();
    }
    if (scroll != hotScroll_) {
        hotScroll_ = scroll;
        // Both arrows are repainted because hotScroll_ alone says which of them is lit.
        widget_->update(shownLayout().scrollLeft.united(shownLayout().scrollRight));
    }
}

void RibbonSurface::move(QPoint pos) {
    const ShownItem* item = shownLayout().itemAt(pos);
    // A disabled item counts as nothing hot; scrollAt gives 0 away from the arrows.
    setHot(item && item->enabled() ? item->object : nullptr, shownLayout().scrollAt(pos));
}

void RibbonSurface::clearHover() {
    hintTimer_.stop();
    if (ribbon_) ribbon_->hideHint();
    setHot(nullptr, 0);
}

void RibbonSurface::hoverFromCursor() {
    if (!ribbon_) return;
    const QPoint global = QCursor::pos();
    // widgetAt() must return this widget, so a window covering the pointer leaves nothing here
    // hot.
    if (widget_->isVisible() && QApplication::widgetAt(global) == widget_)
        move(widget_->mapFromGlobal(global));
    else
        clearHover();
}

void RibbonSurface::relaid() {
    if (hot_) {
        const ShownItem* shown = shownLayout().findItem(hot_);
        // Moved or gone under a pointer that has not moved (a group gone, the window on another
        // screen): what is under the pointer now is hot, and the hint of the old place goes.
        if (!shown || shown->rect != hotRect_) {
            clearHover();
            hoverFromCursor();
        }
    }
    // A pressed button no longer shown is forgotten, so a later release cannot click it.
    if (pressed_ && !shownLayout().findItem(pressed_)) pressed_ = nullptr;
    // With both arrows gone, no arrow can stay lit.
    if (hotScroll_ && shownLayout().scrollLeft.isEmpty() && shownLayout().scrollRight.isEmpty()) hotScroll_ = 0;
    updateBadgeWindows();
    emit relaidOut();
}

void RibbonSurface::press(QPoint pos, Qt::MouseButton button) {
    ribbon_->hideHint();
    hintTimer_.stop();
    if (button != Qt::LeftButton) return;
    // The hot item is brought up to the press point first, because a press forwarded from a
    // drop-down comes with no move before it.
    move(pos);
    // An arrow under the pointer takes the press before any item.
    if (const int scroll = shownLayout().scrollAt(pos)) {
        scrollBy(scroll);
        return;
    }
    const ShownItem* item = shownLayout().itemAt(pos);
    if (!item || !item->enabled()) return;
    switch (item->kind) {
    // Tabs and collapsed groups act on the press itself; buttons wait for the release.
    case ShownItem::Kind::Tab: ribbon_->tabPressed(static_cast<TdxRibbonTab*>(item->object)); return;
    case ShownItem::Kind::Group: ribbon_->openGroupDropDown(static_cast<TdxBar*>(item->object), this); return;
    case ShownItem::Kind::Button: {
        auto* pressed = static_cast<TdxBarLargeButton*>(item->object);
        pressed_ = pressed;
        invalidate(pressed);
        emit pressedChanged(pressed);
        return;
    }
    }
}

void RibbonSurface::release(QPoint pos) {
    if (!pressed_) return;
    // Kept in a QPointer, since the signal's handlers or click() may destroy the button.
    QPointer<TdxBarLargeButton> pressed = pressed_;
    pressed_ = nullptr;
    invalidate(pressed);
    emit pressedChanged(pressed);
    move(pos);
    const ShownItem* item = shownLayout().itemAt(pos);
    // Dragged off before the release: no click.
    if (!item || item->object != pressed) return;
    // click() may destroy the ribbon, so it is checked before the drop-downs are closed.
    QPointer<TdxRibbon> ribbon = ribbon_;
    pressed->click();
    if (ribbon) ribbon->closeDropDowns();
}

bool RibbonSurface::isTopmost() const {
    const RibbonSurface* open = ribbon_->dropDown();
    // Only the ribbon's open drop-down, or this surface when none is open, shows hints.
    return !open || open == this;
}

bool RibbonSurface::showHintFor(const ShownItem* item) {
    const TdxBarManager* manager = ribbon_->BarManager();
    // No hint is shown while a button is held down.
    if (!item || !item->enabled() || !manager || !manager->ShowHint() || pressed_) return false;
    // While the keyboard is in the ribbon, its frame has the hint and the pointer none.
    const KeyTipController* keys = ribbon_->keyTips();
    if ((keys->isActive() && keys->framed() != item->object) || !isTopmost()) return false;
    QString text;
    // Buttons show their Hint and collapsed groups their bar's Caption; a tab's text stays empty,
    // so a tab never shows a hint.
    if (item->kind == ShownItem::Kind::Button) text = static_cast<TdxBarLargeButton*>(item->object)->Hint();
    if (item->kind == ShownItem::Kind::Group) text = static_cast<TdxBar*>(item->object)->Caption();
    if (text.isEmpty()) return false;
    // Under the whole surface at the item's left edge, so it never covers a caption.
    const QRect anchor(widget_->mapToGlobal(item->rect.topLeft()), item->rect.size());
    // The last argument is the global y just below the whole layout plus kHintGap.
    ribbon_->ShowHint(text, anchor, widget_->mapToGlobal(QPoint(0, shownLayout().height + ColorScheme::kHintGap)).y());
    return true;
}

bool RibbonSurface::showHint(const QObject* item) { return showHintFor(shownLayout().findItem(item)); }

void RibbonSurface::hintTimeout() {
    // hot_ is null here if the hot object was destroyed during the delay.
    if (hot_) showHintFor(shownLayout().findItem(hot_));
}

// The paint state is rebuilt from the surface's fields on every call; nothing is cached between
// paints.
void RibbonSurface::paint(QPainter& painter, const QRect& clip, const TdxRibbonTab* selectedTab) const {
    painter.setFont(ribbon_->ribbonFont());
    RibbonPaintState state;
    state.activeTab = selectedTab;
    state.hotTab = qobject_cast<const TdxRibbonTab*>(hot_.data());
    state.hotButton = qobject_cast<const TdxBarLargeButton*>(hot_.data());
    state.hotGroup = qobject_cast<const TdxBar*>(hot_.data());
    state.pressedButton = pressed_;
    state.hotScroll = hotScroll_;
    // The group whose drop-down is open from this surface is drawn as open.
    if (const RibbonSurface* open = ribbon_->dropDownFrom(this)) state.openGroup = open->groupBar();
    state.largeImages = ribbon_->BarManager() ? ribbon_->BarManager()->LargeImages() : nullptr;
    const KeyTipController* keys = ribbon_->keyTips();
    // The keyboard frame and badges are drawn only on the surface the key-tip controller is on.
    const bool keyboard = keys->isActive() && keys->surface() == this;
    if (keyboard) {
        state.framed = keys->framed();
        state.keyTips = &keys->tips();
        state.typed = keys->typed();
    }
    paintRibbon(painter, shownLayout(), ribbon_->scheme(), state, clip);
    // Drawn after the ribbon so that the frame and badges lie over the items, and given the whole
    // widget rectangle rather than `clip`.
    if (keyboard) paintKeyboard(painter, shownLayout(), ribbon_->scheme(), state, widget_->rect());
}

// Keeps one window for each badge not wholly inside the widget, reusing windows by index: with 3
// such badges and 5 windows, 2 are deleted and 3 are reused. When key tips are off, on another
// surface, or the widget is hidden, the list is empty and every window goes.
void RibbonSurface::updateBadgeWindows() {
    QList<KeyTipBadge> outside;
    const KeyTipController* keys = ribbon_ ? ribbon_->keyTips() : nullptr;
    if (keys && keys->isActive() && keys->surface() == this && widget_->isVisible()) {
        for (const KeyTipBadge& badge : keyTipBadges(shownLayout(), keys->tips(), keys->typed()))
            if (!widget_->rect().contains(badge.rect)) outside << badge;
    }
    while (badgeWindows_.size() > outside.size()) delete badgeWindows_.takeLast();
    for (qsizetype i = 0; i < outside.size(); ++i) {
        if (badgeWindows_.size() <= i) badgeWindows_ << new KeyTipWindow(widget_);
        const QRect global(widget_->mapToGlobal(outside[i].rect.topLeft()), outside[i].rect.size());
        badgeWindows_[i]->showTip(outside[i].tip, ribbon_->scheme(), ribbon_->ribbonFont(), global);
    }
}

}  // namespace ribbon
