/*
 * Paints a RibbonLayout through a ColorScheme, with RibbonPaintState supplying the hot, pressed,
 * framed and active objects. PaintRibbon draws the tab row, the group area with each group meeting
 * the clip as full or collapsed, the scroll buttons and finally the tabs. LookOf turns a button's
 * own state and the paint state into a ButtonLook. PaintKeyboard is a separate pass over the same
 * layout that frames the keyboard target and places key tips with KeyTipRect.
 */
#include "ribbon_painter.h"

#include "forms/image_list.h"
#include "large_button.h"
#include "ribbon_tab.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace ribbon {

ButtonLook LookOf(const TdxBarLargeButton& button, const RibbonPaintState& state) {
    // A disabled button looks normal whatever the pointer does.
    if (!button.Enabled()) return ButtonLook::Normal;
    const bool hot = state.hotButton == &button || state.framed == &button;
    // Held down but dragged off: the button shows as released until the pointer comes back.
    const bool pressed = hot && state.pressedButton == &button;
    if (pressed) return ButtonLook::Pressed;
    // Pressed outranks Down, so a down button being clicked shows Pressed.
    if (button.Down()) return hot ? ButtonLook::DownHot : ButtonLook::Down;
    // Hover lights a button only while no button is held, so dragging over others while pressing
    // one leaves them plain; the keyboard frame counts as hover.
    return hot && !state.pressedButton ? ButtonLook::Hot : ButtonLook::Normal;
}

void PaintRibbon(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
                 const RibbonPaintState& state, const QRect& clip) {
    if (!layout.tabRow.isEmpty()) scheme.DrawTabRow(painter, layout.tabRow);
    if (!layout.groupArea.isEmpty()) {
        scheme.DrawGroupArea(painter, layout.groupArea);
        painter.save();
        // The save and restore lift this clip again before scroll buttons and tabs are drawn.
        painter.setClipRect(layout.groupClip & clip);
        for (const GroupBox& group : layout.groups) {
            if (!group.rect.intersects(clip)) continue;
            if (group.collapsed)
                PaintCollapsedGroup(painter, group, scheme, state);
            else
                PaintGroup(painter, group, scheme, state, clip);
        }
        painter.restore();
        // The sign of hotScroll picks the lit scroll button: negative for left, positive for
        // right, zero for neither.
        if (!layout.scrollLeft.isEmpty()) scheme.DrawScrollButton(painter, layout.scrollLeft, -1, state.hotScroll < 0);
        if (!layout.scrollRight.isEmpty()) scheme.DrawScrollButton(painter, layout.scrollRight, 1, state.hotScroll > 0);
    }
    // After the area: the selected tab covers the area's top line beneath it.
    PaintTabs(painter, layout, scheme, state);
}

void PaintTabs(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
               const RibbonPaintState& state) {
    for (const TabBox& box : layout.tabs) {
        // Selected outranks Hot, so the active tab never shows hover; the keyboard frame counts as
        // hover.
        const TabLook look = box.tab == state.activeTab                             ? TabLook::Selected
                             : box.tab == state.hotTab || box.tab == state.framed ? TabLook::Hot
                                                                                  : TabLook::Normal;
        scheme.DrawTab(painter, box.rect, box.tab->Caption(), look);
    }
}

void PaintGroup(QPainter& painter, const GroupBox& group, const ColorScheme& scheme, const RibbonPaintState& state,
                const QRect& clip) {
    scheme.DrawGroup(painter, group.rect, group.caption, group.captionText);
    // The frame and separators are always drawn; only buttons outside the clip are skipped.
    for (const QRect& separator : group.separators) scheme.DrawSeparator(painter, separator);
    for (const ButtonBox& box : group.buttons)
        if (box.rect.intersects(clip)) PaintButton(painter, box, scheme, state);
}

