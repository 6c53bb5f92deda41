#include "ribbon_accessibility.h"

#include "bar_manager.h"
#include "large_button.h"
#include "ribbon.h"
#include "ribbon_layout.h"
#include "ribbon_tab.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>

namespace ribbon {

namespace {

QRect GlobalRect(const TdxRibbon* ribbon, const QRect& rect) {
    return rect.isNull() ? QRect() : QRect(ribbon->mapToGlobal(rect.topLeft()), rect.size());
}

// Every button or tab is listed by the ribbon that shows it.
QList<const ButtonBox*> ShownButtons(const TdxRibbon* ribbon) {
    QList<const ButtonBox*> boxes;
    for (const GroupBox& group : ribbon->Layout().groups)
        for (const ButtonBox& box : group.buttons) boxes << &box;
    return boxes;
}

TdxRibbon* RibbonShowing(const TdxBarLargeButton* button) {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* ribbon = qobject_cast<TdxRibbon*>(widget); ribbon && ribbon->Layout().FindButton(button)) return ribbon;
    return nullptr;
}

class RibbonAccessible : public QAccessibleWidget {
public:
    explicit RibbonAccessible(TdxRibbon* ribbon) : QAccessibleWidget(ribbon, QAccessible::ToolBar) {}

    TdxRibbon* Ribbon() const { return static_cast<TdxRibbon*>(widget()); }

    int childCount() const override { return int(Ribbon()->Tabs().size() + ShownButtons(Ribbon()).size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<TdxRibbonTab*> tabs = Ribbon()->Tabs();
        if (index >= 0 && index < tabs.size()) return QAccessible::queryAccessibleInterface(tabs[index]);
        const QList<const ButtonBox*> buttons = ShownButtons(Ribbon());
        index -= int(tabs.size());
        if (index >= 0 && index < buttons.size()) return QAccessible::queryAccessibleInterface(buttons[index]->button);
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint pos = Ribbon()->mapFromGlobal(QPoint(x, y));
        if (const TabBox* tab = Ribbon()->Layout().TabAt(pos)) return QAccessible::queryAccessibleInterface(tab->tab);
        if (const ButtonBox* box = Ribbon()->Layout().ButtonAt(pos))
            return QAccessible::queryAccessibleInterface(box->button);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QStringLiteral("Ribbon");
        return QAccessibleWidget::text(t);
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
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? Tab()->Caption() : QString(); }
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
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

class ButtonAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ButtonAccessible(TdxBarLargeButton* button) : QAccessibleObject(button) {}

    TdxBarLargeButton* Button() const { return static_cast<TdxBarLargeButton*>(object()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QAccessibleInterface* parent() const override {
        TdxRibbon* ribbon = RibbonShowing(Button());
        return ribbon ? QAccessible::queryAccessibleInterface(ribbon) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return Button()->Caption();
        case QAccessible::Description: return Button()->Hint();
        default: return {};
        }
    }
    QRect rect() const override {
        const TdxRibbon* ribbon = RibbonShowing(Button());
        const ButtonBox* box = ribbon ? ribbon->Layout().FindButton(Button()) : nullptr;
        return box ? GlobalRect(ribbon, box->rect) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const TdxBarLargeButton* button = Button();
        const TdxRibbon* ribbon = RibbonShowing(button);
        s.disabled = !button->Enabled();
        s.invisible = !ribbon || !ribbon->isVisible();
        s.checkable = button->ButtonStyle() == TdxBarButtonStyle::bsChecked;
        s.checked = button->Down();
        s.pressed = ribbon && ribbon->PressedButton() == button;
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
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* RibbonFactory(const QString&, QObject* object) {
    if (auto* ribbon = qobject_cast<TdxRibbon*>(object)) return new RibbonAccessible(ribbon);
    if (auto* tab = qobject_cast<TdxRibbonTab*>(object)) return new TabAccessible(tab);
    if (auto* button = qobject_cast<TdxBarLargeButton*>(object)) return new ButtonAccessible(button);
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
