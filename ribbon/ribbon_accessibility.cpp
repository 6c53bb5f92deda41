#include "ribbon/ribbon_accessibility.h"

#include "forms/bridge_workarounds.h"
#include "forms/forms_accessibility.h"
#include "ribbon/group_popup.h"
#include "ribbon/hint_window.h"
#include "ribbon/key_tips.h"
#include "ribbon/look/ribbon_layout.h"
#include "ribbon/model/bar_manager.h"
#include "ribbon/model/large_button.h"
#include "ribbon/model/ribbon_tab.h"
#include "ribbon/page_control.h"
#include "ribbon/ribbon.h"
#include "ribbon/ribbon_surface.h"
#include "ribbon/status_bar.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace ribbon {

namespace {

QRect globalRect(const RibbonSurface* surface, const QRect& rect) {
    return rect.isNull() ? QRect() : QRect(surface->widget()->mapToGlobal(rect.topLeft()), rect.size());
}

// Null for none, so that a tab whose ribbon is gone shows nowhere.
const RibbonSurface* surfaceOf(const TdxRibbon* ribbon) { return ribbon ? &ribbon->surface() : nullptr; }

// The tabs a ribbon shows.
QList<QObject*> shownTabs(const RibbonSurface* surface) {
    QList<QObject*> tabs;
    if (surface)
        for (const ShownItem& item : surface->shownLayout().items)
            if (item.kind == ShownItem::Kind::Tab) tabs << item.object;
    return tabs;
}

// What a surface lists as its groups: one container per group (a ribbon's in its tab's panel), or a
// group's own drop-down, which stands for the group, the group's buttons.
QList<QObject*> hostChildren(const RibbonSurface* surface) {
    QList<QObject*> children;
    if (!surface) return children;
    const RibbonLayout& layout = surface->shownLayout();
    if (surface->groupBar()) {
        for (const ShownItem& item : layout.items)
            if (item.kind == ShownItem::Kind::Button) children << item.object;
        return children;
    }
    for (const GroupBox& group : layout.groups)
        if (group.bar) children << group.bar;
    return children;
}

const GroupBox* groupIn(const RibbonSurface* surface, const TdxBar* bar) {
    return surface && surface->groupBar() != bar ? surface->shownLayout().findGroup(bar) : nullptr;
}

bool shows(const RibbonSurface* surface, const QObject* item) {
    if (const auto* bar = qobject_cast<const TdxBar*>(item)) return groupIn(surface, bar);
    return surface && surface->shownLayout().findItem(item);
}

// The ribbons that can show a tab (its own), or a button or group (those linked to its manager).
QList<TdxRibbon*> ribbonsOf(const QObject* item) {
    if (const auto* tab = qobject_cast<const TdxRibbonTab*>(item))
        return tab->ribbon() ? QList<TdxRibbon*>{tab->ribbon()} : QList<TdxRibbon*>();
    const TdxBarManager* manager = nullptr;
    if (const auto* bar = qobject_cast<const TdxBar*>(item))
        manager = bar->BarManager();
    else if (const auto* button = qobject_cast<const TdxBarLargeButton*>(item))
        manager = button->BarManager();
    return manager ? manager->barAreas() : QList<TdxRibbon*>();
}

// The surface, the ribbon's or a shown drop-down's, that shows a tab, button or group; drop-downs
// first, as they lie on top.
RibbonSurface* surfaceShowing(const QObject* item) {
    const QList<TdxRibbon*> ribbons = ribbonsOf(item);
    for (const TdxRibbon* ribbon : ribbons)
        for (RibbonSurface* dropDown : ribbon->dropDowns())
            if (shows(dropDown, item)) return dropDown;
    for (const TdxRibbon* ribbon : ribbons)
        if (shows(&ribbon->surface(), item)) return &ribbon->surface();
    return nullptr;
}

// Whether a surface is on the screen; null, showing nothing, is not.
bool onScreen(const RibbonSurface* surface) { return surface && surface->widget()->isVisible(); }

// Where a tab, button or group belongs when nothing shows it: its ribbon, and a button its group there.
TdxRibbon* homeRibbon(const QObject* item) { return ribbonsOf(item).value(0); }

QRect homeRect(const QObject* item) {
    const TdxRibbon* ribbon = homeRibbon(item);
    return ribbon ? QRect(ribbon->mapToGlobal(QPoint(0, 0)), ribbon->size()) : QRect();
}

TdxBar* homeGroup(const TdxBarLargeButton* button) {
    for (const TdxRibbon* ribbon : ribbonsOf(button))
        if (const TdxRibbonTab* tab = ribbon->activeTab())
            for (int i = 0; i < tab->Groups()->Count(); ++i)
                if (TdxBar* bar = tab->group(i)->ToolBar(); bar && bar->linksTo(button)) return bar;
    return nullptr;
}

QRect itemRect(const RibbonSurface* surface, const QObject* item) {
    const ShownItem* shown = surface ? surface->shownLayout().findItem(item) : nullptr;
    return shown ? globalRect(surface, shown->rect) : QRect();
}

// The ribbon a button or group belongs to, shown or not, for its key tip path.
TdxRibbon* ribbonFor(const QObject* item) {
    for (TdxRibbon* ribbon : ribbonsOf(item)) {
        const TdxRibbonTab* tab = ribbon->activeTab();
        if (!tab) continue;
        for (int i = 0; i < tab->Groups()->Count(); ++i)
            if (const TdxBar* bar = tab->group(i)->ToolBar();
                bar && (bar == item || bar->linksTo(qobject_cast<const TdxBarLargeButton*>(item))))
                return ribbon;
    }
    return nullptr;
}

QString keysOf(const QObject* item) {
    const TdxRibbon* ribbon = ribbonFor(item);
    return ribbon ? keyTipPath(*ribbon, item) : QString();
}

// As AT-SPI spells a binding: mnemonic, sequence, shortcut. The key tip path reaches the item from
// anywhere in the window, as a shortcut does (the one screen readers speak); its last key reaches it
// once its level shows, as a mnemonic does in a menu.
QStringList bindings(const QString& keys) {
    if (keys.isEmpty()) return {};
    return {keys.section(QStringLiteral(", "), -1), QString(), keys};
}

// Where the keyboard is on a ribbon that never takes the focus: the framed tab, button or
// collapsed group; with badges alone, the group drop-down they are on, else the selected tab.
const QObject* keyboardTarget(const TdxRibbon* ribbon) {
    const KeyTipController* keys = ribbon ? ribbon->keyTips() : nullptr;
    if (!keys || !keys->isActive()) return nullptr;
    if (keys->framed()) return keys->framed();
    if (const RibbonSurface* surface = keys->surface(); surface && surface->groupBar()) return surface->widget();
    return ribbon->activeTab();
}

// Said on the tab the keyboard is on while Alt shows the tabs' badges, so that the mode is heard.
QString tabKeyTipsText(const TdxRibbon* ribbon) {
    const KeyTipController* keys = ribbon->keyTips();
    if (keys->currentLevel() != KeyTipController::Level::Tabs || keys->tips().isEmpty()) return {};
    QStringList tips;
    for (const TdxRibbonTab* tab : ribbon->Tabs()) tips << tab->Caption() + ' ' + keys->tips().value(tab);
    return QStringLiteral("Key tips: ") + tips.join(QStringLiteral(", "));
}

// Said when a level's badges come up or Esc goes back to one: each item of the level and its key tip.
QString levelKeyTipsText(const TdxRibbon* ribbon) {
    const KeyTipController* keys = ribbon->keyTips();
    if (!keys->isActive() || keys->tips().isEmpty()) return {};
    if (keys->currentLevel() == KeyTipController::Level::Tabs) return tabKeyTipsText(ribbon);
    QStringList tips;
    if (const RibbonSurface* surface = keys->surface())
        for (const ShownItem& item : surface->shownLayout().items) {
            const QString tip = keys->tips().value(item.object);
            if (item.kind == ShownItem::Kind::Tab || !item.visible || !item.enabled() || tip.isEmpty()) continue;
            const auto* bar = qobject_cast<const TdxBar*>(item.object);
            tips << (bar ? bar->Caption() : static_cast<const TdxBarLargeButton*>(item.object)->Caption()) + ' ' + tip;
        }
    return tips.isEmpty() ? QString() : QStringLiteral("Key tips: ") + tips.join(QStringLiteral(", "));
}

// Said as the keyboard lands on a tab: that the ribbon is minimised, so that Down opens a drop-down, and
// the tabs' badges while they show.
QString onTabText(const TdxRibbon* ribbon) {
    QStringList said;
    if (ribbon->minimized()) said << QStringLiteral("Ribbon minimized");
    if (QString tips = tabKeyTipsText(ribbon); !tips.isEmpty()) said << tips;
    return said.join(QStringLiteral(". "));
}

bool hasKeyboard(const QObject* item) {
    // A drop-down is asked about as itself; a tab, button or group where it shows.
    const auto* widget = qobject_cast<const QWidget*>(item);
    const RibbonSurface* surface = widget ? RibbonSurface::of(widget) : surfaceShowing(item);
    return surface && keyboardTarget(surface->ribbon()) == item;
}

QAccessibleInterface* interfaceOf(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// Shared by the ribbon and the drop-downs: their children are what they show.
class HostAccessible : public forms::WidgetAccessible {
public:
    using forms::WidgetAccessible::WidgetAccessible;

    int childCount() const override {
        return forms::childCountAsSent(this, int(hostChildren(RibbonSurface::of(widget())).size()));
    }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> children = hostChildren(RibbonSurface::of(widget()));
        return index >= 0 && index < children.size() ? interfaceOf(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(hostChildren(RibbonSurface::of(widget())).indexOf(child->object())) : -1;
    }
};

enum class RibbonPart { Tabs, Panel };
QAccessibleInterface* partOf(TdxRibbon* ribbon, RibbonPart part);

// As Qt's own tab widget has it: the tabs in a page tab list, then the minimised ribbon's drop-down
// and the ribbon's menu while open, then the shown tab's panel with its groups (none while minimised). Minimised, the
// ribbon is collapsed to its tab row.
class RibbonAccessible : public forms::WidgetAccessible {
public:
    explicit RibbonAccessible(TdxRibbon* ribbon) : forms::WidgetAccessible(ribbon, QAccessible::ToolBar) {}

    TdxRibbon* ribbon() const { return static_cast<TdxRibbon*>(widget()); }

    int childCount() const override { return forms::childCountAsSent(this, int(children().size())); }
    QAccessibleInterface* child(int index) const override { return children().value(index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return int(children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QStringLiteral("Ribbon");
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.collapsed = ribbon()->minimized();
        s.expanded = !s.collapsed;
        return s;
    }

private:
    QList<QAccessibleInterface*> children() const {
        QList<QAccessibleInterface*> children{partOf(ribbon(), RibbonPart::Tabs)};
        for (const RibbonSurface* dropDown : ribbon()->dropDowns())
            if (!dropDown->groupBar()) children << interfaceOf(dropDown->widget());
        // Qt's menu names its parent widget as its parent: open, it is the ribbon's child.
        if (QMenu* menu = ribbon()->contextMenu(); menu && menu->isVisible()) children << interfaceOf(menu);
        if (!hostChildren(&ribbon()->surface()).isEmpty()) children << partOf(ribbon(), RibbonPart::Panel);
        return children;
    }
};

// The ribbon's page tab list, or the shown tab's panel; neither has an object of its own.
class RibbonPartAccessible : public QAccessibleInterface {
public:
    RibbonPartAccessible(TdxRibbon* ribbon, RibbonPart part) : ribbon_(ribbon), part_(part) {}

    bool isValid() const override { return ribbon_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return ribbon_ ? ribbon_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return interfaceOf(ribbon_); }
    int childCount() const override { return forms::childCountAsSent(this, int(children().size())); }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> children = this->children();
        return index >= 0 && index < children.size() ? interfaceOf(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(children().indexOf(child->object())) : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override {
        return part_ == RibbonPart::Tabs ? QAccessible::PageTabList : QAccessible::Client;
    }
    QString text(QAccessible::Text t) const override {
        const TdxRibbonTab* tab = ribbon_ ? ribbon_->activeTab() : nullptr;
        return t == QAccessible::Name && part_ == RibbonPart::Panel && tab ? tab->Caption() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!ribbon_) return {};
        const RibbonLayout& layout = ribbon_->shownLayout();
        return forms::componentRect(
            globalRect(&ribbon_->surface(), part_ == RibbonPart::Tabs ? layout.tabRow : layout.groupArea),
            homeRect(ribbon_));
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !ribbon_ || !ribbon_->isVisible();
        return s;
    }

private:
    QList<QObject*> children() const {
        if (!ribbon_) return {};
        return part_ == RibbonPart::Tabs ? shownTabs(&ribbon_->surface()) : hostChildren(&ribbon_->surface());
    }

    QPointer<TdxRibbon> ribbon_;
    RibbonPart part_;
};

// The interface of a part of `owner` that has no object of its own: one made by `make`, kept until
// `owner` is destroyed, so that clients meet the same node each time.
template <typename Make>
QAccessibleInterface* partInterface(QObject* owner, int part, Make make) {
    static QHash<std::pair<const QObject*, int>, QAccessible::Id> ids;
    const std::pair<const QObject*, int> key{owner, part};
    if (const auto it = ids.constFind(key); it != ids.cend()) return QAccessible::accessibleInterface(*it);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(make());
    ids.insert(key, id);
    QObject::connect(owner, &QObject::destroyed, [key, id] {
        ids.remove(key);
        QAccessible::deleteAccessibleInterface(id);
    });
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* partOf(TdxRibbon* ribbon, RibbonPart part) {
    return partInterface(ribbon, int(part), [&] { return new RibbonPartAccessible(ribbon, part); });
}

// Where a group shows: a ribbon's panel, or a drop-down.
QAccessibleInterface* groupParent(const RibbonSurface* surface) {
    if (!surface) return nullptr;
    // Every drop-down is opened from somewhere; the ribbon's own surface is where they start.
    if (!surface->openedFrom()) return partOf(surface->ribbon(), RibbonPart::Panel);
    return interfaceOf(surface->widget());
}

QAccessibleInterface* menuButtonOf(TdxBar* bar);
QAccessibleInterface* captionOf(TdxBar* bar);

// The drop-down of `bar`'s collapsed group, when open.
QWidget* openDropDownOf(const TdxBar* bar) {
    const RibbonSurface* host = surfaceShowing(bar);
    const TdxRibbon* ribbon = host ? host->ribbon() : nullptr;
    const RibbonSurface* open = ribbon ? ribbon->dropDownFrom(host) : nullptr;
    return onScreen(open) && open->groupBar() == bar ? open->widget() : nullptr;
}

// A drop-down: a collapsed group's, under its menu button, or the minimised ribbon's, under the ribbon.
class DropDownAccessible : public HostAccessible {
public:
    explicit DropDownAccessible(GroupPopup* popup) : HostAccessible(popup, QAccessible::PopupMenu) {}

    GroupPopup* popup() const { return static_cast<GroupPopup*>(widget()); }

    QAccessibleInterface* parent() const override {
        if (popup()->bar()) return menuButtonOf(popup()->bar());
        return interfaceOf(popup()->ribbon());
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return popup()->bar() ? popup()->bar()->Caption() : QStringLiteral("Ribbon");
        return HostAccessible::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = HostAccessible::state();
        // Focused as a menu is while the keyboard is on one of its items, so that it is said as it opens.
        const KeyTipController* keys = popup()->ribbon() ? popup()->ribbon()->keyTips() : nullptr;
        s.focused = hasKeyboard(popup()) || (keys && keys->isActive() && keys->surface() == RibbonSurface::of(popup()));
        return s;
    }
};

// A group: its buttons and then its caption, or, collapsed, the one button that opens its drop-down.
class GroupAccessible : public QAccessibleObject {
public:
    explicit GroupAccessible(TdxBar* bar) : QAccessibleObject(bar) {}

    TdxBar* bar() const { return static_cast<TdxBar*>(object()); }

    QAccessibleInterface* parent() const override {
        TdxRibbon* home = homeRibbon(bar());
        return forms::homeParent(groupParent(surfaceShowing(bar())), home ? partOf(home, RibbonPart::Panel) : nullptr);
    }
    int childCount() const override { return forms::childCountAsSent(this, int(children().size())); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = this->children();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return int(children().indexOf(child)); }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? bar()->Caption() : QString(); }
    QRect rect() const override {
        const RibbonSurface* host = surfaceShowing(bar());
        const GroupBox* group = groupIn(host, bar());
        return forms::componentRect(group ? globalRect(host, group->rect) : QRect(), homeRect(bar()));
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !onScreen(surfaceShowing(bar()));
        return s;
    }

private:
    QList<QAccessibleInterface*> children() const {
        QList<QAccessibleInterface*> children;
        const RibbonSurface* host = surfaceShowing(bar());
        const GroupBox* group = groupIn(host, bar());
        if (!group) return children;
        if (group->collapsed) return {menuButtonOf(bar())};
        const RibbonLayout& layout = host->shownLayout();
        const int position = int(group - layout.groups.constData());
        for (const ShownItem& item : layout.items)
            if (item.kind == ShownItem::Kind::Button && item.group == position) children << interfaceOf(item.object);
        // Last, so that the buttons keep their places among their siblings.
        return children << captionOf(bar());
    }
};

// A group's caption, a text where its strip is drawn: a screen reader's review of the screen
// (Orca's flat review) reads a grouping that has children only through them, so without it the
// captions a sighted user sees below the buttons are never read. None while the group is collapsed.
class GroupCaptionAccessible : public QAccessibleInterface {
public:
    explicit GroupCaptionAccessible(TdxBar* bar) : bar_(bar) {}

    bool isValid() const override { return bar_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        const RibbonSurface* host = surfaceShowing(bar_);
        return host ? host->widget()->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return interfaceOf(bar_); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && bar_ ? bar_->Caption() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const RibbonSurface* host = surfaceShowing(bar_);
        const GroupBox* group = groupIn(host, bar_);
        return forms::componentRect(group && !group->collapsed ? globalRect(host, group->caption) : QRect(),
                                    homeRect(bar_));
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const GroupBox* group = groupIn(surfaceShowing(bar_), bar_);
        s.invisible = !onScreen(surfaceShowing(bar_)) || !group || group->collapsed;
        return s;
    }

private:
    QPointer<TdxBar> bar_;
};

// The caption is a bar's only part.
QAccessibleInterface* captionOf(TdxBar* bar) {
    return partInterface(bar, 0, [bar] { return new GroupCaptionAccessible(bar); });
}

// A collapsed group's button: it opens the group's drop-down, which, open, is its child.
// The bar stands for the group itself, so this one has no object of its own; it is one node while
// its drop-down is open and another while not (forms::expandedStandIn).
class MenuButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuButtonAccessible(TdxBar* bar, bool expanded) : bar_(bar), expanded_(expanded) {}

    bool isValid() const override { return bar_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        const RibbonSurface* host = surfaceShowing(bar_);
        return host ? host->widget()->window()->windowHandle() : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QAccessibleInterface* parent() const override { return interfaceOf(bar_); }
    int childCount() const override { return forms::childCountAsSent(this, openDropDown() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override { return index == 0 ? interfaceOf(openDropDown()) : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() && child->object() == openDropDown() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::Role role() const override { return QAccessible::ButtonMenu; }
    QString text(QAccessible::Text t) const override {
        if (!bar_) return {};
        switch (t) {
        case QAccessible::Name: return bar_->Caption();
        case QAccessible::Accelerator: return keysOf(bar_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const RibbonSurface* host = surfaceShowing(bar_);
        const GroupBox* group = groupIn(host, bar_);
        return forms::componentRect(group ? globalRect(host, group->dropDown) : QRect(), homeRect(bar_));
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !onScreen(surfaceShowing(bar_)) || (openDropDownOf(bar_) != nullptr) != expanded_;
        s.hasPopup = true;
        s.expandable = true;
        s.expanded = expanded_;
        s.collapsed = !s.expanded;
        s.focusable = true;
        s.focused = hasKeyboard(bar_);
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override {
        if (name != showMenuAction() && name != pressAction()) return;
        RibbonSurface* host = surfaceShowing(bar_);
        if (TdxRibbon* ribbon = host ? host->ribbon() : nullptr) ribbon->openGroupDropDown(bar_, host);
    }
    QStringList keyBindingsForAction(const QString&) const override { return bindings(keysOf(bar_)); }

private:
    QWidget* openDropDown() const { return expanded_ ? openDropDownOf(bar_) : nullptr; }

    QPointer<TdxBar> bar_;
    bool expanded_;
};

QAccessibleInterface* menuButtonOf(TdxBar* bar) {
    const bool expanded = openDropDownOf(bar) != nullptr;
    return forms::expandedStandIn(bar, expanded, [bar, expanded] { return new MenuButtonAccessible(bar, expanded); });
}

class TabAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit TabAccessible(TdxRibbonTab* tab) : QAccessibleObject(tab) {}

    TdxRibbonTab* tab() const { return static_cast<TdxRibbonTab*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return tab()->ribbon() ? partOf(tab()->ribbon(), RibbonPart::Tabs) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return tab()->Caption();
        case QAccessible::Description: return hasKeyboard(tab()) ? onTabText(tab()->ribbon()) : QString();
        case QAccessible::Accelerator: return tab()->ribbon() ? keyTipPath(*tab()->ribbon(), tab()) : QString();
        default: return {};
        }
    }
    QRect rect() const override {
        return forms::componentRect(itemRect(surfaceOf(tab()->ribbon()), tab()), homeRect(tab()));
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.selected = tab()->Active();
        const TdxRibbon* ribbon = tab()->ribbon();
        s.invisible = !ribbon || !ribbon->isVisible() || !shows(&ribbon->surface(), tab());
        s.focusable = true;
        s.focused = hasKeyboard(tab());
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) tab()->SetActive(true);
    }
    QStringList keyBindingsForAction(const QString&) const override { return bindings(text(QAccessible::Accelerator)); }
};

class ButtonAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ButtonAccessible(TdxBarLargeButton* button) : QAccessibleObject(button) {}

    TdxBarLargeButton* button() const { return static_cast<TdxBarLargeButton*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    // Its group, or the group's own drop-down, which stands for the group.
    QAccessibleInterface* parent() const override {
        const RibbonSurface* host = surfaceShowing(button());
        if (!host) return forms::homeParent(nullptr, interfaceOf(homeGroup(button())));
        if (host->groupBar()) return interfaceOf(host->widget());
        const ShownItem* item = host->shownLayout().findItem(button());
        const QList<GroupBox>& groups = host->shownLayout().groups;
        return item && item->group >= 0 && item->group < groups.size() ? interfaceOf(groups[item->group].bar)
                                                                       : interfaceOf(host->widget());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // As Qt has a checkable button: one of a radio group (the view pair), else a check box.
    QAccessible::Role role() const override {
        const TdxBarLargeButton* button = this->button();
        if (button->ButtonStyle() != TdxBarButtonStyle::bsChecked) return QAccessible::PushButton;
        return button->GroupIndex() != 0 && !button->AllowAllUp() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return button()->Caption();
        // A hint that only repeats the caption would be read twice.
        case QAccessible::Description: return button()->Hint() != button()->Caption() ? button()->Hint() : QString();
        case QAccessible::Accelerator: return keysOf(button());
        default: return {};
        }
    }
    QRect rect() const override {
        return forms::componentRect(itemRect(surfaceShowing(button()), button()), homeRect(button()));
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const TdxBarLargeButton* button = this->button();
        const RibbonSurface* surface = surfaceShowing(button);
        s.disabled = !button->Enabled();
        s.invisible = !onScreen(surface);
        s.checkable = button->ButtonStyle() == TdxBarButtonStyle::bsChecked;
        s.checked = button->Down();
        s.pressed = surface && surface->pressedButton() == button;
        s.focusable = true;
        s.focused = hasKeyboard(button);
        return s;
    }

    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (button()->ButtonStyle() == TdxBarButtonStyle::bsChecked) names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction()) button()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return bindings(keysOf(button())); }
};

// The ribbon's menu, the ribbon's child while open, holding its items.
class MenuAccessible : public forms::WidgetAccessible {
public:
    explicit MenuAccessible(QMenu* menu) : forms::WidgetAccessible(menu, QAccessible::PopupMenu) {}

    QMenu* menu() const { return static_cast<QMenu*>(widget()); }

    QAccessibleInterface* parent() const override { return interfaceOf(menu()->parentWidget()); }
    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override { return interfaceOf(menu()->actions().value(index)); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(menu()->actions().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
    }
};

// An item of the ribbon's menu: says whether it is checked, both ways.
class MenuItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, QMenu* menu) : QAccessibleObject(action), menu_(menu) {}

    QAction* action() const { return static_cast<QAction*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return interfaceOf(menu_); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override {
        return action()->isCheckable() ? forms::checkMenuItemRole() : QAccessible::MenuItem;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString(action()->text()).remove(QLatin1Char('&')) : QString();
    }
    QRect rect() const override {
        if (!menu_) return {};
        const QRect rect = menu_->actionGeometry(action());
        return forms::screenPixels(QRect(menu_->mapToGlobal(rect.topLeft()), rect.size()));
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !menu_ || !menu_->isVisible();
        s.focusable = true;
        s.focused = menu_ && menu_->activeAction() == action();
        s.checkable = action()->isCheckable();
        s.checked = action()->isChecked();
        s.disabled = !action()->isEnabled();
        return s;
    }

    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction()) action()->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> menu_;
};

// The hint: a tool tip that says its text.
class HintAccessible : public forms::WidgetAccessible {
public:
    explicit HintAccessible(HintWindow* hint) : forms::WidgetAccessible(hint, QAccessible::ToolTip) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<HintWindow*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The status bar's size grip, the stop F6 makes there: the arrows resize the window as it does.
class SizeGripAccessible : public forms::WidgetAccessible {
public:
    explicit SizeGripAccessible(StatusBarGrip* grip) : forms::WidgetAccessible(grip, QAccessible::Grip) {}

    // Orca reads no description of a role it does not know: what the arrows do is in the name.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QStringLiteral("Size grip: arrow keys resize the window") : QString();
    }
    QAccessible::State state() const override {
        QAccessible::State s = forms::WidgetAccessible::state();
        s.focusable = true;
        s.invisible = s.invisible || widget()->size().isEmpty();
        return s;
    }
};

// The status bar, which hands the focus to its grip: the grip has it, not the bar.
class StatusBarAccessible : public forms::WidgetAccessible {
public:
    explicit StatusBarAccessible(TdxRibbonStatusBar* bar) : forms::WidgetAccessible(bar, QAccessible::StatusBar) {}

    QAccessible::State state() const override {
        QAccessible::State s = forms::WidgetAccessible::state();
        s.focused = false;
        return s;
    }
};

// The listeners below: what assistive technology is told as the widgets say what happened.

void sendButtonState(TdxBarLargeButton* button) {
    if (!button || !forms::accessibilityActive()) return;
    QAccessible::State changed;
    changed.checked = true;
    changed.pressed = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

// Which children each node of one surface (the ribbon's or a drop-down's) listed when clients were
// last told: after a layout pass, a child that came is told of at its index under its parent, one
// that went is told gone, and nothing is kept of a node once gone or of a surface once hidden.
// Told once the event that changed it is over, so that a drop-down laid out again just before it
// closes (a switch made from it) is never told of at all.
class SurfaceListener : public QObject {
public:
    explicit SurfaceListener(RibbonSurface* surface) : QObject(surface), surface_(surface) {
        connect(surface, &RibbonSurface::relaidOut, this, &SurfaceListener::schedule);
        connect(surface, &RibbonSurface::pressedChanged, this, &sendButtonState);
        if (forms::accessibilityActive()) listed_ = listing();
    }

private:
    using Listing = QList<std::pair<QAccessible::Id, QList<QAccessible::Id>>>;

    void schedule() {
        if (std::exchange(scheduled_, true)) return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                scheduled_ = false;
                tell();
            },
            Qt::QueuedConnection);
    }

    // Every node under the surface that lists children, parents before children; the surfaces it
    // holds (a drop-down open from it) have listeners of their own.
    Listing listing() const {
        Listing nodes;
        QWidget* host = surface_->widget();
        if (!host->isVisible()) return nodes;
        QList<QAccessibleInterface*> pending{interfaceOf(host)};
        while (!pending.isEmpty()) {
            QAccessibleInterface* node = pending.takeFirst();
            if (!node) continue;
            QList<QAccessible::Id> children;
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                if (!child) continue;
                children << QAccessible::uniqueId(child);
                if (!qobject_cast<GroupPopup*>(child->object())) pending << child;
            }
            if (!children.isEmpty()) nodes.append({QAccessible::uniqueId(node), children});
        }
        return nodes;
    }

    void tell() {
        if (!forms::accessibilityActive()) return;
        const Listing now = listing();
        // Just shown again: clients read it anew.
        if (listed_.isEmpty()) {
            listed_ = now;
            return;
        }
        QHash<QAccessible::Id, QList<QAccessible::Id>> before;
        for (const auto& [node, children] : std::as_const(listed_)) before.insert(node, children);
        for (const auto& [node, children] : now) {
            // A node that is new is told of by its parent; clients read its children with it.
            const auto it = before.constFind(node);
            if (it == before.cend()) continue;
            for (const QAccessible::Id id : *it)
                if (!children.contains(id))
                    if (QAccessibleInterface* gone = QAccessible::accessibleInterface(id))
                        forms::sendChildRemoved(gone);
            QAccessibleInterface* parent = QAccessible::accessibleInterface(node);
            for (qsizetype i = 0; i < children.size(); ++i)
                if (!it->contains(children[i]))
                    if (QAccessibleInterface* came = QAccessible::accessibleInterface(children[i]))
                        forms::sendChildAdded(parent, came, int(i));
        }
        listed_ = now;
    }

    RibbonSurface* surface_;
    Listing listed_;
    bool scheduled_ = false;
};

// Tells assistive technology where the keyboard went each time the frame or the badges move, and,
// when the mode ends, that it is back on the focused control or the window.
class KeyboardFocusNotifier : public QObject {
public:
    explicit KeyboardFocusNotifier(TdxRibbon* ribbon) : QObject(ribbon->keyTips()), ribbon_(ribbon) {
        KeyTipController* keys = ribbon->keyTips();
        connect(keys, &KeyTipController::changed, this, &KeyboardFocusNotifier::notify);
        // The item the keyboard is on in the menu once it is up, or the menu itself when the pointer
        // opened it.
        connect(ribbon, &TdxRibbon::contextMenuShown, this, [this] {
            menuFromPointer_ = !ribbon_->keyTips()->isActive();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QMenu* menu = ribbon_->contextMenu();
                    if (!menu || !menu->isVisible() || !forms::accessibilityActive()) return;
                    QObject* at = menu->activeAction() ? static_cast<QObject*>(menu->activeAction()) : menu;
                    QAccessibleEvent event(interfaceOf(at), QAccessible::Focus);
                    QAccessible::updateAccessibility(&event);
                },
                Qt::QueuedConnection);
        });
        // A drop-down the pointer opened is said as it comes; the keyboard's as the keyboard lands in it.
        connect(ribbon, &TdxRibbon::dropDownShown, this, [this](RibbonSurface* dropDown) {
            if (ribbon_->keyTips()->isActive()) {
                opened_ = dropDown;
                return;
            }
            QMetaObject::invokeMethod(
                this,
                [dropDown = QPointer<RibbonSurface>(dropDown)] {
                    if (!onScreen(dropDown) || !forms::accessibilityActive()) return;
                    QAccessibleEvent event(interfaceOf(dropDown->widget()), QAccessible::Focus);
                    QAccessible::updateAccessibility(&event);
                },
                Qt::QueuedConnection);
        });
        // The menu had the focus: it comes back to where the keyboard is, or, when the pointer had
        // opened it, to the focused control or the window.
        connect(ribbon, &TdxRibbon::contextMenuClosed, this, [this] {
            last_ = nullptr;
            if (!std::exchange(menuFromPointer_, false)) return notify();
            QWidget* window = ribbon_->window();
            if (!window->isActiveWindow() || !forms::accessibilityActive()) return;
            QAccessibleEvent event(interfaceOf(QApplication::focusWidget() ? QApplication::focusWidget() : window),
                                   QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        });
        // A drop-down whose badges come up is said with them.
        connect(keys, &KeyTipController::levelShown, this, [this] {
            opened_ = nullptr;
            sayLevel();
        });
        // A new width can move a badge (a button into its group's drop-down): the level is said again,
        // so that the letters last heard are not the ones that no longer work.
        // Checked once the event is over, after the level it may have brought has been said.
        connect(&ribbon->surface(), &RibbonSurface::relaidOut, this, [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (const QString text = levelKeyTipsText(ribbon_); !text.isEmpty() && text != said_) sayLevel();
                },
                Qt::QueuedConnection);
        });
        connect(keys, &KeyTipController::noMatch, this,
                [this](QChar key) { forms::announce(ribbon_, QStringLiteral("No key tip %1").arg(key)); });
        // Where Esc went back to: the keyboard moved, and the focus says so, then the level's badges
        // that show there.
        connect(keys, &KeyTipController::steppedBack, this, &KeyboardFocusNotifier::sayLevel);
        connect(keys, &KeyTipController::ribbonHidden, this,
                [this] { forms::announce(ribbon_, QStringLiteral("No ribbon: the window is too narrow to show it")); });
    }

