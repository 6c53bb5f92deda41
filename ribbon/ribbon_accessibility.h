#pragma once
// What assistive technology sees of a ribbon: the ribbon "Ribbon" (a tool bar,
// collapsed while minimised), with one child per tab shown (a page tab,
// selected when active), the minimised ribbon's drop-down while it is open,
// then one container per group shown, named by its caption, holding its
// buttons: push buttons, and the checked ones radio buttons (of a group) or
// check boxes that report their Down state. A collapsed group holds the one
// menu button that opens its drop-down; the drop-down, while open, is that
// button's child and holds the group's buttons. All of it is read from the
// layout's one list of shown items; every key tip path is a binding. As the
// keyboard frame or the key tips move, the tab, button or drop-down the
// keyboard is on gets the accessibility focus (the tab, while Alt shows the
// badges, says the key tips), and the window gets it back when the mode ends.
// The hint window is a tool tip with its text; the ribbon status bar is a
// status bar.
//
// Every notification waits for a screen reader (forms::accessibilityActive).

class QWidget;

namespace ribbon {

class TdxBarLargeButton;
class TdxRibbon;

// Registers the interface factory, from registerRibbonClasses as the forms layer
// does; Qt keeps one however often asked.
void installRibbonAccessibility();

// Follows `ribbon`'s keyboard; called once its key tips exist.
void followKeyboardFocus(TdxRibbon* ribbon);

// Tells assistive technology that a button's checked or pressed state changed.
void notifyButtonStateChanged(TdxBarLargeButton* button);

// Tells it, and says, that the shown ribbon was minimised or restored.
void notifyMinimizedChanged(TdxRibbon* ribbon);

// After a layout pass of the ribbon or a drop-down: tells which groups and buttons came and went.
void notifyChildrenChanged(QWidget* surface);

}  // namespace ribbon
