/*
 * A bar keeps ordered links to large buttons, each holding an item name and a pointer resolved
 * from it, along with its caption and visibility. Every change goes through Changed to the owning
 * TdxBarManager (its Qt parent), which recalculates the bar at once or defers it inside an update
 * bracket. While the bar is loading, links added by name stay unresolved and no changes are
 * reported. Loaded resolves those links and reports once. Each index-based operation validates the
 * index first and throws forms::Exception when it is out of range.
 */
#include "bar.h"

#include "bar_manager.h"
#include "forms/exception.h"
#include "large_button.h"

namespace ribbon {

// A link is shown only when its own flag is set, its item has resolved and that item is itself
// shown.
bool TdxBarItemLink::IsShown() const { return visible && item && item->IsShown(); }

TdxBar::TdxBar(TdxBarManager* manager) : TNonVisualComponent(manager) {}

TdxBarManager* TdxBar::BarManager() const { return qobject_cast<TdxBarManager*>(parent()); }

void TdxBar::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    Changed();
}

void TdxBar::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed();
}

void TdxBar::AddLink(const QString& itemName, bool beginGroup, bool visible) {
    links_.append({itemName, nullptr, beginGroup, visible});
    // During loading the named item may not exist yet, so resolution waits for Loaded; outside
    // loading, a name that matches nothing leaves item null until ResolveLinks retries it.
    if (IsLoading()) return;
    ResolveLink(int(links_.size()) - 1);
    Changed();
}

void TdxBar::AddLink(TdxBarLargeButton* item, bool beginGroup, bool visible) {
    // A null item gets an empty name, and ItemByName never matches an empty name, so such a link
    // never resolves later.
    links_.append({item ? item->objectName() : QString(), item, beginGroup, visible});
    Changed();
}

const TdxBarItemLink& TdxBar::CheckedLink(int index) const {
    // With three links, index 3 or -1 throws, e.g. "List index out of bounds (3)".
    if (index < 0 || index >= links_.size())
        throw forms::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return links_[index];
}

void TdxBar::SetLinkBeginGroup(int index, bool beginGroup) {
    if (CheckedLink(index).beginGroup == beginGroup) return;
    links_[index].beginGroup = beginGroup;
    Changed();
}

void TdxBar::SetLinkVisible(int index, bool visible) {
    if (CheckedLink(index).visible == visible) return;
    links_[index].visible = visible;
    Changed();
}

bool TdxBar::ResolveLink(int index) {
    CheckedLink(index);
    TdxBarItemLink& link = links_[index];
    TdxBarManager* manager = BarManager();
    // Lookup goes through the manager and ignores case; a bar without a manager parent always
    // resolves to null.
    link.item = manager ? manager->ItemByName(link.itemName) : nullptr;
    return link.item != nullptr;
}

void TdxBar::ResolveLinks() {
    for (int i = 0; i < links_.size(); ++i)
        if (!links_[i].item) ResolveLink(i);
}

bool TdxBar::LinksTo(const TdxBarLargeButton* item) const {
    for (const TdxBarItemLink& link : links_)
        if (link.item == item) return true;
    return false;
}

// Links are resolved before Changed, so any recalculation it triggers sees the resolved items.
void TdxBar::Loaded() {
    TNonVisualComponent::Loaded();
    ResolveLinks();
    Changed();
}

void TdxBar::Changed() {
    if (IsLoading()) return;
    // A bar whose parent is not a TdxBarManager reports to no one.
    if (TdxBarManager* manager = BarManager()) manager->BarChanged(this);
}

}  // namespace ribbon