private:
    void sayLevel() {
        said_ = levelKeyTipsText(ribbon_);
        forms::announce(ribbon_, said_);
    }

    void notify() {
        const QObject* target = keyboardTarget(ribbon_);
        if (target == last_) return;
        const RibbonSurface* opened = std::exchange(opened_, nullptr);
        const bool left = last_ && !target;
        last_ = const_cast<QObject*>(target);
        if (!forms::accessibilityActive()) return;
        // A drop-down the keyboard opened onto one of its items: said before the item, which Orca would
        // otherwise say alone (it drops a focus event that another follows at once).
        if (opened && target && target != opened->widget() && surfaceShowing(target) == opened) {
            // A group's, or the minimised ribbon's, which shows the selected tab's groups.
            const TdxRibbonTab* tab = ribbon_->activeTab();
            const QString name = opened->groupBar() ? opened->groupBar()->Caption() : tab ? tab->Caption() : QString();
            forms::announce(ribbon_, name + QStringLiteral(" drop-down expanded"));
        }
        QAccessibleInterface* focused = nullptr;
        if (auto* bar = qobject_cast<TdxBar*>(last_.data()))
            focused = menuButtonOf(bar);
        else if (target)
            focused = interfaceOf(last_);
        else if (QWidget* window = ribbon_->window(); left && window->isActiveWindow())
            focused = interfaceOf(QApplication::focusWidget() ? QApplication::focusWidget() : window);
        if (!focused) return;
        QAccessibleEvent event(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }

    TdxRibbon* ribbon_;
    QPointer<QObject> last_;
    QPointer<RibbonSurface> opened_;  // by the keyboard, since the keyboard last moved
    bool menuFromPointer_ = false;  // the open menu's
    QString said_;  // the level's key tips as last said
};

