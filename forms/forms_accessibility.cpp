#include "forms/forms_accessibility.h"

#include "forms/application.h"
#include "forms/bridge_workarounds.h"
#include "forms/form.h"
#include "forms/pictures/picture_control.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QWindow>

namespace forms {

namespace {

QList<QWidget*> shownChildren(const QWidget* widget) {
    QList<QWidget*> shown;
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->isHidden()) shown << child;
    return shown;
}

class ControlAccessible : public WidgetAccessible {
public:
    ControlAccessible(QWidget* widget, QAccessible::Role role) : WidgetAccessible(widget, role) {}

    int childCount() const override { return int(shownChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = shownChildren(widget());
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
        return int(shownChildren(widget()).indexOf(static_cast<QWidget*>(child->object())));
    }

protected:
    QRect logicalRect() const { return QAccessibleWidget::rect(); }
};

class PictureAccessible : public ControlAccessible, public QAccessibleImageInterface {
public:
    explicit PictureAccessible(TImage* image) : ControlAccessible(image, QAccessible::Graphic) {}

    TImage* image() const { return static_cast<TImage*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
        return ControlAccessible::interface_cast(type);
    }

    // The picture is drawn from the control's top-left corner at its natural size in logical
    // pixels and cut by the control: that is what lies on screen.
    QRect rect() const override { return screenPixels(QRect(imagePosition(), imageSize()) & logicalRect()); }

    // A picture has no caption: its form names it, else it goes by its accessible name.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            if (const auto* form = qobject_cast<const TForm*>(widget()->window()))
                if (QString name = form->accessibleNameOf(widget()); !name.isEmpty()) return name;
        return ControlAccessible::text(t);
    }

    // F6 brings the keyboard here, to the view.
    QAccessible::State state() const override {
        QAccessible::State s = ControlAccessible::state();
        s.focusable = true;
        return s;
    }

    QString imageDescription() const override { return text(QAccessible::Description); }
    QSize imageSize() const override {
        const TGraphic* picture = image()->Picture();
        return picture && !picture->empty() ? QSize(picture->Width(), picture->Height()) : QSize();
    }
    QPoint imagePosition() const override { return widget()->mapToGlobal(QPoint(0, 0)); }
};

// The application lists its shown windows only: a hint or key-tip window once shown stays a
// top-level window, hidden, while the program runs. Pop-ups stay out, as Qt has it.
class ApplicationAccessible : public QAccessibleApplication {
public:
    static QObjectList shownWindows() {
        QObjectList shown;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (!window->isVisible() || window->type() == Qt::Popup || window->type() == Qt::Desktop) continue;
            if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object()) shown << root->object();
        }
        return shown;
    }

    int childCount() const override { return int(shownWindows().size()); }
    QAccessibleInterface* child(int index) const override {
        const QObjectList shown = shownWindows();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(shownWindows().indexOf(child->object())) : -1;
    }
};

class ActivationWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { active_ = active; }
    bool active_ = false;
};

ActivationWatch& activation() {
    // Never destroyed: Qt may still tell it something while the program ends.
    static auto* watch = new ActivationWatch;
    return *watch;
}

// The first shown control below `node` (depth first) that has a name.
QString firstName(QAccessibleInterface* node) {
    for (int i = 0; node && i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child) continue;
        if (QString name = child->text(QAccessible::Name); !name.isEmpty()) return name;
        if (QString name = firstName(child); !name.isEmpty()) return name;
    }
    return {};
}

QAccessibleInterface* formsFactory(const QString& className, QObject* object) {
    // Matched by exact class so that a layer above answers for its own controls first.
    if (className == QLatin1String(TApplication::staticMetaObject.className())) return new ApplicationAccessible;
    if (className == QLatin1String(TImage::staticMetaObject.className()))
        return new PictureAccessible(static_cast<TImage*>(object));
    if (className == QLatin1String(TForm::staticMetaObject.className()))
        return new ControlAccessible(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String(TControl::staticMetaObject.className()))
        return new ControlAccessible(static_cast<QWidget*>(object), QAccessible::Client);
    return nullptr;
}

}  // namespace

void installFormsAccessibility() {
    QAccessible::installFactory(&formsFactory);
    QAccessible::installActivationObserver(&activation());
}

bool accessibilityActive() { return activation().active_; }

void announce(QWidget* where, const QString& text) {
    if (!where || text.isEmpty() || !accessibilityActive()) return;
    sendAnnouncement(where->window(), text);
}

void announceShown(QWidget* control, const QStringList& alsoShown, const QStringList& more) {
    // A change the user did not make (the window being set up before it shows) is not said.
    if (!control || !control->isVisible() || !control->window()->isActiveWindow() || !accessibilityActive()) return;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    QString name = firstName(node);
    if (name.isEmpty() && node) name = node->text(QAccessible::Name);
    if (!alsoShown.isEmpty())
        name += QStringLiteral(". ") + alsoShown.join(QStringLiteral(", ")) + QStringLiteral(" shown");
    for (const QString& sentence : more) name += QStringLiteral(". ") + sentence;
    announce(control, name);
}

}  // namespace forms
