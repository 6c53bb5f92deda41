/*
 * Parses the layout text and walks the tree with a private Reader, which is also the LoadContext
 * handed to every property setter. readBody sets each property through the class's Setter in
 * stored order, then recurses into the children through readChild, which creates, names and
 * registers each object. Work that setters queue through defer runs only after the whole tree has
 * been read, followed by loaded() on the root and then on each created object. If any of this
 * throws, the created objects are deleted and the error is rethrown.
 */
#include "forms/layout_reader.h"

#include "forms/component.h"
#include "forms/exception.h"
#include "forms/layout_parser.h"
#include "forms/milestone.h"

#include <QPointer>

#include <vector>

namespace forms {

// add stores names lowercased, so lowering the query makes the lookup ignore case; the pointer
// returned points into the hash and stays valid only while the hash is unchanged.
const NotifyEvent* PublishedMethods::find(const QString& name) const {
    const auto found = methods_.constFind(name.toLower());
    return found == methods_.constEnd() ? nullptr : &found.value();
}

namespace {

class Reader final : public LoadContext {
public:
    Reader(QObject* root, const LayoutInput& input) : root_(root), input_(input) {}

    QList<QObject*> read() {
        // Parsing sits outside the try because a parse fault throws before any object exists, so
        // there is nothing to delete.
        const ObjectNode tree = parseLayout(input_.text);
        try {
            readRoot(tree);
            // Fixups run in the order they were deferred, once every object has its name, so a
            // reference to a component declared further down the text still resolves.
            for (const auto& fixup : fixups_) fixup();
            milestone("layout read");
            runLoaded(root_, tree.pos);
            for (const auto& [object, pos] : created_) runLoaded(object, pos);
        } catch (...) {
            // Only created objects are deleted; the root belongs to the caller and keeps the name
            // and properties already set on it.
            deleteCreated();
            throw;
        }
        QList<QObject*> result;
        for (const auto& entry : created_) result << entry.first;
        return result;
    }

    void defer(std::function<void()> fixup) override { fixups_.push_back(std::move(fixup)); }

    QObject* findComponent(const QString& name, SourcePos pos) const override {
        // value() gives null for a missing key, so an unknown name falls through to the throw.
        if (QObject* found = byName_.value(name.toLower())) return found;
        throw LayoutError(pos, QStringLiteral("no component named '%1'").arg(name));
    }

    NotifyEvent handler(const QString& name, SourcePos pos) const override {
        // A null methods pointer means the root publishes no handlers, so every handler lookup
        // fails.
        if (input_.methods)
            if (const NotifyEvent* handler = input_.methods->find(name)) return *handler;
        throw LayoutError(pos, QStringLiteral("no event handler named '%1' in %2").arg(name, input_.rootClass));
    }

private:
    void readRoot(const ObjectNode& node) {
        // The match ignores case, so 'tform1' in the text is accepted for rootClass 'TForm1'.
        if (node.className.compare(input_.rootClass, Qt::CaseInsensitive) != 0)
            throw LayoutError(
                node.pos,
                QStringLiteral("the layout declares a %1, expected %2").arg(node.className, input_.rootClass));
        const ClassInfo* info = input_.registry->find(input_.rootClass);
        if (!info) throw LayoutError(node.pos, QStringLiteral("unknown class '%1'").arg(node.className));
        root_->setObjectName(node.name);
        // Registering the root's name lets references name the form itself and stops a child from
        // taking the same name.
        byName_.insert(node.name.toLower(), root_);
        if (TComponent* component = asComponent(root_)) component->beginLoading();
        readBody(root_, *info, node);
    }

    void readBody(QObject* object, const ClassInfo& info, const ObjectNode& node) {
        for (const PropertyNode& property : node.properties) {
            const Setter* set = info.findProperty(property.path);
            if (!set)
                throw LayoutError(property.pos,
                                  QStringLiteral("%1 has no property '%2'").arg(info.name, property.path));
            setProperty(*set, object, property);
        }
        // Children are read after all of their parent's properties, depth first in text order.
        for (const ObjectNode& child : node.children) readChild(object, child);
    }

    void setProperty(const Setter& set, QObject* object, const PropertyNode& property) {
        try {
            set(object, property.value, *this);
        } catch (const LayoutError&) {
            throw;
        } catch (const std::exception& e) {
            // A setter's own complaint (a picture it cannot read, say) still needs its place.
            throw LayoutError(property.value.pos, QString::fromStdString(e.what()));
        }
    }

    void readChild(QObject* parent, const ObjectNode& node) {
        const ClassInfo* info = input_.registry->find(node.className);
        // A registered class without a create function cannot be declared as a child.
        if (!info || !info->create)
            throw LayoutError(node.pos, QStringLiteral("unknown class '%1'").arg(node.className));
        // Duplicate names are checked without regard to case and before create, so no object is
        // made for the second one.
        if (byName_.contains(node.name.toLower()))
            throw LayoutError(node.pos, QStringLiteral("a component named '%1' exists already").arg(node.name));
        QObject* object = info->create(parent, node);
        // The object is recorded right after creation, before anything else can throw, so
        // deleteCreated covers it.
        created_.push_back({object, node.pos});
        // A QPointer reads as null once its object has been destroyed, for example together with a
        // deleted parent, and deleting null does nothing.
        guards_.push_back(object);
        object->setObjectName(node.name);
        byName_.insert(node.name.toLower(), object);
        if (TComponent* component = asComponent(object)) component->beginLoading();
        readBody(object, *info, node);
    }

    // Objects that are not TComponent are skipped; a failing loaded() is reported at the object's
    // declaration as, for example, "Image1: message".
    static void runLoaded(QObject* object, SourcePos pos) {
        TComponent* component = asComponent(object);
        if (!component) return;
        try {
            component->loaded();
        } catch (const LayoutError&) {
            throw;
        } catch (const std::exception& e) {
            throw LayoutError(pos,
                              QStringLiteral("%1: %2").arg(object->objectName(), QString::fromStdString(e.what())));
        }
    }

    void deleteCreated() {
        // Children were created after their parents, so the reverse order never deletes twice.
        for (auto it = guards_.rbegin(); it != guards_.rend(); ++it) delete it->data();
    }

    QObject* root_;
    const LayoutInput& input_;
    // Each created object paired with its declaration's position, for errors from loaded().
    std::vector<std::pair<QObject*, SourcePos>> created_;
    std::vector<QPointer<QObject>> guards_;
    // Keys are lowercased names, so lookups and the duplicate check ignore case.
    QHash<QString, QObject*> byName_;
    std::vector<std::function<void()>> fixups_;
};

}  // namespace

QList<QObject*> readLayout(QObject* root, const LayoutInput& input) {
    // Both must be non-null; Q_ASSERT checks this only in debug builds.
    Q_ASSERT(root && input.registry);
    Reader reader(root, input);
    return reader.read();
}

}  // namespace forms