const QString kListenerName = QStringLiteral("accessibility");
// How long the arrows rest on the grip before the window's new size is said.
constexpr int kResizeSettleMs = 600;

// Whether `object` has its listener yet; the listener is its child under kListenerName.
bool listened(const QObject* object) {
    return object->findChild<QObject*>(kListenerName, Qt::FindDirectChildrenOnly) != nullptr;
}

// Everything said of one ribbon, from the signals of the ribbon and its parts.
class RibbonListener : public QObject {
public:
    explicit RibbonListener(TdxRibbon* ribbon) : QObject(ribbon), ribbon_(ribbon) {
        setObjectName(kListenerName);
        new SurfaceListener(&ribbon->surface());
        shown_ = shownButtons();
        connect(&ribbon->surface(), &RibbonSurface::relaidOut, this, [this] { shown_ = shownButtons(); });
        new KeyboardFocusNotifier(ribbon);
        connect(ribbon, &TdxRibbon::buttonChanged, this, &sendButtonState);
        connect(ribbon, &TdxRibbon::minimizedChanged, this, [ribbon] { tellMinimized(ribbon); });
        connect(ribbon, &TdxRibbon::dropDownShown, this,
                [](RibbonSurface* dropDown) { new SurfaceListener(dropDown); });
    }

    static RibbonListener* of(const TdxRibbon* ribbon) {
        return static_cast<RibbonListener*>(ribbon->findChild<QObject*>(kListenerName, Qt::FindDirectChildrenOnly));
    }

