#pragma once
// Where what assistive technology is told works around the accessibility
// bridge of Qt 6.4 and the clients Debian 12 ships with it (libatspi 2.46,
// through which Orca 43 reads): every such workaround is here, each naming
// the function and version it works around, so that a newer Qt or client
// drops it in one place. Both layers' interfaces send through these.
//
// Known and avoided rather than worked around: Qt 6.4's
// AtSpiAdaptor::childrenChanged (for QAccessible::ObjectReorder) puts a bare
// path where clients expect an object reference, and they drop the signal;
// so a change of children is told child by child (sendChildAdded).

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QString>

#include <functional>

class QAccessibleInterface;
class QObject;
class QWidget;

namespace forms {

// Says `text` in `window` without moving the focus.
void sendAnnouncement(QWidget* window, const QString& text);

// Tells clients that `child` is `parent`'s child at `index` now.
void sendChildAdded(QAccessibleInterface* parent, QAccessibleInterface* child, int index);

// Tells clients that `child` has gone from the parent it names now (its home, see homeParent).
void sendChildRemoved(QAccessibleInterface* child);

// The child count a node reports: `count`, but while sendChildAdded tells of a child of this node,
// that child's index.
int childCountAsSent(const QAccessibleInterface* node, int count);

// The parent a node reports: where it is shown, or where it belongs when not shown (its `home`),
// never none.
QAccessibleInterface* homeParent(QAccessibleInterface* shownIn, QAccessibleInterface* home);

// The rectangle a node reports: where it is shown, or a point of `home` (global) when not shown,
// never an empty one; in the screen's pixels (see screenPixels).
QRect componentRect(const QRect& shown, const QRect& home);

// A global rectangle in logical pixels as the screen it lies on has it in its own pixels: what
// every node reports.
QRect screenPixels(const QRect& logical);

// Qt's interface of a widget, its rectangle in the screen's pixels.
class WidgetAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    QRect rect() const override { return screenPixels(QAccessibleWidget::rect()); }
};

// The interface of `owner` (which has no object of its own) while it is `expanded` or not: one
// made by `make` for each, kept until `owner` is destroyed.
QAccessibleInterface* expandedStandIn(QObject* owner, bool expanded,
                                      const std::function<QAccessibleInterface*()>& make);

// The role of a menu item that is checked or not.
QAccessible::Role checkMenuItemRole();

}  // namespace forms
