#pragma once
// The component model shared by every class a layout can create.
//
// A component is a QObject (a widget for visual ones) that also derives from
// TComponent. Ownership is Qt's object tree: every component of a form is a
// descendant of the form and is destroyed with it. The component's Name is its
// objectName. While a layout is read each component is marked loading, so that
// setters can store a value without its usual effects (no radio release, no
// re-layout); loaded() runs once the whole layout has been read and resolved.

#include <QObject>
#include <QString>

namespace forms {

class TComponent {
public:
    virtual ~TComponent() = default;

    bool isLoading() const { return loading_; }
    void beginLoading() { loading_ = true; }

    // Runs after every reference of the layout is resolved, in creation order.
    virtual void loaded() { loading_ = false; }

private:
    bool loading_ = false;
};

// The TComponent side of a QObject created by a layout, or nullptr.
inline TComponent* asComponent(QObject* object) { return dynamic_cast<TComponent*>(object); }

// A non-visual component: a plain QObject child of its owner.
class TNonVisualComponent : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TNonVisualComponent(QObject* owner) : QObject(owner) {}
};

}  // namespace forms
