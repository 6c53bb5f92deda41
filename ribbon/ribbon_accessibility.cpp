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
#include <QApplication>
#include <QPointer>

namespace ribbon {

namespace {

QRect GlobalRect(const QWidget* host, const QRect& rect) {
    return rect.isNull() ? QRect() : QRect(host->mapToGlobal(rect.topLeft()), rect.size());
}

// A widget that shows groups: a ribbon, or a drop-down.
const RibbonLayout* HostLayout(const QWidget* host) {
    const RibbonSurface* surface = RibbonSurface::Of(host);
    return surface ? &surface->Layout() : nullptr;
}

// What a host lists after the tabs: each shown button, and each collapsed group as one item.
QList<QObject*> ShownItems(const QWidget* host) {
    QList<QObject*> items;
    if (const RibbonLayout* layout = HostLayout(host))
        for (const ShownItem& item : layout->items)
            if (item.kind != ShownItem::Kind::Tab) items << item.object;
    return items;
}

QRect ItemRect(const RibbonLayout& layout, const QObject* item) {
    const ShownItem* shown = layout.FindItem(item);
    return shown && shown->kind != ShownItem::Kind::Tab ? shown->rect : QRect();
}

// The visible drop-down or ribbon that shows a button or collapsed group; drop-downs first, as they lie on top.
QWidget* HostShowing(const QObject* item) {
    QWidget* ribbonHost = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* popup = qobject_cast<GroupPopup*>(widget); popup && popup->isVisible() &&
                                                               !ItemRect(popup->Layout(), item).isNull())
            return popup;
        if (auto* ribbon = qobject_cast<TdxRibbon*>(widget); ribbon && !ItemRect(ribbon->Layout(), item).isNull())
            ribbonHost = ribbon;
    }
    return ribbonHost;
}

TdxRibbon* RibbonOf(const QWidget* host) {
    if (auto* ribbon = qobject_cast<TdxRibbon*>(const_cast<QWidget*>(host))) return ribbon;
    if (const auto* popup = qobject_cast<const GroupPopup*>(host)) return popup->Ribbon();
    return nullptr;
}

