#pragma once
// What a property setter may ask of the layout being read.

#include "forms/layout_error.h"

#include <QObject>
#include <QString>

#include <functional>

namespace forms {

// An event handler: the notify-event shape, one argument, the sender (may be null).
using NotifyEvent = std::function<void(QObject* sender)>;

class LoadContext {
public:
    virtual ~LoadContext() = default;

    // Runs `fixup` once every object of the layout exists, in the order deferred.
    virtual void defer(std::function<void()> fixup) = 0;

    // A component of the layout by name, without regard to case; throws at `pos`
    // when there is none. Only meaningful inside a deferred fixup.
    virtual QObject* findComponent(const QString& name, SourcePos pos) const = 0;

    // The handler of that name that the root form publishes; throws at `pos` when there is none.
    virtual NotifyEvent handler(const QString& name, SourcePos pos) const = 0;

    template <class C>
    C* findComponent(const QString& name, SourcePos pos) const {
        QObject* found = findComponent(name, pos);
        if (C* typed = dynamic_cast<C*>(found)) return typed;
        throw LayoutError(pos, QStringLiteral("'%1' is a %2, not the kind of component expected here")
                                   .arg(name, QString::fromLatin1(found->metaObject()->className())));
    }
};

}  // namespace forms
