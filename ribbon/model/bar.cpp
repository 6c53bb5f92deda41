/*
 * Keeps a bar's caption, visibility and ordered links, and reports each real change to the owning
 * manager through changed(), which stays silent while the bar is loading. Links added by name are
 * resolved against the manager's items without regard to case: at once outside loading, otherwise
 * in loaded(), which then reports the bar once. Setters that take a link index go through
 * checkedLink, which throws forms::Exception for an index outside the list.
 */
#include "ribbon/model/bar.h"

#include "forms/exception.h"
#include "ribbon/model/bar_manager.h"
#include "ribbon/model/large_button.h"

namespace ribbon {

// A link shows only if its own flag is set, its item still exists (the QPointer turns null when
// the item is deleted) and the item is ivAlways.
bool TdxBarItemLink::isShown() const { return visible && item && item->isShown(); }

TdxBar::TdxBar(TdxBarManager* manager) : TNonVisualComponent(manager) {}

TdxBarManager* TdxBar::BarManager() const { return qobject_cast<TdxBarManager*>(parent()); }

void TdxBar::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    changed();
}

void TdxBar::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    changed();
}

void TdxBar::addLink(const QString& itemName, bool beginGroup, bool visible) {
    links_.append({itemName, nullptr, beginGroup, visible});
    // While loading, the manager's items may not exist yet, so resolution waits for loaded().
    if (isLoading()) return;
    // The new link is last, so its index is size - 1; the third link added resolves index 2.
    resolveLink(int(links_.size()) - 1);
    changed();
}

void TdxBar::addLink(TdxBarLargeButton* item, bool beginGroup, bool visible) {
    // A link given by pointer needs no resolving; a null item gives an empty name and a link that
    // never shows.
    links_.append({item ? item->objectName() : QString(), item, beginGroup, visible});
    changed();
}

const TdxBarItemLink& TdxBar::checkedLink(int index) const {
    if (index < 0 || index >= links_.size())
        throw forms::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return links_[index];
}

void TdxBar::setLinkBeginGroup(int index, bool beginGroup) {
    if (checkedLink(index).beginGroup == beginGroup) return;
    links_[index].beginGroup = beginGroup;
    changed();
}

void TdxBar::setLinkVisible(int index, bool visible) {
    if (checkedLink(index).visible == visible) return;
    links_[index].visible = visible;
    changed();
}

bool TdxBar::resolveLink(int index) {
    // Called only for its check: an out-of-range index throws here before links_[index] is
    // touched.
    checkedLink(index);
    TdxBarItemLink& link = links_[index];
    TdxBarManager* manager = BarManager();
    link.item = manager ? manager->itemByName(link.itemName) : nullptr;
    return link.item != nullptr;
}

void TdxBar::resolveLinks() {
    // Only links with a null item are looked up, whether never resolved or emptied by the item's
    // deletion; bound links are left as they are.
    for (int i = 0; i < links_.size(); ++i)
        if (!links_[i].item) resolveLink(i);
}

bool TdxBar::linksTo(const TdxBarLargeButton* item) const {
    for (const TdxBarItemLink& link : links_)
        if (link.item == item) return true;
    return false;
}

void TdxBar::loaded() {
    TNonVisualComponent::loaded();
    resolveLinks();
    // Reported without condition, since every change made while loading was dropped by changed().
    changed();
}

void TdxBar::changed() {
    // Changes during loading are dropped; loaded() reports the bar once afterwards.
    if (isLoading()) return;
    if (TdxBarManager* manager = BarManager()) manager->barChanged(this);
}

}  // namespace ribbon
