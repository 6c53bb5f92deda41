/*
 * Registers a Qt accessibility factory that presents a TdxRibbonStatusBar as a plain widget with
 * the StatusBar role.
 */
#include "status_bar_accessibility.h"

#include "ribbon.h"
#include "status_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ribbon {

namespace {

QAccessibleInterface* statusBarFactory(const QString& className, QObject* object) {
    // Any other class name gets null, which leaves that class to other factories.
    if (className != QLatin1String(TdxRibbonStatusBar::staticMetaObject.className())) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
}

}  // namespace

void installStatusBarAccessibility() { QAccessible::installFactory(&statusBarFactory); }

}  // namespace ribbon