    // The selected tab's buttons that have come since the ribbon was last laid out: a handler that
    // changes them does so inside an update bracket, so before the pass that shows them.
    QList<const TdxBarLargeButton*> comeSinceLaidOut() const {
        QList<const TdxBarLargeButton*> came;
        for (const TdxBarLargeButton* button : shownButtons())
            if (!shown_.contains(button)) came << button;
        return came;
    }

private:
    // The selected tab's buttons its shown groups show, whether or not a group is collapsed.
    QList<const TdxBarLargeButton*> shownButtons() const {
        QList<const TdxBarLargeButton*> buttons;
        const TdxRibbonTab* tab = ribbon_->activeTab();
        for (int i = 0; tab && i < tab->Groups()->Count(); ++i)
            if (const TdxBar* bar = tab->group(i)->ToolBar(); bar && bar->Visible())
                for (const TdxBarItemLink& link : bar->ItemLinks())
                    if (link.isShown() && !buttons.contains(link.item)) buttons << link.item;
        return buttons;
    }

    static void tellMinimized(TdxRibbon* ribbon) {
        if (!ribbon->isVisible() || !forms::accessibilityActive()) return;
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(ribbon, changed);
        QAccessible::updateAccessibility(&event);
        forms::announce(ribbon,
                        ribbon->minimized() ? QStringLiteral("Ribbon minimized") : QStringLiteral("Ribbon expanded"));
    }

