#pragma once
// What assistive technology sees of forms: a window is a frame named by its
// caption, a picture control an image (named by its form, see
// TForm::accessibleNameOf) covering the picture it shows; the application and
// every control list only the windows and children shown, so that a hidden
// page and its picture, or a hidden hint window, are not in the tree.
//
// Nothing here asks Qt whether a screen reader listens: asking creates Qt's
// accessibility bridge, which a start without one must not pay for. The bridge
// says so itself when a screen reader switches it on (accessibilityActive).

#include <QString>
#include <QStringList>

class QWidget;

namespace forms {

// Registers the interface factory and the activation observer; Qt keeps one of each however often asked.
void installFormsAccessibility();

// Whether a screen reader listens, as the bridge last said; false until it says so.
bool accessibilityActive();

// Says `text` as a live change in `where`'s window (a notification that shows), leaving the focus
// where it is; nothing when no screen reader listens.
void announce(QWidget* where, const QString& text);

// Announces what `control` shows now: the name of its first shown named control, else its own, and
// the names of what came with it elsewhere in the window (`alsoShown`), then `more`, sentences of where
// else things came.
void announceShown(QWidget* control, const QStringList& alsoShown = {}, const QStringList& more = {});

}  // namespace forms
