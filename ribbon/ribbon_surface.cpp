#include "ribbon_surface.h"

#include "bar.h"
#include "bar_manager.h"
#include "group_popup.h"
#include "key_tip_window.h"
#include "key_tips.h"
#include "large_button.h"
#include "ribbon.h"
#include "ribbon_accessibility.h"
#include "ribbon_painter.h"
#include "ribbon_tab.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ribbon {

RibbonSurface::RibbonSurface(QWidget* widget, TdxRibbon* ribbon, LayoutSource layout, Scroller scroll)
    : QObject(widget), widget_(widget), ribbon_(ribbon), layout_(std::move(layout)), scroll_(std::move(scroll)) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    hintTimer_.setSingleShot(true);
    hintTimer_.setInterval(TdxRibbon::kHintDelayMs);
    connect(&hintTimer_, &QTimer::timeout, this, [this] { HintTimeout(); });
    connect(ribbon->KeyTips(), &KeyTipController::Changed, this, [this] { UpdateBadgeWindows(); });
}

RibbonSurface::~RibbonSurface() {
    for (const auto& window : badgeWindows_) delete window;
}

RibbonSurface* RibbonSurface::Of(const QWidget* widget) {
    return widget ? widget->findChild<RibbonSurface*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TdxBarLargeButton* RibbonSurface::HotButton() const {
    return qobject_cast<TdxBarLargeButton*>(hot_.data());
}

bool RibbonSurface::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_ || !ribbon_) return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        Move(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        // Outside is the widget's own (a drop-down closes); a double-click on a tab is the ribbon's.
        if (!widget_->rect().contains(pos)) return false;
        if (event->type() == QEvent::MouseButtonDblClick && Layout().TabAt(pos)) return false;
        Press(pos, mouse->button());
        // Other buttons go on, so that the right one still brings the context menu.
        return mouse->button() == Qt::LeftButton;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        Release(mouse->position().toPoint());
        return true;
    }
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        ClearHover();
        return false;
    case QEvent::ToolTip: {
        // Asked for at once (the platform's help key), as the delay would show it.
        if (!ShowHintFor(Layout().ItemAt(static_cast<QHelpEvent*>(event)->pos()))) {
            ribbon_->HideHint();
            event->ignore();
        }
        return true;
    }
    case QEvent::ContextMenu:
        ribbon_->ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

void RibbonSurface::Invalidate(const QObject* item) {
    const ShownItem* shown = item ? Layout().FindItem(item) : nullptr;
    if (!shown) return;
    QRect rect = shown->rect;
    // A tab's bottom line is the area's top line under it; a collapsed group's frame changes with its button.
    if (shown->kind == ShownItem::Kind::Tab) rect.adjust(0, 0, 0, 1);
    if (shown->kind == ShownItem::Kind::Group) rect = Layout().groups[shown->group].rect;
    widget_->update(rect);
}

void RibbonSurface::SetHot(const QObject* hot, int scroll) {
    if (hot != hot_) {
        ribbon_->HideHint();
        Invalidate(hot_);
        hot_ = const_cast<QObject*>(hot);
        Invalidate(hot);
        // The delay runs from when the pointer comes to rest on a new item.
        if (hot)
            hintTimer_.start();
        else
            hintTimer_.stop();
    }
    if (scroll != hotScroll_) {
        hotScroll_ = scroll;
        widget_->update(Layout().scrollLeft.united(Layout().scrollRight));
    }
}

void RibbonSurface::Move(QPoint pos) {
    const ShownItem* item = Layout().ItemAt(pos);
    SetHot(item && item->Enabled() ? item->object : nullptr, Layout().ScrollAt(pos));
}

void RibbonSurface::ClearHover() {
    hintTimer_.stop();
    if (ribbon_) ribbon_->HideHint();
    SetHot(nullptr, 0);
}

void RibbonSurface::HoverFromCursor() {
    if (!ribbon_) return;
    const QPoint global = QCursor::pos();
    if (widget_->isVisible() && QApplication::widgetAt(global) == widget_)
        Move(widget_->mapFromGlobal(global));
    else
        ClearHover();
}

void RibbonSurface::Relaid() {
    if (hot_ && !Layout().FindItem(hot_)) ClearHover();
    if (pressed_ && !Layout().FindItem(pressed_)) pressed_ = nullptr;
    if (hotScroll_ && Layout().scrollLeft.isEmpty() && Layout().scrollRight.isEmpty()) hotScroll_ = 0;
    UpdateBadgeWindows();
}