    TdxRibbon* ribbon_;
    QList<const TdxBarLargeButton*> shown_;  // as the last layout pass left them
};

using CameButtons = QList<std::pair<QPointer<TdxRibbon>, QList<const TdxBarLargeButton*>>>;

// What came, as said: the captions of those the groups show, then, for each collapsed group, a sentence
// of those in its drop-down, where Tab does not go.
std::pair<QStringList, QStringList> cameText(const CameButtons& came) {
    QStringList shown, more;
    for (const auto& [ribbon, buttons] : came) {
        if (!ribbon) continue;
        QList<std::pair<const TdxBar*, QStringList>> collapsed;
        for (const TdxBarLargeButton* button : buttons) {
            const TdxBar* in = nullptr;
            for (const GroupBox& group : ribbon->groupsLayout().groups)
                if (group.collapsed && group.bar->linksTo(button)) in = group.bar;
            auto it = std::find_if(collapsed.begin(), collapsed.end(), [in](const auto& c) { return c.first == in; });
            if (!in)
                shown << button->Caption();
            else if (it == collapsed.end())
                collapsed.append({in, {button->Caption()}});
            else
                it->second << button->Caption();
        }
        for (const auto& [bar, captions] : collapsed)
            more << captions.join(QStringLiteral(", ")) + QStringLiteral(" in the collapsed ") + bar->Caption() +
                        QStringLiteral(" group");
    }
    return {shown, more};
}

