#pragma once
// What a layout may create: class name -> factory and property table.
//
// Each layer's registration function registers the layer below first, then its
// own classes (ribbon::RegisterRibbonClasses runs forms::RegisterFormsClasses),
// into a registry the reader is given; so a program makes one call and cannot
// get the order wrong. Nothing registers itself from a static initialiser, so
// linking order never matters either.
// Property names and class names are matched without regard to case, as the
// layout format has always done.

#include "layout_context.h"
#include "layout_error.h"
#include "layout_value.h"

#include <QHash>
#include <QString>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace forms {

using Setter = std::function<void(QObject* target, const Value& value, LoadContext& context)>;

// Creates an object of the class inside `parent`, the object that encloses it in
// the layout. Throws LayoutError (at node.pos) when the class cannot live there.
using Factory = std::function<QObject*(QObject* parent, const ObjectNode& node)>;

struct ClassInfo {
    QString name;
    const ClassInfo* base = nullptr;
    Factory create;  // empty for classes only used as the root or as a base
    QHash<QString, Setter> properties;  // keys folded to lower case

    const Setter* FindProperty(const QString& path) const;
};

template <class T>
class ClassBuilder;

class ClassRegistry {
public:
    ClassRegistry() = default;
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    // `baseName` must be registered already (or empty); a base not yet registered, or a class
    // registered twice, throws std::logic_error, which no layout can cause.
    template <class T>
    ClassBuilder<T> Register(const QString& name, const QString& baseName, Factory create = {});

    const ClassInfo* Find(const QString& name) const;
    bool Contains(const QString& name) const { return Find(name) != nullptr; }

private:
    ClassInfo& Add(const QString& name, const QString& baseName, Factory create);

    QHash<QString, ClassInfo*> classes_;
    std::vector<std::unique_ptr<ClassInfo>> storage_;
};

// Value conversions for setters; each throws LayoutError at the value's position.
qint64 ToInteger(const Value& value);
int ToInt(const Value& value);
double ToFloat(const Value& value);
bool ToBool(const Value& value);
QString ToString(const Value& value);
QString ToIdentifier(const Value& value);
const QList<CollectionItem>& ToCollection(const Value& value);
const QByteArray& ToBinary(const Value& value);

// `names` is a range of (identifier, enumerator) pairs.
template <class Names>
auto ToEnum(const Value& value, const Names& names) -> decltype(std::begin(names)->second) {
    const QString id = ToIdentifier(value);
    for (const auto& [text, e] : names)
        if (id.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) return e;
    QStringList known;
    for (const auto& entry : names) known << QLatin1String(entry.first);
    throw LayoutError(value.pos, QStringLiteral("'%1' is not one of %2").arg(id, known.join(QStringLiteral(", "))));
}

// Typed registration of the usual property kinds, so that tables stay one line per property.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    ClassBuilder& Property(const QString& path, std::function<void(T&, const Value&, LoadContext&)> set) {
        info_.properties.insert(path.toLower(), [set](QObject* target, const Value& v, LoadContext& context) {
            set(*Cast(target), v, context);
        });
        return *this;
    }

    template <class Fn>
    ClassBuilder& Integer(const QString& path, Fn set) {
        return Property(path, [set](T& t, const Value& v, LoadContext&) { std::invoke(set, t, ToInt(v)); });
    }
    template <class Fn>
    ClassBuilder& Boolean(const QString& path, Fn set) {
        return Property(path, [set](T& t, const Value& v, LoadContext&) { std::invoke(set, t, ToBool(v)); });
    }
    template <class Fn>
    ClassBuilder& String(const QString& path, Fn set) {
        return Property(path, [set](T& t, const Value& v, LoadContext&) { std::invoke(set, t, ToString(v)); });
    }
    template <class E, class Fn>
    ClassBuilder& Enum(const QString& path, Fn set, std::initializer_list<std::pair<const char*, E>> names) {
        std::vector<std::pair<const char*, E>> table(names);
        return Property(path, [set, table](T& t, const Value& v, LoadContext&) {
            std::invoke(set, t, ToEnum(v, table));
        });
    }
    // A reference to another component by name, resolved once the whole layout is read.
    template <class C, class Fn>
    ClassBuilder& Reference(const QString& path, Fn set) {
        return Property(path, [set](T& t, const Value& v, LoadContext& context) {
            const QString name = ToIdentifier(v);
            const SourcePos pos = v.pos;
            T* target = &t;
            context.Defer([target, set, name, pos, &context] {
                std::invoke(set, *target, context.template FindComponent<C>(name, pos));
            });
        });
    }
    // An event wired to a handler that the root form publishes.
    template <class Fn>
    ClassBuilder& Event(const QString& path, Fn set) {
        return Property(path, [set](T& t, const Value& v, LoadContext& context) {
            std::invoke(set, t, context.Handler(ToIdentifier(v), v.pos));
        });
    }
    // Accepted for fidelity with the stored layout; has no effect in this program.
    ClassBuilder& Ignored(const QString& path) {
        info_.properties.insert(path.toLower(), [](QObject*, const Value&, LoadContext&) {});
        return *this;
    }

private:
    static T* Cast(QObject* target) { return static_cast<T*>(target); }

    ClassInfo& info_;
};

template <class T>
ClassBuilder<T> ClassRegistry::Register(const QString& name, const QString& baseName, Factory create) {
    return ClassBuilder<T>(Add(name, baseName, std::move(create)));
}

}  // namespace forms
