/*
 * Holds a large button's state and tells its manager what each change means: caption, large image
 * index and visibility changes are size changes that recalculate the bars linking it, while down
 * and enabled changes only repaint the item. While the button is loading, setters store values
 * without notifying. Down is stored in down_ but counts only under bsChecked; SetDown keeps the
 * radio rule among all the manager's items that share a non-zero GroupIndex.
 */
#include "ribbon/model/large_button.h"

#include "forms/raise_event.h"
#include "ribbon/model/bar_manager.h"

#include <QPointer>

namespace ribbon {

TdxBarLargeButton::TdxBarLargeButton(TdxBarManager* manager) : TNonVisualComponent(manager) {}

TdxBarManager* TdxBarLargeButton::BarManager() const { return qobject_cast<TdxBarManager*>(parent()); }

void TdxBarLargeButton::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    if (TdxBarManager* manager = BarManager(); manager && !isLoading()) manager->itemSizeChanged(this);
}

void TdxBarLargeButton::SetButtonStyle(TdxBarButtonStyle style) {
    if (style == style_) return;
    const bool wasDown = Down();
    style_ = style;
    if (isLoading()) return;
    // Leaving the checked style lets the button up; taking it on starts up, whatever was stored.
    down_ = wasDown && style_ == TdxBarButtonStyle::bsChecked;
    // Repaints only when the effective down state actually flipped.
    if (wasDown != Down()) repaint();
}

void TdxBarLargeButton::SetDown(bool down) {
    if (isLoading()) {
        // The stored state is taken as it is: the other button of the pair may not exist yet.
        down_ = down;
        return;
    }
    // Compared with Down(), not down_, so a stored flag under bsDefault counts as up.
    if (down == Down()) return;
    // Outside loading only a checked button can go down or up.
    if (style_ != TdxBarButtonStyle::bsChecked) return;
    if (down) {
        down_ = true;
        repaint();
        // Going down releases the other down button of the group; its SetDown(false) is allowed
        // because this button is now down and counts as its group mate.
        if (TdxBarLargeButton* other = downGroupMate()) other->SetDown(false);
        return;
    }
    // Going up is refused for the last down button of a group without AllowAllUp; in group 1 with
    // no other button down, this one stays down.
    if (groupIndex_ != 0 && !allowAllUp_ && !downGroupMate()) return;
    down_ = false;
    repaint();
}

TdxBarLargeButton* TdxBarLargeButton::downGroupMate() const {
    TdxBarManager* manager = BarManager();
    if (groupIndex_ == 0 || !manager) return nullptr;
    // Searches every item of the manager, not only those linked by one bar.
    for (TdxBarLargeButton* item : manager->items())
        if (item != this && item->GroupIndex() == groupIndex_ && item->Down()) return item;
    return nullptr;
}

void TdxBarLargeButton::SetLargeImageIndex(int index) {
    const bool changed = index != largeImageIndex_;
    largeImageIndex_ = index;
    // The small index follows even when the large one is unchanged.
    if (syncImageIndex_) imageIndex_ = index;
    if (!changed || isLoading()) return;
    if (TdxBarManager* manager = BarManager()) manager->itemSizeChanged(this);
}

void TdxBarLargeButton::SetVisible(TdxBarItemVisible visible) {
    if (visible == visible_) return;
    TdxBarManager* manager = BarManager();
    if (isLoading() || !manager) {
        visible_ = visible;
        return;
    }
    // The bracket limits the effect to one recalculation per linking bar and one repaint.
    manager->beginUpdate();
    visible_ = visible;
    manager->itemSizeChanged(this);
    manager->endUpdate();
}

void TdxBarLargeButton::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    repaint();
}

void TdxBarLargeButton::repaint() {
    if (TdxBarManager* manager = BarManager(); manager && !isLoading()) manager->itemAppearanceChanged(this);
}

void TdxBarLargeButton::click() {
    if (!enabled_) return;
    // If anything reached through SetDown or the itemClicked signal deletes the button, self
    // becomes null and OnClick is skipped.
    QPointer<TdxBarLargeButton> self(this);
    if (style_ == TdxBarButtonStyle::bsChecked) SetDown(!Down());
    if (TdxBarManager* manager = BarManager()) manager->notifyItemClicked(this);
    if (self) forms::raiseEvent(onClick_, this);
}

}  // namespace ribbon
