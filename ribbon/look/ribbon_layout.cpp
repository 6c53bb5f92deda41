/*
 * Works out where each part of the ribbon goes for one RibbonLayoutInput: tabs, groups, their
 * buttons, collapsed groups, scroll arrows and key-tip badges. It also answers hit tests and
 * lookups on the result. computeRibbonLayout lays the tabs out left to right and lays every shown
 * group out in full. When the groups overflow, it collapses them one at a time in collapseOrder
 * and scrolls if that is not enough. addItems then flattens tabs, buttons and collapsed groups
 * into the items list that itemAt and findItem search. scrolledOffset and offsetShowing read a
 * finished layout and return a scroll offset for the next input.
 */
#include "ribbon/look/ribbon_layout.h"

#include "forms/pictures/image_list.h"
#include "ribbon/model/bar.h"
#include "ribbon/model/bar_manager.h"
#include "ribbon/model/large_button.h"
#include "ribbon/model/ribbon_tab.h"

#include <QFontMetrics>

#include <algorithm>

namespace ribbon {

int RibbonMetrics::ribbonHeight(bool tabHeaders, bool tabGroups) const {
    // A part counts only when it is shown, so with both flags false the height is 0.
    return (tabHeaders ? tabRowHeight : 0) + (tabGroups ? areaPaddingTop + groupHeight() + areaPaddingBottom : 0);
}

namespace {

// Returns a pointer into `boxes`, valid only while that list is neither changed nor destroyed;
// null when nothing matches.
template <class Box, class Pred>
const Box* findIn(const QList<Box>& boxes, Pred pred) {
    const auto found = std::find_if(boxes.begin(), boxes.end(), pred);
    return found == boxes.end() ? nullptr : &*found;
}

// The widest line's advance; an empty list gives 0.
int linesWidth(const QStringList& lines, const QFontMetrics& fm) {
    int width = 0;
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    return width;
}

// Lays out one group's buttons from `left`; returns the group box with its final width.
GroupBox layoutGroup(const RibbonLayoutInput& input, int position, TdxBar* bar, int left, int top) {
    // Positions below are absolute: the group starts at `left`, `top`, and its buttons are placed
    // from the group's own frame and padding.
    const RibbonMetrics& m = input.metrics;
    const QFontMetrics fm(input.font);
    GroupBox group;
    group.position = position;
    group.bar = bar;
    group.captionText = bar->Caption();

    const int contentTop = top + m.groupFrame;
    // The buttons always span three rows, whatever they contain.
    const int contentHeight = 3 * m.rowHeight;
    int x = left + m.groupFrame + m.groupPaddingX;
    const int contentLeft = x;
    bool first = true;
    const QList<TdxBarItemLink>& links = bar->ItemLinks();
    for (int i = 0; i < links.size(); ++i) {
        // Hidden links take no space. `first` counts only shown links, so a beginGroup on the
        // first shown button adds no separator.
        if (!links[i].isShown()) continue;
        TdxBarLargeButton* button = links[i].item;
        // A separator takes the place of the usual spacing: the gap becomes separatorWidth, not
        // buttonSpacing.
        if (!first && links[i].beginGroup) {
            group.separators.append(QRect(x, contentTop, m.separatorWidth, contentHeight));
            x += m.separatorWidth;
        } else if (!first) {
            x += m.buttonSpacing;
        }
        first = false;

        ButtonBox box;
        box.button = button;
        box.link = i;
        box.lines = splitLargeCaption(button->Caption(), fm);
        const bool picture = hasLargePicture(input.barManager, button);
        const QSize pictureSize = picture ? m.picture : m.missingPicture;
        // A button is as wide as its picture (or the missing-picture size) or its widest caption
        // line, whichever is more, plus padding on both sides.
        const int width = std::max(pictureSize.width(), linesWidth(box.lines, fm)) + 2 * m.buttonPaddingX;
        // The button is inset by buttonInsetY at top and bottom of the three-row content.
        box.rect = QRect(x, contentTop + m.buttonInsetY, width, contentHeight - 2 * m.buttonInsetY);
        // Captions stay on one line across the group whether or not a button has a picture.
        const int pictureTop = box.rect.top() + m.pictureTop;
        if (picture)
            box.picture = QRect(QPoint(box.rect.left() + (width - m.picture.width()) / 2, pictureTop), m.picture);
        const int captionTop = pictureTop + m.picture.height() + m.captionGap;
        box.caption = QRect(box.rect.left(), captionTop, width, box.rect.bottom() + 1 - captionTop);
        group.buttons.append(box);
        x += width;
    }
    // A group with no shown buttons still gets the missing-picture width, so it is never zero
    // wide.
    const int contentWidth = std::max(x - contentLeft, m.missingPicture.width());
    // The group takes the wider of its buttons with frame and padding, or its caption with caption
    // padding.
    const int width = std::max(2 * (m.groupFrame + m.groupPaddingX) + contentWidth,
                               fm.horizontalAdvance(group.captionText) + 2 * m.groupCaptionPaddingX);
    group.rect = QRect(left, top, width, m.groupHeight());
    group.content = QRect(left + m.groupFrame, contentTop, width - 2 * m.groupFrame, contentHeight);
    group.caption =
        QRect(left + m.groupFrame, contentTop + contentHeight, width - 2 * m.groupFrame, m.captionStripHeight);
    // A caption wider than the buttons centres them in the group.
    const int slack = group.content.width() - 2 * m.groupPaddingX - (x - contentLeft);
    if (slack > 0) {
        for (ButtonBox& box : group.buttons) {
            box.rect.translate(slack / 2, 0);
            box.picture.translate(slack / 2, 0);
            box.caption.translate(slack / 2, 0);
        }
        for (QRect& separator : group.separators) separator.translate(slack / 2, 0);
    }
    return group;
}

}  // namespace

bool hasLargePicture(const TdxBarManager* manager, const TdxBarLargeButton* button) {
    // No manager or no large image list means no picture; the index must also fall within the
    // list.
    const forms::TCustomImageList* images = manager ? manager->LargeImages() : nullptr;
    const int index = button->LargeImageIndex();
    return images && index >= 0 && index < images->Count();
}

// Each space after the first character is tried as a break, keeping the split whose widest line is
// narrowest. For "Save As Copy", the splits "Save"/"As Copy" and "Save As"/"Copy" are compared.
// The first split always replaces the single line, even when it is wider, so a caption with a
// space always comes back as two lines. A caption with no space stays as one, and an empty one as
// one empty line.
QStringList splitLargeCaption(const QString& caption, const QFontMetrics& metrics) {
    const QString text = caption.trimmed();
    QStringList best{text};
    int bestWidth = metrics.horizontalAdvance(text);
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        const QStringList lines{text.left(at).trimmed(), text.mid(at + 1).trimmed()};
        const int width = linesWidth(lines, metrics);
        if (best.size() == 1 || width < bestWidth) {
            best = lines;
            bestWidth = width;
        }
    }
    return best;
}

