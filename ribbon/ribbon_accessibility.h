#pragma once
// What assistive technology sees of a ribbon: the ribbon, with one child per
// tab shown (a page tab, selected when active), then one container per group
// shown, named by its caption, holding its buttons (push buttons; the checked
// ones are checkable and report their Down state). A collapsed group holds the
// one menu button that opens its drop-down; the drop-down, while open, is that
// button's child and holds the group's buttons. All of it is read from the
// layout's one list of shown items. As the keyboard frame or the key tips move,
// the tab, button or drop-down the keyboard is on gets the accessibility focus.

namespace ribbon {

class TdxBarLargeButton;
class TdxRibbon;

// Registers the interface factory (Qt keeps one however often asked) and follows
// `ribbon`'s keyboard; called once its key tips exist.
void installRibbonAccessibility(TdxRibbon* ribbon);

// Tells assistive technology that a button's checked or pressed state changed.
void notifyButtonStateChanged(TdxBarLargeButton* button);

}  // namespace ribbon
