#include "ribbon_accessibility.h"

#include "bar_manager.h"
#include "forms/forms_accessibility.h"
#include "group_popup.h"
#include "hint_window.h"
#include "key_tips.h"
#include "large_button.h"
#include "ribbon.h"
#include "ribbon_layout.h"
#include "ribbon_surface.h"
#include "ribbon_tab.h"
#include "status_bar.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QPointer>

namespace ribbon {

namespace {

QRect globalRect(const QWidget* host, const QRect& rect) {
    return rect.isNull() ? QRect() : QRect(host->mapToGlobal(rect.topLeft()), rect.size());
}

// A widget that shows ribbon items: a ribbon, or a drop-down.
const RibbonLayout* hostLayout(const QWidget* host) {
    const RibbonSurface* surface = RibbonSurface::of(host);
    return surface ? &surface->shownLayout() : nullptr;
}

// A collapsed group's own drop-down stands for the group: it holds the group's buttons itself.
const TdxBar* dropDownBar(const QWidget* host) {
    const RibbonSurface* surface = RibbonSurface::of(host);
    return surface ? surface->groupBar() : nullptr;
}

// What a host lists: its tabs, the minimised ribbon's open drop-down, then one container per group
// (a group's own drop-down: its buttons).
QList<QObject*> hostChildren(const QWidget* host) {
    QList<QObject*> children;
    const RibbonLayout* layout = hostLayout(host);
    if (!layout) return children;
    const bool ownDropDown = dropDownBar(host);
    for (const ShownItem& item : layout->items)
        if (item.kind == ShownItem::Kind::Tab || (ownDropDown && item.kind == ShownItem::Kind::Button))
            children << item.object;
    if (const auto* ribbon = qobject_cast<const TdxRibbon*>(host))
        for (GroupPopup* popup : ribbon->dropDowns())
            if (!popup->bar()) children << popup;
    if (!ownDropDown)
        for (const GroupBox& group : layout->groups)
            if (group.bar) children << group.bar;
    return children;
}

const GroupBox* groupIn(const QWidget* host, const TdxBar* bar) {
    const RibbonLayout* layout = hostLayout(host);
    return layout && dropDownBar(host) != bar ? layout->findGroup(bar) : nullptr;
}

bool shows(const QWidget* host, const QObject* item) {
    if (const auto* bar = qobject_cast<const TdxBar*>(item)) return groupIn(host, bar);
    const RibbonLayout* layout = hostLayout(host);
    return layout && layout->findItem(item);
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
QWidget* hostShowing(const QObject* item) {
    const QList<TdxRibbon*> ribbons = ribbonsOf(item);
    for (const TdxRibbon* ribbon : ribbons)
        for (GroupPopup* popup : ribbon->dropDowns())
            if (shows(popup, item)) return popup;
    for (TdxRibbon* ribbon : ribbons)
        if (shows(ribbon, item)) return ribbon;
    return nullptr;
}

QRect itemRect(const QWidget* host, const QObject* item) {
    const RibbonLayout* layout = hostLayout(host);
    const ShownItem* shown = layout ? layout->findItem(item) : nullptr;
    return shown ? globalRect(host, shown->rect) : QRect();
}

TdxRibbon* ribbonOf(const QWidget* host) {
    const RibbonSurface* surface = RibbonSurface::of(host);
    return surface ? surface->Ribbon() : nullptr;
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

bool hasKeyboard(const QObject* item) {
    const auto* host = qobject_cast<const QWidget*>(item);
    return item && keyboardTarget(ribbonOf(host ? host : hostShowing(item))) == item;
}

QAccessibleInterface* interfaceOf(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// Shared by the ribbon and the drop-downs: their children are what they show.
class HostAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return int(hostChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> children = hostChildren(widget());
        return index >= 0 && index < children.size() ? interfaceOf(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(hostChildren(widget()).indexOf(child->object())) : -1;
    }
};

// Minimised, the ribbon is collapsed to its tab row.
class RibbonAccessible : public HostAccessible {
public:
    explicit RibbonAccessible(TdxRibbon* ribbon) : HostAccessible(ribbon, QAccessible::ToolBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QStringLiteral("Ribbon");
        return HostAccessible::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = HostAccessible::state();
        s.expandable = true;
        s.collapsed = static_cast<TdxRibbon*>(widget())->minimized();
        s.expanded = !s.collapsed;
        return s;
    }
};

QAccessibleInterface* menuButtonOf(TdxBar* bar);

// A drop-down: a collapsed group's, under its menu button, or the minimised ribbon's, under the ribbon.
class DropDownAccessible : public HostAccessible {
public:
    explicit DropDownAccessible(GroupPopup* popup) : HostAccessible(popup, QAccessible::PopupMenu) {}

    GroupPopup* popup() const { return static_cast<GroupPopup*>(widget()); }

    QAccessibleInterface* parent() const override {
        if (popup()->bar()) return menuButtonOf(popup()->bar());
        return interfaceOf(popup()->Ribbon());
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return popup()->bar() ? popup()->bar()->Caption() : QStringLiteral("Ribbon");
        return HostAccessible::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = HostAccessible::state();
        s.focused = hasKeyboard(popup());
        return s;
    }
};

// A group: its buttons, or, collapsed, the one button that opens its drop-down.
class GroupAccessible : public QAccessibleObject {
public:
    explicit GroupAccessible(TdxBar* bar) : QAccessibleObject(bar) {}

    TdxBar* bar() const { return static_cast<TdxBar*>(object()); }

    QAccessibleInterface* parent() const override { return interfaceOf(hostShowing(bar())); }
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> children = this->children();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return int(children().indexOf(child)); }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? bar()->Caption() : QString(); }
    QRect rect() const override {
        QWidget* host = hostShowing(bar());
        const GroupBox* group = groupIn(host, bar());
        return group ? globalRect(host, group->rect) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const QWidget* host = hostShowing(bar());
        s.invisible = !host || !host->isVisible();
        return s;
    }

private:
    QList<QAccessibleInterface*> children() const {
        QList<QAccessibleInterface*> children;
        QWidget* host = hostShowing(bar());
        const GroupBox* group = groupIn(host, bar());
        if (!group) return children;
        if (group->collapsed) return {menuButtonOf(bar())};
        const RibbonLayout* layout = hostLayout(host);
        const int position = int(group - layout->groups.constData());
        for (const ShownItem& item : layout->items)
            if (item.kind == ShownItem::Kind::Button && item.group == position) children << interfaceOf(item.object);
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
        const QWidget* host = hostShowing(bar_);
        return host ? host->window()->windowHandle() : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QAccessibleInterface* parent() const override { return interfaceOf(bar_); }
    int childCount() const override { return openDropDown() ? 1 : 0; }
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
        QWidget* host = hostShowing(bar_);
        const GroupBox* group = groupIn(host, bar_);
        return group ? globalRect(host, group->dropDown) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const QWidget* host = hostShowing(bar_);
        s.invisible = !host || !host->isVisible();
        s.hasPopup = true;
        s.expandable = true;
        s.expanded = openDropDown() != nullptr;
        s.collapsed = !s.expanded;
        s.focusable = true;
        s.focused = hasKeyboard(bar_);
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override {
        if (name != showMenuAction() && name != pressAction()) return;
        QWidget* host = hostShowing(bar_);
        if (TdxRibbon* ribbon = ribbonOf(host)) ribbon->openGroupDropDown(bar_, RibbonSurface::of(host));
    }
    QStringList keyBindingsForAction(const QString&) const override { return bindings(keysOf(bar_)); }

private:
    GroupPopup* openDropDown() const {
        QWidget* host = hostShowing(bar_);
        const TdxRibbon* ribbon = ribbonOf(host);
        GroupPopup* open = ribbon ? ribbon->dropDownFrom(RibbonSurface::of(host)) : nullptr;
        return open && open->isVisible() && open->bar() == bar_ ? open : nullptr;
    }

    QPointer<TdxBar> bar_;
};

QAccessibleInterface* menuButtonOf(TdxBar* bar) {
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

    TdxRibbonTab* tab() const { return static_cast<TdxRibbonTab*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QAccessibleInterface* parent() const override { return interfaceOf(tab()->Ribbon()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return tab()->Caption();
        case QAccessible::Description: return hasKeyboard(tab()) ? tabKeyTipsText(tab()->Ribbon()) : QString();
        case QAccessible::Accelerator: return tab()->Ribbon() ? keyTipPath(*tab()->Ribbon(), tab()) : QString();
        default: return {};
        }
    }
    QRect rect() const override { return itemRect(tab()->Ribbon(), tab()); }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.selected = tab()->Active();
        const TdxRibbon* ribbon = tab()->Ribbon();
        s.invisible = !ribbon || !ribbon->isVisible() || !shows(ribbon, tab());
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
        QWidget* host = hostShowing(button());
        if (!host || dropDownBar(host)) return interfaceOf(host);
        const ShownItem* item = hostLayout(host)->findItem(button());
        const QList<GroupBox>& groups = hostLayout(host)->groups;
        return item && item->group >= 0 && item->group < groups.size() ? interfaceOf(groups[item->group].bar)
                                                                       : interfaceOf(host);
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
    QRect rect() const override { return itemRect(hostShowing(button()), button()); }
    QAccessible::State state() const override {
        QAccessible::State s;
        const TdxBarLargeButton* button = this->button();
        QWidget* host = hostShowing(button);
        const RibbonSurface* surface = RibbonSurface::of(host);
        s.disabled = !button->Enabled();
        s.invisible = !host || !host->isVisible();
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

// Tells assistive technology where the keyboard went each time the frame or the badges move, and,
// when the mode ends, that it is back on the focused control or the window.
class KeyboardFocusNotifier : public QObject {
public:
    explicit KeyboardFocusNotifier(TdxRibbon* ribbon) : QObject(ribbon->keyTips()), ribbon_(ribbon) {
        connect(ribbon->keyTips(), &KeyTipController::changed, this, [this] { notify(); });
    }

private:
    void notify() {
        const QObject* target = keyboardTarget(ribbon_);
        if (target == last_) return;
        const bool left = last_ && !target;
        last_ = const_cast<QObject*>(target);
        if (!forms::accessibilityActive()) return;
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
};

// The hint: a tool tip that says its text.
class HintAccessible : public QAccessibleWidget {
public:
    explicit HintAccessible(HintWindow* hint) : QAccessibleWidget(hint, QAccessible::ToolTip) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<HintWindow*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* ribbonFactory(const QString& className, QObject* object) {
    // The status bar is Qt's own widget interface under another role.
    if (className == QLatin1String(TdxRibbonStatusBar::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    if (auto* ribbon = qobject_cast<TdxRibbon*>(object)) return new RibbonAccessible(ribbon);
    if (auto* hint = qobject_cast<HintWindow*>(object)) return new HintAccessible(hint);
    if (auto* tab = qobject_cast<TdxRibbonTab*>(object)) return new TabAccessible(tab);
    if (auto* button = qobject_cast<TdxBarLargeButton*>(object)) return new ButtonAccessible(button);
    if (auto* bar = qobject_cast<TdxBar*>(object)) return new GroupAccessible(bar);
    if (auto* popup = qobject_cast<GroupPopup*>(object)) return new DropDownAccessible(popup);
    return nullptr;
}

}  // namespace

void installRibbonAccessibility() { QAccessible::installFactory(&ribbonFactory); }

void followKeyboardFocus(TdxRibbon* ribbon) { new KeyboardFocusNotifier(ribbon); }

void notifyButtonStateChanged(TdxBarLargeButton* button) {
    if (!button || !forms::accessibilityActive()) return;
    QAccessible::State changed;
    changed.checked = true;
    changed.pressed = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

void notifyMinimizedChanged(TdxRibbon* ribbon) {
    if (!ribbon->isVisible() || !forms::accessibilityActive()) return;
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(ribbon, changed);
    QAccessible::updateAccessibility(&event);
    forms::announce(ribbon,
                    ribbon->minimized() ? QStringLiteral("Ribbon minimized") : QStringLiteral("Ribbon expanded"));
}

void notifyChildrenChanged(QWidget* surface) {
    if (!surface->isVisible() || !forms::accessibilityActive()) return;
    QAccessibleInterface* host = interfaceOf(surface);
    if (!host) return;
    QList<QAccessibleInterface*> nodes{host};
    for (int i = 0; i < host->childCount(); ++i)
        if (QAccessibleInterface* child = host->child(i); child && child->role() == QAccessible::Grouping)
            nodes << child;
    // What each listing node listed after the last pass. Qt's own "children changed" (ObjectReorder)
    // reaches the bus in a form clients reject, so each child that came is created under its
    // parent, and each that went stops showing.
    static QHash<QAccessible::Id, QList<QAccessible::Id>> listed;
    const auto send = [](QAccessible::Id id, QAccessible::Event type) {
        if (QAccessibleInterface* node = QAccessible::accessibleInterface(id)) {
            QAccessibleEvent event(node, type);
            QAccessible::updateAccessibility(&event);
        }
    };
    for (QAccessibleInterface* node : nodes) {
        QList<QAccessible::Id> now;
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* child = node->child(i)) now << QAccessible::uniqueId(child);
        QList<QAccessible::Id>& before = listed[QAccessible::uniqueId(node)];
        for (const QAccessible::Id id : std::as_const(before))
            if (!now.contains(id)) send(id, QAccessible::ObjectHide);
        for (const QAccessible::Id id : std::as_const(now))
            if (!before.contains(id)) send(id, QAccessible::ObjectCreated);
        before = now;
    }
}

}  // namespace ribbon