namespace {

// The same group as one drop-down button: picture, caption and arrow in the group's frame.
GroupBox collapseGroup(const RibbonLayoutInput& input, const GroupBox& full, int left) {
    const RibbonMetrics& m = input.metrics;
    const QFontMetrics fm(input.font);
    GroupBox group;
    group.position = full.position;
    group.bar = full.bar;
    group.captionText = full.captionText;
    group.collapsed = true;
    // The group's caption is split the same way a button's is.
    group.lines = splitLargeCaption(full.captionText, fm);
    // The picture comes from the first button that showed one; if none did, pictureIndex keeps its
    // default.
    for (const ButtonBox& box : full.buttons)
        if (!box.picture.isEmpty()) {
            group.pictureIndex = box.button->LargeImageIndex();
            break;
        }
    // Two lines put the arrow after the second; one line puts it on a line of its own.
    const int arrowWidth = 2 * m.arrowSize - 1;
    int captionWidth = linesWidth(group.lines, fm);
    // With two lines, the second line and the arrow after it must fit together.
    if (group.lines.size() == 2)
        captionWidth = std::max(fm.horizontalAdvance(group.lines[0]),
                                fm.horizontalAdvance(group.lines[1]) + m.arrowGap + arrowWidth);
    const int inner = std::max({m.picture.width(), captionWidth, arrowWidth}) + 2 * m.buttonPaddingX;
    const int width = inner + 2 * (m.groupFrame + m.groupPaddingX);
    group.rect = QRect(left, full.rect.top(), width, full.rect.height());
    // A null content rect in the full group stays null here.
    group.content = full.content.isNull() ? QRect()
                                          : QRect(left + m.groupFrame, full.content.top(), width - 2 * m.groupFrame,
                                                  full.content.height());
    // The drop-down is inset one pixel less than the frame and padding on each side, so it is
    // `inner` + 2 wide.
    group.dropDown = group.rect.adjusted(m.groupFrame + m.groupPaddingX - 1, m.groupFrame + m.buttonInsetY,
                                         -(m.groupFrame + m.groupPaddingX - 1), -(m.groupFrame + m.buttonInsetY));
    // Picture, one or two lines and the arrow, centred as a block in the button.
    const int block = m.picture.height() + m.captionGap + 2 * fm.height();
    // The picture is never placed higher than pictureTop below the button's top, even when the
    // block does not fit.
    const int top = group.dropDown.top() + std::max(m.pictureTop, (group.dropDown.height() - block) / 2);
    group.picture =
        QRect(QPoint(group.dropDown.left() + (group.dropDown.width() - m.picture.width()) / 2, top), m.picture);
    group.linesRect = QRect(group.dropDown.left(), group.picture.bottom() + 1 + m.captionGap, group.dropDown.width(),
                            2 * fm.height());
    // In both cases the arrow sits vertically centred on the second line's height. With two lines,
    // the second line and the arrow are centred as one run and the arrow follows the text; with
    // one line, the arrow is centred alone.
    QPoint arrowAt;
    if (group.lines.size() == 2) {
        const int second = fm.horizontalAdvance(group.lines[1]);
        const int lineLeft = group.linesRect.left() + (group.linesRect.width() - second - m.arrowGap - arrowWidth) / 2;
        arrowAt = QPoint(lineLeft + second + m.arrowGap,
                         group.linesRect.top() + fm.height() + (fm.height() - m.arrowSize) / 2);
    } else {
        arrowAt = QPoint(group.linesRect.left() + (group.linesRect.width() - arrowWidth) / 2,
                         group.linesRect.top() + fm.height() + (fm.height() - m.arrowSize) / 2);
    }
    group.arrow = QRect(arrowAt, QSize(arrowWidth, m.arrowSize));
    return group;
}

void translate(GroupBox& group, int dx) {
    // Rectangles a box does not use stay null and are skipped.
    for (QRect* r :
         {&group.rect, &group.content, &group.caption, &group.dropDown, &group.picture, &group.linesRect, &group.arrow})
        if (!r->isNull()) r->translate(dx, 0);
    for (ButtonBox& box : group.buttons) {
        box.rect.translate(dx, 0);
        if (!box.picture.isNull()) box.picture.translate(dx, 0);
        box.caption.translate(dx, 0);
    }
    for (QRect& separator : group.separators) separator.translate(dx, 0);
}

// The shown groups of the active tab in full, side by side from `left`.
QList<GroupBox> fullGroups(const RibbonLayoutInput& input, int left, int top) {
    QList<GroupBox> groups;
    // Without an active tab or a bar manager there are no groups.
    if (!input.activeTab || !input.barManager) return groups;
    const TdxRibbonTabGroups* tabGroups = input.activeTab->Groups();
    int x = left;
    for (int i = 0; i < tabGroups->Count(); ++i) {
        TdxBar* bar = tabGroups->item(i)->ToolBar();
        // Groups without a bar, with a hidden bar or with a bar of another manager are skipped.
        // `i` stays the index in the tab's group list, so positions can have gaps;
        // computeGroupDropDownLayout matches on it.
        if (!bar || !bar->Visible() || bar->BarManager() != input.barManager) continue;
        GroupBox group = layoutGroup(input, i, bar, x, top);
        x = group.rect.right() + 1 + input.metrics.groupSpacing;
        groups.append(std::move(group));
    }
    return groups;
}

// The full groups with those at the positions in `collapsed` collapsed, closed up again from `left`.
QList<GroupBox> withCollapsed(const RibbonLayoutInput& input, const QList<GroupBox>& full,
                              const QList<qsizetype>& collapsed, int left) {
    QList<GroupBox> groups;
    int x = left;
    for (qsizetype i = 0; i < full.size(); ++i) {
        // `collapsed` holds indices into `full`, not group positions. collapseGroup already places
        // its box at x, so only full groups are shifted there.
        GroupBox group = collapsed.contains(i) ? collapseGroup(input, full[i], x) : full[i];
        if (!group.collapsed) translate(group, x - group.rect.left());
        x = group.rect.right() + 1 + input.metrics.groupSpacing;
        groups.append(std::move(group));
    }
    return groups;
}

// The order groups collapse in: from the right, passing over those no narrower collapsed.
QList<qsizetype> collapseOrder(const RibbonLayoutInput& input, const QList<GroupBox>& full) {
    QList<qsizetype> order;
    // Right to left; a group whose collapsed form is no narrower never joins the order, so
    // collapsing can run out with the groups still too wide.
    for (qsizetype i = full.size() - 1; i >= 0; --i)
        if (collapseGroup(input, full[i], 0).rect.width() < full[i].rect.width()) order << i;
    return order;
}

QRect keyTipRect(const ShownItem& item, const QString& tip, const RibbonMetrics& m, const QFontMetrics& fm,
                 const QRect& bounds) {
    // A tip is a letter or two: the sum of their advances, as shaping each tip would cost the
    // pass some five times as much as placing every badge does.
    int advance = 0;
    for (const QChar c : tip) advance += fm.horizontalAdvance(c);
    // Badges are at least keyTipMinWidth wide and keyTipHeight high; vertical placement follows
    // below.
    const QSize size(std::max(m.keyTipMinWidth, advance + 2 * m.keyTipPaddingX), m.keyTipHeight);
    QRect rect(QPoint(item.rect.center().x() + 1 - size.width() / 2, 0), size);
    // Moving right first and left second means the left edge wins when the badge is wider than the
    // bounds.
    if (rect.right() > bounds.right()) rect.moveRight(bounds.right());
    if (rect.left() < bounds.left()) rect.moveLeft(bounds.left());
    // Tab badges return before the vertical clamp, so they are never pushed up onto the caption.
    if (item.kind == ShownItem::Kind::Tab) {
        // Under the caption, over the tab's foot: never on the caption, even with nothing below the row.
        rect.moveTop(item.rect.bottom() - m.keyTipTabRise);
        return rect;
    }
    if (item.kind == ShownItem::Kind::Button) {
        // Over the foot of the picture, just above the caption: one height across the row, inside the
        // button, off its caption and the group's however many lines the caption takes.
        rect.moveBottom(item.captionTop - 1);
        if (rect.top() < item.rect.top()) rect.moveTop(item.rect.top());
    } else {
        // A collapsed group's badge rises keyTipItemRise above the drop-down's bottom.
        rect.moveTop(item.rect.bottom() - m.keyTipItemRise);
    }
    // Top is clamped last, so the badge's top wins when it is taller than the bounds.
    if (rect.bottom() > bounds.bottom()) rect.moveBottom(bounds.bottom());
    if (rect.top() < bounds.top()) rect.moveTop(bounds.top());
    return rect;
}

// The items in the order the keyboard and accessibility go through them, each with its badge
// placed on a surface of `bounds`.
void addItems(RibbonLayout& layout, const RibbonLayoutInput& input, const QRect& bounds) {
    const QFontMetrics fm(input.font);
    const auto add = [&](ShownItem::Kind kind, QObject* object, const QRect& rect, int group, bool visible,
                         int captionTop) {
        // Items without a key tip keep an empty keyTipRect.
        ShownItem item{kind, object, rect, group, visible, captionTop, {}};
        if (const QString tip = input.keyTips.value(object); !tip.isEmpty())
            item.keyTipRect = keyTipRect(item, tip, input.metrics, fm, bounds);
        layout.items.append(item);
    };
    // Tabs come first, in group -1 and always visible; this order is the keyboard order and the
    // order in which itemAt finds hits.
    for (const TabBox& box : layout.tabs) add(ShownItem::Kind::Tab, box.tab, box.rect, -1, true, box.rect.bottom());
    for (qsizetype i = 0; i < layout.groups.size(); ++i) {
        const GroupBox& group = layout.groups[i];
        // A collapsed group is one Group item for its drop-down; its buttons are not listed.
        if (group.collapsed) {
            add(ShownItem::Kind::Group, group.bar, group.dropDown, int(i), layout.isVisible(group.dropDown),
                group.dropDown.bottom());
            continue;
        }
        for (const ButtonBox& box : group.buttons)
            add(ShownItem::Kind::Button, box.button, box.rect, int(i), layout.isVisible(box.rect), box.caption.top());
    }
}

}  // namespace

