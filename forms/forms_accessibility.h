#pragma once
// What assistive technology sees of forms: a window is a frame named by its
// caption, a picture control an image (named by its accessible name) covering
// the picture it shows; the application and every control list only the
// windows and children shown, so that a hidden page and its picture, or a
// hidden hint window, are not in the tree.

namespace forms {

// Registers the interface factory; Qt keeps one of each however often it is asked.
void installFormsAccessibility();

}  // namespace forms