// A page shown: what it shows now is said, and which buttons came with it on the window's ribbon, as
// a sighted user sees both change; the focus stays where the user was. Said once the ribbon has laid
// them out, which shows which are in a collapsed group.
void listenToPages(TcxPageControl* pages) {
    if (listened(pages)) return;
    auto* listener = new QObject(pages);
    listener->setObjectName(kListenerName);
    QObject::connect(pages, &TcxPageControl::pageShown, listener, [listener](TcxTabSheet* page) {
        // A change the user did not make (the window being set up before it shows) is not said.
        if (!page || !page->window()->isActiveWindow()) return;
        CameButtons came;
        for (TdxRibbon* ribbon : page->window()->findChildren<TdxRibbon*>())
            if (const RibbonListener* told = RibbonListener::of(ribbon))
                came.append({ribbon, told->comeSinceLaidOut()});
        QMetaObject::invokeMethod(
            listener,
            [page = QPointer<TcxTabSheet>(page), came] {
                const auto [shown, more] = cameText(came);
                forms::announceShown(page, shown, more);
            },
            Qt::QueuedConnection);
    });
}

// The window's new size once the grip's arrows have paused, not at each press.
void listenToStatusBar(TdxRibbonStatusBar* bar) {
    if (listened(bar)) return;
    auto* listener = new QObject(bar);
    listener->setObjectName(kListenerName);
    auto* settled = new QTimer(listener);
    settled->setSingleShot(true);
    settled->setInterval(kResizeSettleMs);
    QObject::connect(bar, &TdxRibbonStatusBar::resizedByKey, settled, qOverload<>(&QTimer::start));
    QObject::connect(settled, &QTimer::timeout, bar, [bar] {
        const QSize size = bar->window()->size();
        forms::announce(bar, QStringLiteral("Window %1 by %2").arg(size.width()).arg(size.height()));
    });
    QObject::connect(bar, &TdxRibbonStatusBar::noMenu, bar,
                     [bar] { forms::announce(bar, QStringLiteral("No menu in the status bar")); });
}