bool ribbonTooSmall(const RibbonLayoutInput& input) {
    const RibbonMetrics& m = input.metrics;
    // Nothing shown is never too small. A negative windowHeight skips the height check.
    return (input.showTabHeaders || input.showTabGroups) &&
           (input.width < m.minWidth || (input.windowHeight >= 0 && input.windowHeight < m.minWindowHeight));
}

RibbonLayout computeRibbonLayout(const RibbonLayoutInput& input) {
    const RibbonMetrics& m = input.metrics;
    const QFontMetrics fm(input.font);
    RibbonLayout layout;
    // Minimised is a state of the tab row: without one there is nothing to minimise to.
    layout.minimized = input.minimized && input.showTabHeaders && input.showTabGroups;
    layout.tooSmall = ribbonTooSmall(input);
    // Too small returns an empty layout: height 0, no tabs, groups or items.
    if (layout.tooSmall) return layout;
    const bool groupArea = input.showTabGroups && !layout.minimized;
    // The group area counts toward the height only when it is shown and not minimised.
    layout.height = m.ribbonHeight(input.showTabHeaders, groupArea);

    int y = 0;
    if (input.showTabHeaders) {
        layout.tabRow = QRect(0, 0, input.width, m.tabRowHeight);
        // Tabs run on at captionwidth + padding each and are not clipped to the ribbon's width.
        int x = m.tabsLeft;
        for (TdxRibbonTab* tab : input.tabs) {
            const int width = fm.horizontalAdvance(tab->Caption()) + 2 * m.tabPaddingX;
            layout.tabs.append({tab, QRect(x, m.tabTop, width, m.tabRowHeight - m.tabTop)});
            x += width + m.tabSpacing;
        }
        y = m.tabRowHeight;
    }
    const QRect bounds(0, 0, input.width, layout.height);
    if (!groupArea) {
        // Without a group area, the items are the tabs alone.
        addItems(layout, input, bounds);
        return layout;
    }

    layout.groupArea = QRect(0, y, input.width, layout.height - y);
    // The clip leaves out the area's leftmost and rightmost pixel columns.
    layout.groupClip = layout.groupArea.adjusted(1, 0, -1, 0);
    const int top = y + m.areaPaddingTop;
    const QList<GroupBox> full = fullGroups(input, m.areaPaddingX, top);
    const auto fits = [&](const QList<GroupBox>& groups) {
        // The groups fit when the last one's right edge plus the right padding lies within the
        // width; no groups always fits.
        return groups.isEmpty() || groups.back().rect.right() + 1 + m.areaPaddingX <= input.width;
    };
    const QList<qsizetype> order = collapseOrder(input, full);
    QList<qsizetype> collapsed;
    QList<GroupBox> groups = full;
    // Each pass adds the next group in the order and re-lays the whole row from the full groups.
    // It stops once they fit or the order runs out.
    while (!fits(groups) && collapsed.size() < order.size()) {
        collapsed << order[collapsed.size()];
        groups = withCollapsed(input, full, collapsed, m.areaPaddingX);
    }
    layout.collapsedCount = int(collapsed.size());
    if (!fits(groups)) {
        // The overflow is the scroll range: if the groups need 950 pixels on an 800-wide ribbon,
        // maxScroll is 150. The input offset is clamped into 0 to 150 and every group is shifted
        // left by it.
        layout.maxScroll = groups.back().rect.right() + 1 + m.areaPaddingX - input.width;
        layout.scrollOffset = std::clamp(input.scrollOffset, 0, layout.maxScroll);
        for (GroupBox& group : groups) translate(group, -layout.scrollOffset);
        const QRect arrow(0, top, m.scrollButtonWidth, m.groupHeight());
        // Each arrow shows only while there is room to scroll that way. Left sits at x = 1 and
        // right ends one pixel from the right edge, both inside groupClip.
        if (layout.scrollOffset > 0) layout.scrollLeft = arrow.translated(1, 0);
        if (layout.scrollOffset < layout.maxScroll)
            layout.scrollRight = arrow.translated(input.width - 1 - m.scrollButtonWidth, 0);
    }
    layout.groups = std::move(groups);
    // Items come last because isVisible reads the scroll arrows set above.
    addItems(layout, input, bounds);
    return layout;
}

