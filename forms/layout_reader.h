#pragma once
// Turns a declared layout into live components inside an existing root (the form).
//
// Objects are created by class name in nesting order, each marked loading, and
// their properties set in stored order. References by name (components, event
// handlers) are deferred until every object exists, then resolved in the order
// they were read; then every component's loaded() runs, root first, then in
// creation order. Any fault stops the read with a LayoutError naming line and
// column, and every object created so far is deleted again.

#include "forms/class_registry.h"
#include "forms/layout_context.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace forms {

// The event handlers a root publishes, by name (matched without regard to case).
class PublishedMethods {
public:
    void add(const QString& name, NotifyEvent handler) { methods_.insert(name.toLower(), std::move(handler)); }
    const NotifyEvent* find(const QString& name) const;

private:
    QHash<QString, NotifyEvent> methods_;
};

struct LayoutInput {
    QString text;
    const ClassRegistry* registry = nullptr;
    QString rootClass;  // the class the root object of the text must declare
    const PublishedMethods* methods = nullptr;
};

// Returns the components created, in creation order (the root not included).
QList<QObject*> readLayout(QObject* root, const LayoutInput& input);

// Registers the classes of this layer: TControl (an abstract base of visual
// components) and, through the picture classes, TImage and TCustomImageList.
void registerFormsClasses(ClassRegistry& registry);

}  // namespace forms
