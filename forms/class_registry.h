#pragma once
// What a layout may create: class name -> factory and property table.
//
// Each layer's registration function registers the layer below first, then its
// own classes (ribbon::registerRibbonClasses runs forms::registerFormsClasses),
// into a registry the reader is given; so a program makes one call and cannot
// get the order wrong. Nothing registers itself from a static initialiser, so
// linking order never matters either.
// Property names and class names are matched without regard to case, as the
// layout format has always done.

#include "forms/layout_context.h"
#include "forms/layout_error.h"
#include "forms/layout_limits.h"
#include "forms/layout_value.h"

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

    const Setter* findProperty(const QString& path) const;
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
    ClassBuilder<T> registerClass(const QString& name, const QString& baseName, Factory create = {});

    const ClassInfo* find(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != nullptr; }

private:
    ClassInfo& add(const QString& name, const QString& baseName, Factory create);

    QHash<QString, ClassInfo*> classes_;
    std::vector<std::unique_ptr<ClassInfo>> storage_;
};

// Value conversions for setters; each throws LayoutError at the value's position.
qint64 toInteger(const Value& value);
int toInt(const Value& value);
int toIntIn(const Value& value, const IntRange& range);
double toFloat(const Value& value);
bool toBool(const Value& value);
QString toString(const Value& value);
QString toIdentifier(const Value& value);
const QList<CollectionItem>& toCollection(const Value& value);
const QByteArray& toBinary(const Value& value);

// `names` is a range of (identifier, enumerator) pairs.
template <class Names>
auto toEnum(const Value& value, const Names& names) -> decltype(std::begin(names)->second) {
    const QString id = toIdentifier(value);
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

    ClassBuilder& property(const QString& path, std::function<void(T&, const Value&, LoadContext&)> set) {
        info_.properties.insert(path.toLower(), [set](QObject* target, const Value& v, LoadContext& context) {
            set(*cast(target), v, context);
        });
        return *this;
    }

    template <class Fn>
    ClassBuilder& integer(const QString& path, Fn set) {
        return property(path, [set](T& t, const Value& v, LoadContext&) { std::invoke(set, t, toInt(v)); });
    }
    // A number that places or sizes something: outside `range` it is a layout error.
    template <class Fn>
    ClassBuilder& integer(const QString& path, Fn set, const IntRange& range) {
        return property(path,
                        [set, range](T& t, const Value& v, LoadContext&) { std::invoke(set, t, toIntIn(v, range)); });
    }
    template <class Fn>
    ClassBuilder& boolean(const QString& path, Fn set) {
        return property(path, [set](T& t, const Value& v, LoadContext&) { std::invoke(set, t, toBool(v)); });
    }
    template <class Fn>
    ClassBuilder& string(const QString& path, Fn set) {
        return property(path, [set](T& t, const Value& v, LoadContext&) { std::invoke(set, t, toString(v)); });
    }
    template <class E, class Fn>
    ClassBuilder& enumeration(const QString& path, Fn set, std::initializer_list<std::pair<const char*, E>> names) {
        std::vector<std::pair<const char*, E>> table(names);
        return property(path,
                        [set, table](T& t, const Value& v, LoadContext&) { std::invoke(set, t, toEnum(v, table)); });
    }
    // A reference to another component by name, resolved once the whole layout is read.
    template <class C, class Fn>
    ClassBuilder& reference(const QString& path, Fn set) {
        return property(path, [set](T& t, const Value& v, LoadContext& context) {
            const QString name = toIdentifier(v);
            const SourcePos pos = v.pos;
            T* target = &t;
            context.defer([target, set, name, pos, &context] {
                std::invoke(set, *target, context.template findComponent<C>(name, pos));
            });
        });
    }
    // An event wired to a handler that the root form publishes.
    template <class Fn>
    ClassBuilder& event(const QString& path, Fn set) {
        return property(path, [set](T& t, const Value& v, LoadContext& context) {
            std::invoke(set, t, context.handler(toIdentifier(v), v.pos));
        });
    }
    // Accepted for fidelity with the stored layout; has no effect in this program.
    ClassBuilder& ignored(const QString& path) {
        info_.properties.insert(path.toLower(), [](QObject*, const Value&, LoadContext&) {});
        return *this;
    }

private:
    static T* cast(QObject* target) { return static_cast<T*>(target); }

    ClassInfo& info_;
};

template <class T>
ClassBuilder<T> ClassRegistry::registerClass(const QString& name, const QString& baseName, Factory create) {
    return ClassBuilder<T>(add(name, baseName, std::move(create)));
}

}  // namespace forms