RibbonLayout computeGroupDropDownLayout(const RibbonLayoutInput& input, int position) {
    const RibbonMetrics& m = input.metrics;
    RibbonLayout layout;
    // Every group is laid out again, but only the one at `position` is kept, in full, moved to the
    // left padding. The top leaves out the tab row.
    for (GroupBox& group : fullGroups(input, m.areaPaddingX, m.areaPaddingTop))
        if (group.position == position) {
            translate(group, m.areaPaddingX - group.rect.left());
            layout.groups.append(std::move(group));
        }
    if (layout.groups.isEmpty()) return layout;
    // The drop-down is the group plus padding on both sides; with no such group the layout stays
    // empty.
    const int width = layout.groups[0].rect.width() + 2 * m.areaPaddingX;
    layout.height = m.areaPaddingTop + m.groupHeight() + m.areaPaddingBottom;
    layout.groupArea = QRect(0, 0, width, layout.height);
    layout.groupClip = layout.groupArea;
    addItems(layout, input, layout.groupArea);
    return layout;
}

namespace {

// The part of the group area between the arrows, as if both were shown.
QRect scrollView(const RibbonLayout& layout) {
    // The wider arrow's width is used, so the view is the same whether one arrow or both are
    // shown; with no arrow, it is the clip inset by one pixel.
    const int arrow = std::max(layout.scrollLeft.width(), layout.scrollRight.width());
    return layout.groupClip.adjusted(arrow + 1, 0, -(arrow + 1), 0);
}

}  // namespace