// The ribbon a button or group belongs to, shown or not, for its key tip path.
TdxRibbon* RibbonFor(const QObject* item) {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* ribbon = qobject_cast<TdxRibbon*>(widget)) {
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

class RibbonAccessible : public QAccessibleWidget {
public:
    explicit RibbonAccessible(TdxRibbon* ribbon) : QAccessibleWidget(ribbon, QAccessible::ToolBar) {}

    TdxRibbon* Ribbon() const { return static_cast<TdxRibbon*>(widget()); }

    int childCount() const override { return int(Ribbon()->Tabs().size() + ShownItems(Ribbon()).size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<TdxRibbonTab*> tabs = Ribbon()->Tabs();
        if (index >= 0 && index < tabs.size()) return QAccessible::queryAccessibleInterface(tabs[index]);
        const QList<QObject*> items = ShownItems(Ribbon());
        index -= int(tabs.size());
        if (index >= 0 && index < items.size()) return QAccessible::queryAccessibleInterface(items[index]);
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const ShownItem* item = Ribbon()->Layout().ItemAt(Ribbon()->mapFromGlobal(QPoint(x, y)));
        return item ? QAccessible::queryAccessibleInterface(item->object) : nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QStringLiteral("Ribbon");
        return QAccessibleWidget::text(t);
    }
};

// A drop-down: its buttons (and, over the minimised ribbon, its collapsed groups).
class DropDownAccessible : public QAccessibleWidget {
public:
    explicit DropDownAccessible(GroupPopup* popup) : QAccessibleWidget(popup, QAccessible::PopupMenu) {}

    GroupPopup* Popup() const { return static_cast<GroupPopup*>(widget()); }

    int childCount() const override { return int(ShownItems(Popup()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> items = ShownItems(Popup());
        return index >= 0 && index < items.size() ? QAccessible::queryAccessibleInterface(items[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(ShownItems(Popup()).indexOf(child->object())) : -1;
    }
    QAccessibleInterface* parent() const override {
        QWidget* from = Popup()->ParentPopup() ? static_cast<QWidget*>(Popup()->ParentPopup())
                                               : static_cast<QWidget*>(Popup()->Ribbon());
        return from ? QAccessible::queryAccessibleInterface(from) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return Popup()->Bar() ? Popup()->Bar()->Caption() : QStringLiteral("Ribbon");
        return QAccessibleWidget::text(t);
    }
};

// A collapsed group: a button that opens its drop-down.
class GroupAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit GroupAccessible(TdxBar* bar) : QAccessibleObject(bar) {}

    TdxBar* Bar() const { return static_cast<TdxBar*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QAccessibleInterface* parent() const override {
        QWidget* host = HostShowing(Bar());
        return host ? QAccessible::queryAccessibleInterface(host) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::ButtonMenu; }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return Bar()->Caption();
        case QAccessible::Accelerator: return KeysOf(Bar());
        default: return {};
        }
    }
    QRect rect() const override {
        QWidget* host = HostShowing(Bar());
        return host ? GlobalRect(host, ItemRect(*HostLayout(host), Bar())) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        QWidget* host = HostShowing(Bar());
        s.invisible = !host || !host->isVisible();
        s.hasPopup = true;
        const TdxRibbon* ribbon = RibbonOf(host);
        const GroupPopup* open = ribbon ? ribbon->DropDown() : nullptr;
        s.expanded = open && open->Bar() == Bar();
        s.collapsed = !s.expanded;
        return s;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override {
        if (name != showMenuAction() && name != pressAction()) return;
        QWidget* host = HostShowing(Bar());
        if (TdxRibbon* ribbon = RibbonOf(host))
            ribbon->OpenGroupDropDown(Bar(), qobject_cast<GroupPopup*>(host));
    }
    QStringList keyBindingsForAction(const QString&) const override {
        const QString keys = KeysOf(Bar());
        return keys.isEmpty() ? QStringList() : QStringList{keys};
    }
};

class TabAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit TabAccessible(TdxRibbonTab* tab) : QAccessibleObject(tab) {}

    TdxRibbonTab* Tab() const { return static_cast<TdxRibbonTab*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Tab()->Ribbon()); }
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
    QRect rect() const override {
        const TdxRibbon* ribbon = Tab()->Ribbon();
        const TabBox* box = ribbon ? ribbon->Layout().FindTab(Tab()) : nullptr;
        return box ? GlobalRect(ribbon, box->rect) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.selected = Tab()->Active();
        const TdxRibbon* ribbon = Tab()->Ribbon();
        s.invisible = !ribbon || !ribbon->isVisible() || !ribbon->ShowTabHeaders();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) Tab()->SetActive(true);
    }
    QStringList keyBindingsForAction(const QString&) const override {
        const QString keys = text(QAccessible::Accelerator);
        return keys.isEmpty() ? QStringList() : QStringList{keys};
    }
};

class ButtonAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ButtonAccessible(TdxBarLargeButton* button) : QAccessibleObject(button) {}

    TdxBarLargeButton* Button() const { return static_cast<TdxBarLargeButton*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QAccessibleInterface* parent() const override {
        QWidget* host = HostShowing(Button());
        return host ? QAccessible::queryAccessibleInterface(host) : nullptr;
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
    QRect rect() const override {
        QWidget* host = HostShowing(Button());
        return host ? GlobalRect(host, ItemRect(*HostLayout(host), Button())) : QRect();
    }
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
    QStringList keyBindingsForAction(const QString&) const override {
        const QString keys = KeysOf(Button());
        return keys.isEmpty() ? QStringList() : QStringList{keys};
    }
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

void InstallRibbonAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&RibbonFactory);
        return true;
    }();
    Q_UNUSED(installed);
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
