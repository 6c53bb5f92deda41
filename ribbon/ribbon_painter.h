#pragma once
// Paints a laid-out ribbon with a colour scheme. Reads only the layout and the
// state passed in, so the same calls serve the widget and the tests.

#include "color_scheme.h"
#include "ribbon_layout.h"

class QPainter;

namespace forms {
class TCustomImageList;
}

namespace ribbon {

struct RibbonPaintState {
    const TdxRibbonTab* activeTab = nullptr;
    const TdxRibbonTab* hotTab = nullptr;
    const TdxBarLargeButton* hotButton = nullptr;
    const TdxBarLargeButton* pressedButton = nullptr;  // held down by the mouse
    const forms::TCustomImageList* largeImages = nullptr;
};

ButtonLook LookOf(const TdxBarLargeButton& button, const RibbonPaintState& state);

// `clip` limits the work to what needs repainting; the painter's font is the ribbon's.
void PaintRibbon(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
                 const RibbonPaintState& state, const QRect& clip);
void PaintTabs(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
               const RibbonPaintState& state);
void PaintGroup(QPainter& painter, const GroupBox& group, const ColorScheme& scheme, const RibbonPaintState& state,
                const QRect& clip);
void PaintButton(QPainter& painter, const ButtonBox& box, const ColorScheme& scheme, const RibbonPaintState& state);

}  // namespace ribbon