int scrolledOffset(const RibbonLayout& layout, int direction) {
    const QRect view = scrollView(layout);
    int offset = layout.scrollOffset;
    // Right: the first group sticking out past the view brings its right edge onto the view's
    // edge. For example, a group ending at 900, a view ending at 780 and offset 50 give 170. When
    // no group sticks out, the result is maxScroll.
    if (direction > 0) {
        for (const GroupBox& group : layout.groups)
            if (group.rect.right() > view.right()) return offset + group.rect.right() - view.right();
        return layout.maxScroll;
    }
    // Left: the nearest group starting before the view brings its left edge onto the view's edge,
    // not below 0. When none does, the result is 0.
    for (auto it = layout.groups.rbegin(); it != layout.groups.rend(); ++it)
        if (it->rect.left() < view.left()) return std::max(0, offset - (view.left() - it->rect.left()));
    return 0;
}

int offsetShowing(const RibbonLayout& layout, const QRect& rect) {
    // Without scrolling the offset is always 0.
    if (layout.maxScroll == 0) return 0;
    const QRect view = scrollView(layout);
    int offset = layout.scrollOffset;
    // The offset shifts by the least amount that brings the rect inside the view, then is clamped
    // to the scroll range.
    if (rect.left() < view.left())
        offset -= view.left() - rect.left();
    else if (rect.right() > view.right())
        offset += rect.right() - view.right();
    return std::clamp(offset, 0, layout.maxScroll);
}