void RibbonSurface::Press(QPoint pos, Qt::MouseButton button) {
    ribbon_->HideHint();
    hintTimer_.stop();
    if (button != Qt::LeftButton) return;
    Move(pos);
    if (const int scroll = Layout().ScrollAt(pos)) {
        scroll_(scroll);
        return;
    }
    const ShownItem* item = Layout().ItemAt(pos);
    if (!item || !item->Enabled()) return;
    switch (item->kind) {
    case ShownItem::Kind::Tab:
        ribbon_->TabPressed(static_cast<TdxRibbonTab*>(item->object));
        return;
    case ShownItem::Kind::Group:
        ribbon_->OpenGroupDropDown(static_cast<TdxBar*>(item->object), qobject_cast<GroupPopup*>(widget_));
        return;
    case ShownItem::Kind::Button: {
        auto* pressed = static_cast<TdxBarLargeButton*>(item->object);
        pressed_ = pressed;
        Invalidate(pressed);
        NotifyButtonStateChanged(pressed);
        return;
    }
    }
}

void RibbonSurface::Release(QPoint pos) {
    if (!pressed_) return;
    QPointer<TdxBarLargeButton> pressed = pressed_;
    pressed_ = nullptr;
    Invalidate(pressed);
    NotifyButtonStateChanged(pressed);
    Move(pos);
    const ShownItem* item = Layout().ItemAt(pos);
    // Dragged off before the release: no click.
    if (!item || item->object != pressed) return;
    QPointer<TdxRibbon> ribbon = ribbon_;
    pressed->Click();
    if (ribbon) ribbon->CloseDropDowns();
}

bool RibbonSurface::IsTopmost() const {
    const GroupPopup* open = ribbon_->DropDown();
    return !open || open == widget_;
}

bool RibbonSurface::ShowHintFor(const ShownItem* item) {
    const TdxBarManager* manager = ribbon_->BarManager();
    if (!item || !item->Enabled() || !manager || !manager->ShowHint() || pressed_) return false;
    if (ribbon_->KeyTips()->IsActive() || !IsTopmost()) return false;
    QString text;
    if (item->kind == ShownItem::Kind::Button) text = static_cast<TdxBarLargeButton*>(item->object)->Hint();
    if (item->kind == ShownItem::Kind::Group) text = static_cast<TdxBar*>(item->object)->Caption();
    if (text.isEmpty()) return false;
    // Under the whole surface at the item's left edge, so it never covers a caption.
    const QRect anchor(widget_->mapToGlobal(item->rect.topLeft()), item->rect.size());
    ribbon_->ShowHint(text, anchor, widget_->mapToGlobal(QPoint(0, Layout().height + ColorScheme::kHintGap)).y());
    return true;
}

void RibbonSurface::HintTimeout() {
    if (hot_) ShowHintFor(Layout().FindItem(hot_));
}

void RibbonSurface::Paint(QPainter& painter, const QRect& clip, const TdxRibbonTab* selectedTab) const {
    painter.setFont(ribbon_->RibbonFont());
    RibbonPaintState state;
    state.activeTab = selectedTab;
    state.hotTab = qobject_cast<const TdxRibbonTab*>(hot_.data());
    state.hotButton = qobject_cast<const TdxBarLargeButton*>(hot_.data());
    state.hotGroup = qobject_cast<const TdxBar*>(hot_.data());
    state.pressedButton = pressed_;
    state.hotScroll = hotScroll_;
    if (const GroupPopup* open = ribbon_->DropDownFrom(widget_)) state.openGroup = open->Bar();
    state.largeImages = ribbon_->BarManager() ? ribbon_->BarManager()->LargeImages() : nullptr;
    const KeyTipController* keys = ribbon_->KeyTips();
    const bool keyboard = keys->IsActive() && keys->Container() == widget_;
    if (keyboard) {
        state.framed = keys->Framed();
        state.keyTips = &keys->Tips();
        state.typed = keys->Typed();
    }
    PaintRibbon(painter, Layout(), ribbon_->Scheme(), state, clip);
    if (keyboard) PaintKeyboard(painter, Layout(), ribbon_->Scheme(), state, widget_->rect());
}

void RibbonSurface::UpdateBadgeWindows() {
    QList<KeyTipBadge> outside;
    const KeyTipController* keys = ribbon_ ? ribbon_->KeyTips() : nullptr;
    if (keys && keys->IsActive() && keys->Container() == widget_ && widget_->isVisible()) {
        const QFontMetrics font(ribbon_->RibbonFont());
        for (const KeyTipBadge& badge :
             KeyTipBadges(Layout(), ribbon_->Scheme(), font, keys->Tips(), keys->Typed(), widget_->rect()))
            if (!widget_->rect().contains(badge.rect)) outside << badge;
    }
    while (badgeWindows_.size() > outside.size()) delete badgeWindows_.takeLast();
    for (qsizetype i = 0; i < outside.size(); ++i) {
        if (badgeWindows_.size() <= i) badgeWindows_ << new KeyTipWindow(widget_);
        const QRect global(widget_->mapToGlobal(outside[i].rect.topLeft()), outside[i].rect.size());
        badgeWindows_[i]->ShowTip(outside[i].tip, ribbon_->Scheme(), ribbon_->RibbonFont(), global);
    }
}

}  // namespace ribbon
