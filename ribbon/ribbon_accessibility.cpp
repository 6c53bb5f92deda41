#include "ribbon_accessibility.h"

#include "bar_manager.h"
#include "group_popup.h"
#include "key_tips.h"
#include "large_button.h"
#include "ribbon.h"
#include "ribbon_layout.h"
#include "ribbon_surface.h"
#include "ribbon_tab.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace ribbon {

namespace {

QRect GlobalRect(const QWidget* host, const QRect& rect) {
    return rect.isNull() ? QRect() : QRect(host->mapToGlobal(rect.topLeft()), rect.size());
}

// A widget that shows ribbon items: a ribbon, or a drop-down.
const RibbonLayout* HostLayout(const QWidget* host) {
    const RibbonSurface* surface = RibbonSurface::Of(host);
    return surface ? &surface->Layout() : nullptr;
}

// A collapsed group's own drop-down stands for the group: it holds the group's buttons itself.
const TdxBar* DropDownBar(const QWidget* host) {
    const auto* popup = qobject_cast<const GroupPopup*>(host);
    return popup ? popup->Bar() : nullptr;
}

// What a host lists: its tabs, then one container per group (a group's own drop-down: its buttons).
QList<QObject*> HostChildren(const QWidget* host) {
    QList<QObject*> children;
    const RibbonLayout* layout = HostLayout(host);
    if (!layout) return children;
    const bool ownDropDown = DropDownBar(host);
    for (const ShownItem& item : layout->items)
        if (item.kind == ShownItem::Kind::Tab || (ownDropDown && item.kind == ShownItem::Kind::Button))
            children << item.object;
    if (!ownDropDown)
        for (const GroupBox& group : layout->groups)
            if (group.bar) children << group.bar;
    return children;
}

const GroupBox* GroupIn(const QWidget* host, const TdxBar* bar) {
    const RibbonLayout* layout = HostLayout(host);
    return layout && DropDownBar(host) != bar ? layout->FindGroup(bar) : nullptr;
}

bool Shows(const QWidget* host, const QObject* item) {
    if (const auto* bar = qobject_cast<const TdxBar*>(item)) return GroupIn(host, bar);
    const RibbonLayout* layout = HostLayout(host);
    return layout && layout->FindItem(item);
}

// The ribbons that can show a tab (its own), or a button or group (those linked to its manager).
QList<TdxRibbon*> ribbonsOf(const QObject* item) {
    if (const auto* tab = qobject_cast<const TdxRibbonTab*>(item))
        return tab->Ribbon() ? QList<TdxRibbon*>{tab->Ribbon()} : QList<TdxRibbon*>();
    const TdxBarManager* manager = nullptr;
    if (const auto* bar = qobject_cast<const TdxBar*>(item))
        manager = bar->BarManager();
    else if (const auto* button = qobject_cast<const TdxBarLargeButton*>(item))
        manager = button->BarManager();
    return manager ? manager->barAreas() : QList<TdxRibbon*>();
}

// The ribbon or shown drop-down that shows a tab, button or group; drop-downs first, as they lie on top.
QWidget* HostShowing(const QObject* item) {
    const QList<TdxRibbon*> ribbons = ribbonsOf(item);
    for (const TdxRibbon* ribbon : ribbons)
        for (GroupPopup* popup : ribbon->dropDowns())
            if (Shows(popup, item)) return popup;
    for (TdxRibbon* ribbon : ribbons)
        if (Shows(ribbon, item)) return ribbon;
    return nullptr;
}

QRect ItemRect(const QWidget* host, const QObject* item) {
    const RibbonLayout* layout = HostLayout(host);
    const ShownItem* shown = layout ? layout->FindItem(item) : nullptr;
    return shown ? GlobalRect(host, shown->rect) : QRect();
}

TdxRibbon* RibbonOf(const QWidget* host) {
    const RibbonSurface* surface = RibbonSurface::Of(host);
    return surface ? surface->Ribbon() : nullptr;
}

// The ribbon a button or group belongs to, shown or not, for its key tip path.
TdxRibbon* RibbonFor(const QObject* item) {
    for (TdxRibbon* ribbon : ribbonsOf(item)) {
        const TdxRibbonTab* tab = ribbon->ActiveTab();
        if (!tab) continue;
        for (int i = 0; i < tab->Groups()->Count(); ++i)
            if (const TdxBar* bar = tab->Group(i)->ToolBar();
                bar && (bar == item || bar->LinksTo(qobject_cast<const TdxBarLargeButton*>(item))))
                return ribbon;
    }
    return nullptr;
}

QString KeysOf(const QObject* item) {
    const TdxRibbon* ribbon = RibbonFor(item);
    return ribbon ? KeyTipPath(*ribbon, item) : QString();
}

QStringList Bindings(const QString& keys) { return keys.isEmpty() ? QStringList() : QStringList{keys}; }

// Where the keyboard is on a ribbon that never takes the focus: the framed tab, button or
// collapsed group; with badges alone, the group drop-down they are on, else the selected tab.
const QObject* KeyboardTarget(const TdxRibbon* ribbon) {
    const KeyTipController* keys = ribbon ? ribbon->KeyTips() : nullptr;
    if (!keys || !keys->IsActive()) return nullptr;
    if (keys->Framed()) return keys->Framed();
    if (DropDownBar(keys->Container())) return keys->Container();
    return ribbon->ActiveTab();
}

bool HasKeyboard(const QObject* item) {
    const auto* host = qobject_cast<const QWidget*>(item);
    return item && KeyboardTarget(RibbonOf(host ? host : HostShowing(item))) == item;
}

QAccessibleInterface* InterfaceOf(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// Shared by the ribbon and the drop-downs: their children are what they show.
class HostAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return int(HostChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> children = HostChildren(widget());
        return index >= 0 && index < children.size() ? InterfaceOf(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(HostChildren(widget()).indexOf(child->object())) : -1;
    }
};

class RibbonAccessible : public HostAccessible {
public:
    explicit RibbonAccessible(TdxRibbon* ribbon) : HostAccessible(ribbon, QAccessible::ToolBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QStringLiteral("Ribbon");
        return HostAccessible::text(t);
    }
};

QAccessibleInterface* MenuButtonOf(TdxBar* bar);

// A drop-down: a collapsed group's, under its menu button, or the minimised ribbon's, under the ribbon.
class DropDownAccessible : public HostAccessible {
public:
    explicit DropDownAccessible(GroupPopup* popup) : HostAccessible(popup, QAccessible::PopupMenu) {}

    GroupPopup* Popup() const { return static_cast<GroupPopup*>(widget()); }

    QAccessibleInterface* parent() const override {
        if (Popup()->Bar()) return MenuButtonOf(Popup()->Bar());
        return InterfaceOf(Popup()->Ribbon());
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return Popup()->Bar() ? Popup()->Bar()->Caption() : QStringLiteral("Ribbon");
        return HostAccessible::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = HostAccessible::state();
        s.focused = HasKeyboard(Popup());
        return s;
    }
};

// A group: its buttons, or, collapsed, the one button that opens its drop-down.
class GroupAccessible : public QAccessibleObject {
public:
    explicit GroupAccessible(TdxBar* bar) : QAccessibleObject(bar) {}

    TdxBar* Bar() const { return static_cast<TdxBar*>(object()); }

    QAccessibleInterface* parent() const override { return InterfaceOf(HostShowing(Bar())); }
    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = Children();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return int(Children().indexOf(child)); }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? Bar()->Caption() : QString(); }
    QRect rect() const override {
        QWidget* host = HostShowing(Bar());
        const GroupBox* group = GroupIn(host, Bar());
        return group ? GlobalRect(host, group->rect) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const QWidget* host = HostShowing(Bar());
        s.invisible = !host || !host->isVisible();
        return s;
    }

private:
    QList<QAccessibleInterface*> Children() const {
        QList<QAccessibleInterface*> children;
        QWidget* host = HostShowing(Bar());
        const GroupBox* group = GroupIn(host, Bar());
        if (!group) return children;
        if (group->collapsed) return {MenuButtonOf(Bar())};
        const RibbonLayout* layout = HostLayout(host);
        const int position = int(group - layout->groups.constData());
        for (const ShownItem& item : layout->items)
            if (item.kind == ShownItem::Kind::Button && item.group == position) children << InterfaceOf(item.object);
        return children;
    }
};