bool ShownItem::enabled() const {
    // Only buttons can be disabled; addItems stores a TdxBarLargeButton as the object of every
    // Button item.
    return kind != Kind::Button || static_cast<const TdxBarLargeButton*>(object)->Enabled();
}

const ShownItem* RibbonLayout::itemAt(QPoint point) const {
    // Points on a scroll arrow hit no item. Tabs are hit anywhere, other items only inside
    // groupClip, and the first match in items order wins.
    if (scrollAt(point) != 0) return nullptr;
    const bool inGroups = groupClip.contains(point);
    return findIn(items, [&](const ShownItem& item) {
        return item.rect.contains(point) && (item.kind == ShownItem::Kind::Tab || inGroups);
    });
}

const ShownItem* RibbonLayout::findItem(const QObject* object) const {
    return findIn(items, [object](const ShownItem& item) { return item.object == object; });
}

const TabBox* RibbonLayout::tabAt(QPoint point) const {
    const ShownItem* item = itemAt(point);
    // Each of these three hit tests goes through itemAt, then looks up the box by the item's
    // object.
    return item && item->kind == ShownItem::Kind::Tab ? findTab(static_cast<TdxRibbonTab*>(item->object)) : nullptr;
}

const ButtonBox* RibbonLayout::buttonAt(QPoint point) const {
    const ShownItem* item = itemAt(point);
    return item && item->kind == ShownItem::Kind::Button ? findButton(static_cast<TdxBarLargeButton*>(item->object))
                                                         : nullptr;
}

