#pragma once
// What assistive technology sees of the ribbon status bar: a status bar.

namespace ribbon {

// Registers the interface factory; Qt keeps one of each however often it is asked.
void installStatusBarAccessibility();

}  // namespace ribbon
