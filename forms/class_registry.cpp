/*
 * Keeps the classes a layout may create, each a ClassInfo found by its lower-cased name, and
 * converts layout values into the types that setters need. ClassInfo records chain to their base,
 * so a property lookup walks from a class up through its bases. The registry owns each record
 * through a unique_ptr, so the addresses it hands out and keeps as bases stay put as more classes
 * are added. Every conversion checks the value's kind or range and throws LayoutError at the
 * value's position on a mismatch.
 */
#include "forms/class_registry.h"

#include <stdexcept>

namespace forms {

namespace {

QString kindName(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::Integer: return QStringLiteral("an integer");
    case Value::Kind::Float: return QStringLiteral("a number");
    case Value::Kind::String: return QStringLiteral("a string");
    case Value::Kind::Identifier: return QStringLiteral("an identifier");
    case Value::Kind::Set: return QStringLiteral("a set");
    case Value::Kind::List: return QStringLiteral("a list");
    case Value::Kind::Collection: return QStringLiteral("a collection");
    case Value::Kind::Binary: return QStringLiteral("binary data");
    }
    // Reached only for a kind outside the enumeration; the message then names nothing.
    return {};
}

[[noreturn]] void expected(const Value& value, const QString& expected) {
    throw LayoutError(value.pos, QStringLiteral("expected %1, found %2").arg(expected, kindName(value.kind)));
}

}  // namespace

const Setter* ClassInfo::findProperty(const QString& path) const {
    const QString key = path.toLower();
    // The class's own table is searched before its base's, so a property registered again in a
    // derived class hides the base's setter.
    for (const ClassInfo* info = this; info; info = info->base) {
        const auto found = info->properties.constFind(key);
        if (found != info->properties.constEnd()) return &found.value();
    }
    return nullptr;
}

ClassInfo& ClassRegistry::add(const QString& name, const QString& baseName, Factory create) {
    const ClassInfo* base = baseName.isEmpty() ? nullptr : find(baseName);
    // Both checks come before anything is inserted, so a registration that throws leaves the
    // registry as it was.
    if (!baseName.isEmpty() && !base)
        throw std::logic_error(
            QStringLiteral("class %1 is registered before its base %2").arg(name, baseName).toStdString());
    if (contains(name)) throw std::logic_error(QStringLiteral("class %1 is registered twice").arg(name).toStdString());
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->base = base;
    info->create = std::move(create);
    ClassInfo& added = *info;
    // The hash holds a raw pointer while storage_ owns the record, and the returned reference
    // stays valid for the ClassBuilder that fills its property table.
    classes_.insert(name.toLower(), info.get());
    storage_.push_back(std::move(info));
    return added;
}

const ClassInfo* ClassRegistry::find(const QString& name) const { return classes_.value(name.toLower(), nullptr); }

qint64 toInteger(const Value& value) {
    if (value.kind != Value::Kind::Integer) expected(value, QStringLiteral("an integer"));
    return value.integer;
}

int toInt(const Value& value) {
    const qint64 v = toInteger(value);
    // Checked in 64 bits before narrowing: 3000000000 throws instead of wrapping.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw LayoutError(value.pos, QStringLiteral("integer %1 is out of range").arg(v));
    return static_cast<int>(v);
}

int toIntIn(const Value& value, const IntRange& range) {
    const qint64 v = toInteger(value);
    // Both bounds are inclusive: for a range of 0 to 100, 100 passes and 101 throws.
    if (v < range.min || v > range.max)
        throw LayoutError(value.pos, QStringLiteral("%1 is out of range for %2 (%3 to %4)")
                                         .arg(v)
                                         .arg(QLatin1String(range.what))
                                         .arg(range.min)
                                         .arg(range.max));
    return static_cast<int>(v);
}

double toFloat(const Value& value) {
    // An integer is accepted where a number is expected: 3 becomes 3.0.
    if (value.kind == Value::Kind::Integer) return static_cast<double>(value.integer);
    if (value.kind != Value::Kind::Float) expected(value, QStringLiteral("a number"));
    return value.real;
}

bool toBool(const Value& value) {
    // Only an identifier counts, in any case: TRUE and false pass, while a string 'True' or the
    // integer 1 throws.
    if (value.kind == Value::Kind::Identifier) {
        if (value.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (value.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    }
    expected(value, QStringLiteral("True or False"));
}

QString toString(const Value& value) {
    if (value.kind != Value::Kind::String) expected(value, QStringLiteral("a string"));
    return value.text;
}

QString toIdentifier(const Value& value) {
    if (value.kind != Value::Kind::Identifier) expected(value, QStringLiteral("an identifier"));
    return value.text;
}

const QList<CollectionItem>& toCollection(const Value& value) {
    if (value.kind != Value::Kind::Collection) expected(value, QStringLiteral("a collection"));
    return value.items;
}

const QByteArray& toBinary(const Value& value) {
    if (value.kind != Value::Kind::Binary) expected(value, QStringLiteral("binary data"));
    return value.bytes;
}

}  // namespace forms