const GroupBox* RibbonLayout::collapsedGroupAt(QPoint point) const {
    const ShownItem* item = itemAt(point);
    return item && item->kind == ShownItem::Kind::Group ? findGroup(static_cast<TdxBar*>(item->object)) : nullptr;
}

int RibbonLayout::scrollAt(QPoint point) const {
    // Empty arrow rects contain no point, so hidden arrows never hit.
    if (scrollLeft.contains(point)) return -1;
    if (scrollRight.contains(point)) return 1;
    return 0;
}

bool RibbonLayout::isVisible(const QRect& rect) const {
    QRect view = groupClip;
    if (!scrollLeft.isEmpty()) view.setLeft(scrollLeft.right() + 1);
    if (!scrollRight.isEmpty()) view.setRight(scrollRight.left() - 1);
    // The rect is judged by its centre, so a half-hidden button counts as visible while its centre
    // is between the arrows.
    return view.contains(rect.center());
}

const ButtonBox* RibbonLayout::findButton(const TdxBarLargeButton* button) const {
    // Collapsed groups are built without buttons, so buttons inside them are not found.
    for (const GroupBox& group : groups)
        if (const ButtonBox* box = findIn(group.buttons, [button](const ButtonBox& b) { return b.button == button; }))
            return box;
    return nullptr;
}

const GroupBox* RibbonLayout::findGroup(const TdxBar* bar) const {
    return findIn(groups, [bar](const GroupBox& box) { return box.bar == bar; });
}

const TabBox* RibbonLayout::findTab(const TdxRibbonTab* tab) const {
    return findIn(tabs, [tab](const TabBox& box) { return box.tab == tab; });
}

}  // namespace ribbon
