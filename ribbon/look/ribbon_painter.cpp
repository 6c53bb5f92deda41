/*
 * Paints one computed ribbon layout and keeps no state of its own: everything comes from the
 * layout and the paint state passed in. paintRibbon draws the tab row, then the group area with
 * each group full or collapsed, then the scroll arrows, and the tabs last. Buttons and collapsed
 * groups get their look by comparing their own pointer with the hot, pressed, open and framed
 * pointers in the state. paintKeyboard is a separate pass for the keyboard frame and the key tip
 * badges, drawn over everything else.
 */
#include "ribbon/look/ribbon_painter.h"

#include "forms/pictures/image_list.h"
#include "ribbon/model/large_button.h"
#include "ribbon/model/ribbon_tab.h"

#include <QPainter>

#include <algorithm>

namespace ribbon {

// A disabled button is always Normal, whatever the pointer or its Down state says.
ButtonLook lookOf(const TdxBarLargeButton& button, const RibbonPaintState& state) {
    if (!button.Enabled()) return ButtonLook::Normal;
    const bool hot = state.hotButton == &button || state.framed == &button;
    // Held down but dragged off: the button shows as released until the pointer comes back.
    const bool pressed = hot && state.pressedButton == &button;
    if (pressed) return ButtonLook::Pressed;
    if (button.Down()) return hot ? ButtonLook::DownHot : ButtonLook::Down;
    // Hot only while no button is held, so dragging a press across other buttons lights none of
    // them; e.g. pressedButton set to another button and this one under the pointer gives Normal.
    return hot && !state.pressedButton ? ButtonLook::Hot : ButtonLook::Normal;
}

void paintRibbon(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
                 const RibbonPaintState& state, const QRect& clip) {
    if (!layout.tabRow.isEmpty()) scheme.drawTabRow(painter, layout.tabRow);
    if (!layout.groupArea.isEmpty()) {
        scheme.drawGroupArea(painter, layout.groupArea);
        // Saved and restored so the clip to the visible groups does not cut the scroll arrows or
        // the tabs drawn afterwards.
        painter.save();
        painter.setClipRect(layout.groupClip & clip);
        for (const GroupBox& group : layout.groups) {
            // Groups wholly outside the repaint area are skipped; buttons are then filtered the
            // same way in paintGroup.
            if (!group.rect.intersects(clip)) continue;
            if (group.collapsed)
                paintCollapsedGroup(painter, group, scheme, state);
            else
                paintGroup(painter, group, scheme, state, clip);
        }
        painter.restore();
        if (!layout.scrollLeft.isEmpty()) scheme.drawScrollButton(painter, layout.scrollLeft, -1, state.hotScroll < 0);
        if (!layout.scrollRight.isEmpty()) scheme.drawScrollButton(painter, layout.scrollRight, 1, state.hotScroll > 0);
    }
    // After the area: the selected tab covers the area's top line beneath it.
    paintTabs(painter, layout, scheme, state);
}

void paintTabs(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
               const RibbonPaintState& state) {
    for (const TabBox& box : layout.tabs) {
        const TabLook look = box.tab == state.activeTab                           ? TabLook::Selected
                             : box.tab == state.hotTab || box.tab == state.framed ? TabLook::Hot
                                                                                  : TabLook::Normal;
        scheme.drawTab(painter, box.rect, box.tab->Caption(), look);
    }
}

void paintGroup(QPainter& painter, const GroupBox& group, const ColorScheme& scheme, const RibbonPaintState& state,
                const QRect& clip) {
    scheme.drawGroup(painter, group.rect, group.caption, group.captionText);
    for (const QRect& separator : group.separators) scheme.drawSeparator(painter, separator);
    for (const ButtonBox& box : group.buttons)
        if (box.rect.intersects(clip)) paintButton(painter, box, scheme, state);
}

void paintButton(QPainter& painter, const ButtonBox& box, const ColorScheme& scheme, const RibbonPaintState& state) {
    const TdxBarLargeButton& button = *box.button;
    const ButtonLook look = lookOf(button, state);
    scheme.drawButtonFace(painter, box.rect, look);
    if (!box.picture.isEmpty() && state.largeImages) {
        painter.save();
        // The opacity is confined to the picture by the save and restore, so the caption is still
        // drawn at full strength with its own disabled look.
        if (!button.Enabled()) painter.setOpacity(0.4);
        state.largeImages->draw(painter, box.picture.topLeft(), button.LargeImageIndex());
        painter.restore();
    }
    scheme.drawButtonCaption(painter, box.caption, box.lines, button.Enabled(), look);
}

void paintCollapsedGroup(QPainter& painter, const GroupBox& group, const ColorScheme& scheme,
                         const RibbonPaintState& state) {
    // An open drop-down shows as Down even while the pointer is over it or it is framed.
    const ButtonLook look = group.bar == state.openGroup                               ? ButtonLook::Down
                            : group.bar == state.hotGroup || group.bar == state.framed ? ButtonLook::Hot
                                                                                       : ButtonLook::Normal;
    scheme.drawCollapsedGroup(painter, group.rect, group.dropDown, look);
    // Without an image index or an image list, the scheme's glyph fills the picture rectangle
    // instead.
    if (group.pictureIndex >= 0 && state.largeImages)
        state.largeImages->draw(painter, group.picture.topLeft(), group.pictureIndex);
    else
        scheme.drawGroupGlyph(painter, group.picture);
    // Always drawn as enabled, since a collapsed group has no enabled state of its own.
    scheme.drawButtonCaption(painter, group.linesRect, group.lines, true, look);
    scheme.drawDropDownArrow(painter, group.arrow);
}

QList<KeyTipBadge> keyTipBadges(const RibbonLayout& layout, const QHash<const QObject*, QString>& tips,
                                const QString& typed) {
    QList<KeyTipBadge> badges;
    for (const ShownItem& item : layout.items) {
        const QString tip = tips.value(item.object);
        // Items with no tip get an empty string and are dropped; an empty `typed` keeps every tip,
        // while typed "F" keeps "FA" and drops "P".
        if (!item.visible || tip.isEmpty() || !tip.startsWith(typed)) continue;
        badges.append({item.keyTipRect, tip});
    }
    return badges;
}

void paintKeyboard(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
                   const RibbonPaintState& state, const QRect& bounds) {
    // No frame when nothing is framed, the framed object has no item in this layout, or its item
    // is scrolled away.
    if (const ShownItem* framed = layout.findItem(state.framed); framed && framed->visible)
        scheme.drawKeyboardFrame(painter, framed->rect);
    if (!state.keyTips) return;
    for (const KeyTipBadge& badge : keyTipBadges(layout, *state.keyTips, state.typed))
        if (bounds.contains(badge.rect)) scheme.drawKeyTip(painter, badge.rect, badge.tip);
}

}  // namespace ribbon
