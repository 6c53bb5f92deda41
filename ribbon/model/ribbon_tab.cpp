/*
 * Binds a tab's groups to bars of the ribbon's bar manager by exact name and reports changes to
 * the ribbon through changed(), which is silent while the tab loads. Groups are owned by
 * TdxRibbonTabGroups in the order they were added; adding one outside loading rebinds them all,
 * and loaded() binds them and reports the tab once. Active returns the stored flag until the
 * ribbon has loaded, then asks the ribbon which tab is selected.
 */
#include "ribbon/model/ribbon_tab.h"

#include "forms/exception.h"
#include "ribbon/model/bar.h"
#include "ribbon/model/bar_manager.h"
#include "ribbon/ribbon.h"

namespace ribbon {

void TdxRibbonTabGroup::SetToolBar(TdxBar* bar) {
    if (bar == toolBar_) return;
    toolBar_ = bar;
    // A null bar clears the binding but keeps the old name, so a later resolveGroups can bind that
    // name again.
    if (bar) toolbarName_ = bar->objectName();
    tab_->changed();
}

TdxRibbonTabGroup* TdxRibbonTabGroups::item(int index) const {
    if (index < 0 || index >= Count())
        throw forms::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return groups_[size_t(index)].get();
}

TdxRibbonTabGroup* TdxRibbonTabGroups::add(const QString& toolbarName) {
    groups_.push_back(std::make_unique<TdxRibbonTabGroup>(tab_));
    TdxRibbonTabGroup* group = groups_.back().get();
    group->SetToolbarName(toolbarName);
    // While loading, the bars may not be read yet; loaded() binds the groups.
    if (!tab_->isLoading()) tab_->resolveGroups();
    return group;
}

TdxRibbonTab::TdxRibbonTab(TdxRibbon* ribbon) : TNonVisualComponent(ribbon) {}

TdxRibbon* TdxRibbonTab::ribbon() const { return qobject_cast<TdxRibbon*>(parent()); }

void TdxRibbonTab::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    changed();
}

bool TdxRibbonTab::Active() const {
    TdxRibbon* ribbon = this->ribbon();
    // Until the ribbon has loaded, the flag read from the layout is the answer.
    if (!ribbon || ribbon->isLoading()) return active_;
    return ribbon->activeTab() == this;
}

void TdxRibbonTab::SetActive(bool active) {
    // Stored even when it cannot act yet, so Active() can return it while the ribbon loads.
    active_ = active;
    TdxRibbon* ribbon = this->ribbon();
    if (!ribbon || ribbon->isLoading()) return;
    // There is always exactly one selected tab: clearing it is not a way to deselect.
    if (active) ribbon->setActiveTab(this);
}

void TdxRibbonTab::resolveGroups() {
    if (bindGroups()) changed();
}

bool TdxRibbonTab::bindGroups() {
    TdxRibbon* ribbon = this->ribbon();
    TdxBarManager* manager = ribbon ? ribbon->BarManager() : nullptr;
    bool changed = false;
    for (int i = 0; i < groups_.Count(); ++i) {
        TdxRibbonTabGroup* group = groups_.item(i);
        TdxBar* bar = manager ? manager->barByName(group->ToolbarName()) : nullptr;
        // A group whose bar is unchanged, including one that still matches nothing, does not count
        // as a change.
        if (bar == group->ToolBar()) continue;
        group->toolBar_ = bar;
        changed = true;
    }
    return changed;
}

void TdxRibbonTab::loaded() {
    TNonVisualComponent::loaded();
    // The result is not needed: the tab is reported after loading anyway.
    bindGroups();
    changed();
}

void TdxRibbonTab::changed() {
    // Changes during loading are dropped; loaded() reports the tab once afterwards.
    if (isLoading()) return;
    if (TdxRibbon* ribbon = this->ribbon()) ribbon->tabChanged(this);
}

}  // namespace ribbon
