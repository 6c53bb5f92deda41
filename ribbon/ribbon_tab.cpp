/*
 * A ribbon tab keeps its caption and a list of groups, each naming a toolbar that BindGroups()
 * looks up through the ribbon's bar manager. Every change goes through Changed() to the ribbon's
 * TabChanged(), which is held back while the tab is loading; Loaded() binds the groups and reports
 * once. Active() reads the ribbon's ActiveTab once loaded, and the stored flag before that.
 */
#include "ribbon_tab.h"

#include "bar.h"
#include "bar_manager.h"
#include "forms/exception.h"
#include "ribbon.h"

namespace ribbon {

void TdxRibbonTabGroup::SetToolBar(TdxBar* bar) {
    if (bar == toolBar_) return;
    toolBar_ = bar;
    // The name follows the bar, so BindGroups() finds the same bar again by name.
    if (bar) toolbarName_ = bar->objectName();
    tab_->Changed();
}

TdxRibbonTabGroup* TdxRibbonTabGroups::Item(int index) const {
    if (index < 0 || index >= Count())
        throw forms::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return groups_[size_t(index)].get();
}

TdxRibbonTabGroup* TdxRibbonTabGroups::Add(const QString& toolbarName) {
    groups_.push_back(std::make_unique<TdxRibbonTabGroup>(tab_));
    TdxRibbonTabGroup* group = groups_.back().get();
    group->SetToolbarName(toolbarName);
    // While loading, binding waits for Loaded().
    if (!tab_->IsLoading()) tab_->ResolveGroups();
    return group;
}

TdxRibbonTab::TdxRibbonTab(TdxRibbon* ribbon) : TNonVisualComponent(ribbon) {}

TdxRibbon* TdxRibbonTab::Ribbon() const { return qobject_cast<TdxRibbon*>(parent()); }

void TdxRibbonTab::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    Changed();
}

bool TdxRibbonTab::Active() const {
    TdxRibbon* ribbon = Ribbon();
    // While loading, the flag stored by SetActive() answers.
    if (!ribbon || ribbon->IsLoading()) return active_;
    return ribbon->ActiveTab() == this;
}

void TdxRibbonTab::SetActive(bool active) {
    active_ = active;
    TdxRibbon* ribbon = Ribbon();
    if (!ribbon || ribbon->IsLoading()) return;
    // There is always exactly one selected tab: clearing it is not a way to deselect.
    if (active) ribbon->SetActiveTab(this);
}

void TdxRibbonTab::ResolveGroups() {
    if (BindGroups()) Changed();
}

bool TdxRibbonTab::BindGroups() {
    TdxRibbon* ribbon = Ribbon();
    TdxBarManager* manager = ribbon ? ribbon->BarManager() : nullptr;
    bool changed = false;
    for (int i = 0; i < groups_.Count(); ++i) {
        TdxRibbonTabGroup* group = groups_.Item(i);
        TdxBar* bar = manager ? manager->BarByName(group->ToolbarName()) : nullptr;
        // Only groups whose bar actually changed count, and ResolveGroups() reports them all with
        // one Changed().
        if (bar == group->ToolBar()) continue;
        group->toolBar_ = bar;
        changed = true;
    }
    return changed;
}

void TdxRibbonTab::Loaded() {
    TNonVisualComponent::Loaded();
    // Changed() follows whether or not any bar changed, unlike ResolveGroups().
    BindGroups();
    Changed();
}

void TdxRibbonTab::Changed() {
    if (IsLoading()) return;
    if (TdxRibbon* ribbon = Ribbon()) ribbon->TabChanged(this);
}

}  // namespace ribbon
