#pragma once
// What assistive technology sees of a ribbon: the ribbon, with one child per
// tab (a page tab, selected when active) and one per button shown (a push
// button; the checked ones are checkable and report their Down state).

namespace ribbon {

class TdxBarLargeButton;

// Registers the interface factory; safe to call more than once.
void InstallRibbonAccessibility();

// Tells assistive technology that a button's checked or pressed state changed.
void NotifyButtonStateChanged(TdxBarLargeButton* button);

}  // namespace ribbon