void listenTo(QObject* object) {
    if (auto* ribbon = qobject_cast<TdxRibbon*>(object); ribbon && !listened(ribbon)) new RibbonListener(ribbon);
    if (auto* pages = qobject_cast<TcxPageControl*>(object)) listenToPages(pages);
    if (auto* bar = qobject_cast<TdxRibbonStatusBar*>(object)) listenToStatusBar(bar);
}

// A screen reader came: the widgets made before it are listened to from now on; those made later
// are as their interfaces are made.
class ActivationListener : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (!active) return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (TdxRibbon* ribbon : window->findChildren<TdxRibbon*>()) listenTo(ribbon);
            for (TcxPageControl* pages : window->findChildren<TcxPageControl*>()) listenTo(pages);
            for (TdxRibbonStatusBar* bar : window->findChildren<TdxRibbonStatusBar*>()) listenTo(bar);
        }
    }
};

QAccessibleInterface* ribbonFactory(const QString& /*className*/, QObject* object) {
    listenTo(object);
    // The status bar and its grip: Qt's widget interfaces under their roles, in screen pixels.
    if (auto* bar = qobject_cast<TdxRibbonStatusBar*>(object)) return new StatusBarAccessible(bar);
    if (auto* grip = qobject_cast<StatusBarGrip*>(object)) return new SizeGripAccessible(grip);
    if (auto* ribbon = qobject_cast<TdxRibbon*>(object)) return new RibbonAccessible(ribbon);
    if (auto* hint = qobject_cast<HintWindow*>(object)) return new HintAccessible(hint);
    if (auto* tab = qobject_cast<TdxRibbonTab*>(object)) return new TabAccessible(tab);
    if (auto* button = qobject_cast<TdxBarLargeButton*>(object)) return new ButtonAccessible(button);
    if (auto* bar = qobject_cast<TdxBar*>(object)) return new GroupAccessible(bar);
    if (auto* popup = qobject_cast<GroupPopup*>(object)) return new DropDownAccessible(popup);
    if (auto* menu = qobject_cast<QMenu*>(object); menu && qobject_cast<TdxRibbon*>(menu->parentWidget()))
        return new MenuAccessible(menu);
    if (auto* action = qobject_cast<QAction*>(object))
        for (QObject* up = action->parent(); up; up = up->parent())
            if (auto* ribbon = qobject_cast<TdxRibbon*>(up); ribbon && ribbon->contextMenu())
                return ribbon->contextMenu()->actions().contains(action)
                           ? new MenuItemAccessible(action, ribbon->contextMenu())
                           : nullptr;
    return nullptr;
}

}  // namespace

void installRibbonAccessibility() {
    QAccessible::installFactory(&ribbonFactory);
    // Installed after the forms layer's observer, which records that a screen reader listens.
    static auto* activation = new ActivationListener;
    QAccessible::installActivationObserver(activation);
}

}  // namespace ribbon