// A collapsed group's button: it opens the group's drop-down, which, open, is its child.
// The bar stands for the group itself, so this one has no object of its own.
class MenuButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuButtonAccessible(TdxBar* bar) : bar_(bar) {}

    bool isValid() const override { return bar_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        const QWidget* host = HostShowing(bar_);
        return host ? host->window()->windowHandle() : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QAccessibleInterface* parent() const override { return InterfaceOf(bar_); }
    int childCount() const override { return OpenDropDown() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? InterfaceOf(OpenDropDown()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() && child->object() == OpenDropDown() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::Role role() const override { return QAccessible::ButtonMenu; }
    QString text(QAccessible::Text t) const override {
        if (!bar_) return {};
        switch (t) {
        case QAccessible::Name: return bar_->Caption();
        case QAccessible::Accelerator: return KeysOf(bar_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QWidget* host = HostShowing(bar_);
        const GroupBox* group = GroupIn(host, bar_);
        return group ? GlobalRect(host, group->dropDown) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const QWidget* host = HostShowing(bar_);
        s.invisible = !host || !host->isVisible();
        s.hasPopup = true;
        s.expanded = OpenDropDown() != nullptr;
        s.collapsed = !s.expanded;
        s.focusable = true;
        s.focused = HasKeyboard(bar_);
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override {
        if (name != showMenuAction() && name != pressAction()) return;
        QWidget* host = HostShowing(bar_);
        if (TdxRibbon* ribbon = RibbonOf(host)) ribbon->OpenGroupDropDown(bar_, qobject_cast<GroupPopup*>(host));
    }
    QStringList keyBindingsForAction(const QString&) const override { return Bindings(KeysOf(bar_)); }

private:
    GroupPopup* OpenDropDown() const {
        QWidget* host = HostShowing(bar_);
        const TdxRibbon* ribbon = RibbonOf(host);
        GroupPopup* open = ribbon ? ribbon->DropDownFrom(host) : nullptr;
        return open && open->isVisible() && open->Bar() == bar_ ? open : nullptr;
    }

    QPointer<TdxBar> bar_;
};

QAccessibleInterface* MenuButtonOf(TdxBar* bar) {
    static QHash<const TdxBar*, QAccessible::Id> ids;
    if (const auto it = ids.constFind(bar); it != ids.cend()) return QAccessible::accessibleInterface(*it);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(new MenuButtonAccessible(bar));
    ids.insert(bar, id);
    QObject::connect(bar, &QObject::destroyed, [bar, id] {
        ids.remove(bar);
        QAccessible::deleteAccessibleInterface(id);
    });
    return QAccessible::accessibleInterface(id);
}

class TabAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit TabAccessible(TdxRibbonTab* tab) : QAccessibleObject(tab) {}

    TdxRibbonTab* Tab() const { return static_cast<TdxRibbonTab*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QAccessibleInterface* parent() const override { return InterfaceOf(Tab()->Ribbon()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return Tab()->Caption();
        case QAccessible::Accelerator: return Tab()->Ribbon() ? KeyTipPath(*Tab()->Ribbon(), Tab()) : QString();
        default: return {};
        }
    }
    QRect rect() const override { return ItemRect(Tab()->Ribbon(), Tab()); }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.selected = Tab()->Active();
        const TdxRibbon* ribbon = Tab()->Ribbon();
        s.invisible = !ribbon || !ribbon->isVisible() || !Shows(ribbon, Tab());
        s.focusable = true;
        s.focused = HasKeyboard(Tab());
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) Tab()->SetActive(true);
    }
    QStringList keyBindingsForAction(const QString&) const override { return Bindings(text(QAccessible::Accelerator)); }
};

class ButtonAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ButtonAccessible(TdxBarLargeButton* button) : QAccessibleObject(button) {}

    TdxBarLargeButton* Button() const { return static_cast<TdxBarLargeButton*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    // Its group, or the group's own drop-down, which stands for the group.
    QAccessibleInterface* parent() const override {
        QWidget* host = HostShowing(Button());
        if (!host || DropDownBar(host)) return InterfaceOf(host);
        const ShownItem* item = HostLayout(host)->FindItem(Button());
        const QList<GroupBox>& groups = HostLayout(host)->groups;
        return item && item->group >= 0 && item->group < groups.size() ? InterfaceOf(groups[item->group].bar)
                                                                         : InterfaceOf(host);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return Button()->Caption();
        case QAccessible::Description: return Button()->Hint();
        case QAccessible::Accelerator: return KeysOf(Button());
        default: return {};
        }
    }
    QRect rect() const override { return ItemRect(HostShowing(Button()), Button()); }
    QAccessible::State state() const override {
        QAccessible::State s;
        const TdxBarLargeButton* button = Button();
        QWidget* host = HostShowing(button);
        const RibbonSurface* surface = RibbonSurface::Of(host);
        s.disabled = !button->Enabled();
        s.invisible = !host || !host->isVisible();
        s.checkable = button->ButtonStyle() == TdxBarButtonStyle::bsChecked;
        s.checked = button->Down();
        s.pressed = surface && surface->PressedButton() == button;
        s.focusable = true;
        s.focused = HasKeyboard(button);
        return s;
    }

    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (Button()->ButtonStyle() == TdxBarButtonStyle::bsChecked) names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction()) Button()->Click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return Bindings(KeysOf(Button())); }
};