void PaintButton(QPainter& painter, const ButtonBox& box, const ColorScheme& scheme, const RibbonPaintState& state) {
    const TdxBarLargeButton& button = *box.button;
    scheme.DrawButtonFace(painter, box.rect, LookOf(button, state));
    // An image is drawn only when the layout gave a picture rectangle and the state carries an
    // image list; save and restore keep the 40% opacity of a disabled button from reaching the
    // caption.
    if (!box.picture.isEmpty() && state.largeImages) {
        painter.save();
        if (!button.Enabled()) painter.setOpacity(0.4);
        state.largeImages->Draw(painter, box.picture.topLeft(), button.LargeImageIndex());
        painter.restore();
    }
    scheme.DrawButtonCaption(painter, box.caption, box.lines, button.Enabled());
}

void PaintCollapsedGroup(QPainter& painter, const GroupBox& group, const ColorScheme& scheme,
                         const RibbonPaintState& state) {
    // An open drop-down outranks hover; the keyboard frame counts as hover.
    const ButtonLook look = group.bar == state.openGroup                                  ? ButtonLook::Down
                            : group.bar == state.hotGroup || group.bar == state.framed ? ButtonLook::Hot
                                                                                       : ButtonLook::Normal;
    scheme.DrawCollapsedGroup(painter, group.rect, group.dropDown, look);
    // Without an image index or image list the scheme's own glyph stands in; the caption is always
    // drawn enabled.
    if (group.pictureIndex >= 0 && state.largeImages)
        state.largeImages->Draw(painter, group.picture.topLeft(), group.pictureIndex);
    else
        scheme.DrawGroupGlyph(painter, group.picture);
    scheme.DrawButtonCaption(painter, group.linesRect, group.lines, true);
    scheme.DrawDropDownArrow(painter, group.arrow);
}

QRect KeyTipRect(const ColorScheme& scheme, const QFontMetrics& font, const QRect& target, const QString& tip, bool tab,
                 const QRect& bounds) {
    // The tip is centred on the target, one pixel right: a target centred at x 50 with a 20-wide
    // tip starts at 41.
    const QSize size = scheme.KeyTipSize(font, tip);
    QRect rect(QPoint(target.center().x() + 1 - size.width() / 2, 0), size);
    // Hung from the foot of the tab or button, clear of its caption.
    rect.moveTop(target.bottom() - (tab ? 3 : 2));
    // Pushed inside the bounds right, left, bottom, top in that order, so for a tip larger than
    // the bounds its left and top edges win.
    if (rect.right() > bounds.right()) rect.moveRight(bounds.right());
    if (rect.left() < bounds.left()) rect.moveLeft(bounds.left());
    if (rect.bottom() > bounds.bottom()) rect.moveBottom(bounds.bottom());
    if (rect.top() < bounds.top()) rect.moveTop(bounds.top());
    return rect;
}

void PaintKeyboard(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
                   const RibbonPaintState& state, const QRect& bounds) {
    struct Target {
        const QObject* object;
        QRect rect;
        bool tab;
    };
    QList<Target> targets;
    // Targets are tabs, then per group either the collapsed drop-down or each button, only where
    // visible, in layout order.
    for (const TabBox& box : layout.tabs) targets.append({box.tab, box.rect, true});
    for (const GroupBox& group : layout.groups) {
        if (group.collapsed) {
            if (layout.IsVisible(group.dropDown)) targets.append({group.bar, group.dropDown, false});
            continue;
        }
        for (const ButtonBox& box : group.buttons)
            if (layout.IsVisible(box.rect)) targets.append({box.button, box.rect, false});
    }
    for (const Target& target : targets)
        if (target.object == state.framed) scheme.DrawKeyboardFrame(painter, target.rect);
    if (!state.keyTips) return;
    const QFontMetrics fm(painter.font());
    for (const Target& target : targets) {
        // A target without a tip gets an empty string and is skipped; tips not starting with what
        // was typed are hidden, so typing narrows the set and an empty prefix shows them all.
        const QString tip = state.keyTips->value(target.object);
        if (tip.isEmpty() || !tip.startsWith(state.typed)) continue;
        scheme.DrawKeyTip(painter, KeyTipRect(scheme, fm, target.rect, tip, target.tab, bounds), tip);
    }
}

}  // namespace ribbon
