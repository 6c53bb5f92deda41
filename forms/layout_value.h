#pragma once
// The parsed form of a declared layout: a tree of objects, each with its
// properties in stored order. Values keep their source position so that the
// reader can name the line and column of whatever it rejects.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace forms {

struct SourcePos {
    int line = 0;  // 1-based
    int column = 0;  // 1-based
};

struct PropertyNode;

struct CollectionItem {
    QList<PropertyNode> properties;
    SourcePos pos;
};

struct Value {
    enum class Kind { Integer, Float, String, Identifier, Set, List, Collection, Binary };

    Kind kind = Kind::Integer;
    qint64 integer = 0;
    double real = 0.0;
    QString text;  // String and Identifier
    QStringList set;  // Set: the identifiers between [ ]
    QList<Value> list;  // List: the values between ( )
    QList<CollectionItem> items;  // Collection: the items between < >
    QByteArray bytes;  // Binary
    QString binaryKind;  // Binary from embed('Kind', ...): the kind named first, else empty
    SourcePos pos;
};

struct PropertyNode {
    QString path;  // as written, dots included: "Font.Height"
    Value value;
    SourcePos pos;
};

struct ObjectNode {
    QString name;
    QString className;
    QList<PropertyNode> properties;
    QList<ObjectNode> children;
    SourcePos pos;
};

}  // namespace forms
