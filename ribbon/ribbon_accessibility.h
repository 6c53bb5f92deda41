#pragma once
// What assistive technology sees of a ribbon: the ribbon "Ribbon" (a tool bar,
// collapsed while minimised) holding, as Qt's own tab widget does, a page tab
// list with one page tab per tab shown (selected when active), then the
// minimised ribbon's drop-down and the ribbon's menu while open, then the shown
// tab's panel (none while minimised) with one container per group shown, named
// by its caption, holding its buttons: push buttons, and the checked ones
// radio buttons (of a group) or check boxes that report their Down state, and
// last a text, the caption, where its strip is drawn. A collapsed group holds
// the one menu button that opens its drop-down; the drop-down, while open, is
// that button's child and holds the group's buttons.
// All of it is read from the layout's one list of shown items; every key tip
// path is a binding. As the keyboard frame or the key tips move, the tab,
// button or drop-down the keyboard is on gets the accessibility focus (the tab,
// while Alt shows the badges, says the key tips), a level of badges coming up
// says its key tips, and the window gets the focus back when the mode ends. A
// view switch says the page shown and the buttons that came with it. The hint
// window is a tool tip with its text; the ribbon status bar is a status bar.
//
// It listens: the widgets say what happened through their signals (a layout
// pass, a button pressed, minimised, a page shown, the keyboard moving) and
// know nothing of this; what works around Qt's bridge or a screen reader is in
// forms/bridge_workarounds.h. Every notification waits for a screen reader
// (forms::accessibilityActive), and the widgets are listened to from when it
// comes, so a start without one pays nothing.

namespace ribbon {

// Registers the interface factory, from registerRibbonClasses as the forms layer
// does; Qt keeps one however often asked.
void installRibbonAccessibility();

}  // namespace ribbon