// Tells assistive technology where the keyboard went each time the frame or the badges move.
class KeyboardFocusNotifier : public QObject {
public:
    explicit KeyboardFocusNotifier(TdxRibbon* ribbon) : QObject(ribbon->KeyTips()), ribbon_(ribbon) {
        connect(ribbon->KeyTips(), &KeyTipController::Changed, this, [this] { Notify(); });
    }

private:
    void Notify() {
        const QObject* target = KeyboardTarget(ribbon_);
        if (target == last_) return;
        last_ = const_cast<QObject*>(target);
        if (!target || !QAccessible::isActive()) return;
        auto* bar = qobject_cast<TdxBar*>(last_.data());
        QAccessibleInterface* focused = bar ? MenuButtonOf(bar) : InterfaceOf(last_);
        if (!focused) return;
        QAccessibleEvent event(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }

    TdxRibbon* ribbon_;
    QPointer<QObject> last_;
};

QAccessibleInterface* RibbonFactory(const QString&, QObject* object) {
    if (auto* ribbon = qobject_cast<TdxRibbon*>(object)) return new RibbonAccessible(ribbon);
    if (auto* tab = qobject_cast<TdxRibbonTab*>(object)) return new TabAccessible(tab);
    if (auto* button = qobject_cast<TdxBarLargeButton*>(object)) return new ButtonAccessible(button);
    if (auto* bar = qobject_cast<TdxBar*>(object)) return new GroupAccessible(bar);
    if (auto* popup = qobject_cast<GroupPopup*>(object)) return new DropDownAccessible(popup);
    return nullptr;
}

}  // namespace

void InstallRibbonAccessibility(TdxRibbon* ribbon) {
    QAccessible::installFactory(&RibbonFactory);
    new KeyboardFocusNotifier(ribbon);
}

void NotifyButtonStateChanged(TdxBarLargeButton* button) {
    if (!button || !QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.checked = true;
    changed.pressed = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

}  // namespace ribbon
