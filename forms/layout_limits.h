#pragma once
// The ranges that a layout's numbers may take where they place or size something:
// what a window, a font and a position on a screen can really be. The reader rejects
// a value outside its range at the value, so that no window is built from it.

namespace forms {

struct IntRange {
    int min;
    int max;
    const char* what;  // names the range in the error: "a position"
};

// X gives a window 16-bit signed coordinates, and at most 32767 pixels each way.
inline constexpr IntRange kPosition{-32768, 32767, "a position"};
inline constexpr IntRange kSize{0, 32767, "a size"};
// A window of no width or height can never be shown.
inline constexpr IntRange kWindowSize{1, 32767, "a window's size"};
// Text of a pixel at least; beyond 1000 not one ribbon row fits on any screen. A font's
// height takes either sign (character or cell height), never 0.
inline constexpr IntRange kTextHeight{1, 1000, "a text height"};
// From the lowest any screen has declared to ten times the standard 96.
inline constexpr IntRange kPixelsPerInch{72, 960, "pixels per inch"};

}  // namespace forms
