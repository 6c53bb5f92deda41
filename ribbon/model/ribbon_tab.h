#pragma once
// A ribbon tab: a caption in the tab row and the list of groups shown while it
// is selected. Each group names a bar of the ribbon's bar manager; the name is
// resolved exactly (case matters) once the layout is loaded, and a name that
// matches no bar leaves an empty group that keeps its place and shows nothing.

#include "forms/component.h"
#include "ribbon/model/bar.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace ribbon {

class TdxRibbon;
class TdxRibbonTab;

class TdxRibbonTabGroup {
public:
    explicit TdxRibbonTabGroup(TdxRibbonTab* tab) : tab_(tab) {}

    QString ToolbarName() const { return toolbarName_; }
    // Names the bar; resolved by TdxRibbonTab::resolveGroups.
    void SetToolbarName(const QString& name) { toolbarName_ = name; }
    // The bar shown, or null for a name that matched none.
    TdxBar* ToolBar() const { return toolBar_; }
    // Shows `bar` (its name becomes the group's name).
    void SetToolBar(TdxBar* bar);

private:
    friend class TdxRibbonTab;

    TdxRibbonTab* tab_;
    QString toolbarName_;
    QPointer<TdxBar> toolBar_;
};

class TdxRibbonTabGroups {
public:
    explicit TdxRibbonTabGroups(TdxRibbonTab* tab) : tab_(tab) {}

    int Count() const { return int(groups_.size()); }
    // Throws forms::Exception for a position outside the list.
    TdxRibbonTabGroup* item(int index) const;
    TdxRibbonTabGroup* add(const QString& toolbarName = {});

private:
    TdxRibbonTab* tab_;
    std::vector<std::unique_ptr<TdxRibbonTabGroup>> groups_;
};

class TdxRibbonTab : public forms::TNonVisualComponent {
    Q_OBJECT
public:
    explicit TdxRibbonTab(TdxRibbon* ribbon);

    TdxRibbon* ribbon() const;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Whether it is the ribbon's selected tab; setting True selects it.
    bool Active() const;
    void SetActive(bool active);

    TdxRibbonTabGroups* Groups() { return &groups_; }
    const TdxRibbonTabGroups* Groups() const { return &groups_; }
    TdxRibbonTabGroup* group(int index) const { return groups_.item(index); }

    // Binds every group to the bar of its name among the ribbon's bar manager's bars.
    void resolveGroups();

    void loaded() override;

    // Called by its groups.
    void changed();

private:
    bool bindGroups();

    QString caption_;
    bool active_ = false;  // as stored, until the ribbon has loaded
    TdxRibbonTabGroups groups_{this};
};

}  // namespace ribbon
