#include "forms/bridge_workarounds.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace forms {

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// A live change: a notification shown once, with the text as its name. Each is new, so that no
// screen reader reads a name it cached from the last; the last few stay for it to read.
class AnnouncementAccessible : public QAccessibleInterface {
public:
    AnnouncementAccessible(QWidget* window, const QString& text) : window_(window), text_(text) {}

    bool isValid() const override { return window_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return window_ ? QAccessible::queryAccessibleInterface(window_) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> window_;
    QString text_;
};
#endif

// The node whose new child sendChildAdded is telling of, and that child's index.
const QAccessibleInterface* adding = nullptr;
int addingAt = -1;

}  // namespace

void sendAnnouncement(QWidget* window, const QString& text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(window, text);
    QAccessible::updateAccessibility(&event);
#else
    // Qt before 6.8 has no announcement: a notification that shows is what Orca 43 reads out.
    static QList<QAccessible::Id> recent;
    constexpr qsizetype kKept = 8;
    if (recent.size() == kKept) QAccessible::deleteAccessibleInterface(recent.takeFirst());
    recent << QAccessible::registerAccessibleInterface(new AnnouncementAccessible(window, text));
    QAccessibleEvent shown(QAccessible::accessibleInterface(recent.last()), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

void sendChildAdded(QAccessibleInterface* parent, QAccessibleInterface* child, int index) {
    // Qt 6.4's AtSpiAdaptor::notifyAboutCreation sends the parent's childCount() as the new child's
    // index, one past the last child; later Qt sends indexOfChild(). While the signal goes out the
    // parent counts the children before this one (childCountAsSent), which both read right.
    adding = parent;
    addingAt = index;
    QAccessibleEvent event(child, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&event);
    adding = nullptr;
    addingAt = -1;
}

void sendChildRemoved(QAccessibleInterface* child) {
    // Qt 6.4's AtSpiAdaptor::notifyAboutDestruction sends "children changed: remove" from the
    // node's parent(), which is its home by now (homeParent), and any live node can be told of.
    QAccessibleEvent event(child, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&event);
}

int childCountAsSent(const QAccessibleInterface* node, int count) { return node == adding ? addingAt : count; }

QAccessibleInterface* homeParent(QAccessibleInterface* shownIn, QAccessibleInterface* home) {
    // libatspi 2.46 keeps the first parent a client asked for and only an "accessible-parent"
    // property change, which Qt 6.4's bridge never sends, replaces it; a node that once said
    // "no parent" reports index -1 for good, and Orca 43 takes it for a dead one and never speaks it.
    return shownIn ? shownIn : home;
}

QRect componentRect(const QRect& shown, const QRect& home) {
    // Qt 6.4's AtSpiAdaptor::accessibleInterfaces offers the Component interface only to a node
    // with a rectangle, and libatspi 2.46 keeps the first list of interfaces it was given.
    if (!shown.isEmpty()) return screenPixels(shown);
    return screenPixels(QRect(home.topLeft(), QSize(1, 1)));
}

QRect screenPixels(const QRect& logical) {
#if QT_VERSION < QT_VERSION_CHECK(7, 0, 0)
    // Qt 6.4's AtSpiAdaptor::getExtents (and GetSize) sends rect() as it is, in logical pixels,
    // and the qtbase of Qt 6 read since does too; a magnifier at QT_SCALE_FACTOR 2 or Xft.dpi 192
    // would land at half the place. Qt keeps a screen's top-left corner in its own pixels and
    // scales from there; each edge is rounded on its own, so neighbours stay neighbours.
    const QScreen* screen = QGuiApplication::screenAt(logical.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const qreal factor = screen ? screen->devicePixelRatio() : 1.0;
    if (factor == 1.0 || logical.isNull()) return logical;
    const QPoint origin = screen->geometry().topLeft();
    const auto scaled = [&](int v, int from) { return from + int(std::lround((v - from) * factor)); };
    const int left = scaled(logical.left(), origin.x()), top = scaled(logical.top(), origin.y());
    const int right = scaled(logical.left() + logical.width(), origin.x());
    const int bottom = scaled(logical.top() + logical.height(), origin.y());
    return QRect(left, top, std::max(1, right - left), std::max(1, bottom - top));
#else
    return logical;
#endif
}

QAccessibleInterface* expandedStandIn(QObject* owner, bool expanded,
                                      const std::function<QAccessibleInterface*()>& make) {
    // Qt 6.4's AtSpiAdaptor::notify tells of no expanded or collapsed change, and libatspi 2.46
    // keeps the states it read, so Orca 43 would say "collapsed" of a drop-down's button as the
    // drop-down opens. Expanded it is another node, whose states a client reads afresh.
    static QHash<std::pair<const QObject*, bool>, QAccessible::Id> ids;
    const std::pair<const QObject*, bool> key{owner, expanded};
    if (const auto it = ids.constFind(key); it != ids.cend()) return QAccessible::accessibleInterface(*it);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(make());
    if (!ids.contains({owner, !expanded}))
        QObject::connect(owner, &QObject::destroyed, [owner] {
            for (const bool state : {false, true})
                if (const auto it = ids.constFind({owner, state}); it != ids.cend()) {
                    QAccessible::deleteAccessibleInterface(*it);
                    ids.erase(it);
                }
        });
    ids.insert(key, id);
    return QAccessible::accessibleInterface(id);
}

QAccessible::Role checkMenuItemRole() {
    // Qt 6.4's bridge (QSpiAccessibleBridge's role table) has no check menu item, and for a menu
    // item Orca 43 says the state only once checked: as a check box it says both ways.
    return QAccessible::CheckBox;
}

}  // namespace forms
