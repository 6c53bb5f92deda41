#include "ribbon_painter.h"

#include "forms/image_list.h"
#include "large_button.h"
#include "ribbon_tab.h"

#include <QPainter>

namespace ribbon {

ButtonLook LookOf(const TdxBarLargeButton& button, const RibbonPaintState& state) {
    if (!button.Enabled()) return ButtonLook::Normal;
    const bool hot = state.hotButton == &button;
    // Held down but dragged off: the button shows as released until the pointer comes back.
    const bool pressed = hot && state.pressedButton == &button;
    if (pressed) return ButtonLook::Pressed;
    if (button.Down()) return hot ? ButtonLook::DownHot : ButtonLook::Down;
    return hot && !state.pressedButton ? ButtonLook::Hot : ButtonLook::Normal;
}

void PaintRibbon(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
                 const RibbonPaintState& state, const QRect& clip) {
    if (!layout.tabRow.isEmpty()) scheme.DrawTabRow(painter, layout.tabRow);
    if (!layout.groupArea.isEmpty()) {
        scheme.DrawGroupArea(painter, layout.groupArea);
        for (const GroupBox& group : layout.groups)
            if (group.rect.intersects(clip)) PaintGroup(painter, group, scheme, state, clip);
    }
    // After the area: the selected tab covers the area's top line beneath it.
    PaintTabs(painter, layout, scheme, state);
}

void PaintTabs(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
               const RibbonPaintState& state) {
    for (const TabBox& box : layout.tabs) {
        const TabLook look = box.tab == state.activeTab ? TabLook::Selected
                             : box.tab == state.hotTab  ? TabLook::Hot
                                                        : TabLook::Normal;
        scheme.DrawTab(painter, box.rect, box.tab->Caption(), look);
    }
}

void PaintGroup(QPainter& painter, const GroupBox& group, const ColorScheme& scheme, const RibbonPaintState& state,
                const QRect& clip) {
    scheme.DrawGroup(painter, group.rect, group.caption, group.captionText);
    for (const QRect& separator : group.separators) scheme.DrawSeparator(painter, separator);
    for (const ButtonBox& box : group.buttons)
        if (box.rect.intersects(clip)) PaintButton(painter, box, scheme, state);
}

void PaintButton(QPainter& painter, const ButtonBox& box, const ColorScheme& scheme, const RibbonPaintState& state) {
    const TdxBarLargeButton& button = *box.button;
    scheme.DrawButtonFace(painter, box.rect, LookOf(button, state));
    if (!box.picture.isEmpty() && state.largeImages) {
        painter.save();
        if (!button.Enabled()) painter.setOpacity(0.4);
        state.largeImages->Draw(painter, box.picture.topLeft(), button.LargeImageIndex());
        painter.restore();
    }
    scheme.DrawButtonCaption(painter, box.caption, box.lines, button.Enabled());
}

}  // namespace ribbon
