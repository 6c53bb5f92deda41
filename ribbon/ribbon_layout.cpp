/*
 * Computes the ribbon's geometry from the model, font and metrics without painting.
 * ComputeRibbonLayout lays tab headers out left to right by caption width, then hands each visible
 * group of the active tab, whose bar belongs to the given manager, to LayoutGroup. LayoutGroup
 * places the shown item links side by side, sizes each from its picture and its caption split by
 * SplitLargeCaption, and centres them when the group caption is wider. The result is a plain
 * value, and its lookups search its lists linearly and return pointers into them.
 */
#include "ribbon_layout.h"

#include "bar.h"
#include "bar_manager.h"
#include "forms/image_list.h"
#include "large_button.h"
#include "ribbon_tab.h"

#include <QFontMetrics>

#include <algorithm>

namespace ribbon {

// With the default metrics the full height is 23 + 3 + 85 + 5 = 116, tabs alone give 23, and
// neither flag gives 0.
int RibbonMetrics::RibbonHeight(bool tabHeaders, bool tabGroups) const {
    return (tabHeaders ? tabRowHeight : 0) + (tabGroups ? areaPaddingTop + GroupHeight() + areaPaddingBottom : 0);
}

namespace {

template <class Box, class Pred>
const Box* FindIn(const QList<Box>& boxes, Pred pred) {
    // The returned pointer addresses an element of `boxes`, so it is only usable while that list
    // stays unchanged; the first match wins.
    const auto found = std::find_if(boxes.begin(), boxes.end(), pred);
    return found == boxes.end() ? nullptr : &*found;
}

int LinesWidth(const QStringList& lines, const QFontMetrics& fm) {
    // An empty list measures 0.
    int width = 0;
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    return width;
}

// Lays out one group's buttons from `left`; returns the group box with its final width.
GroupBox LayoutGroup(const RibbonLayoutInput& input, int position, TdxBar* bar, int left, int top) {
    const RibbonMetrics& m = input.metrics;
    const QFontMetrics fm(input.font);
    GroupBox group;
    group.position = position;
    group.bar = bar;
    group.captionText = bar->Caption();

    // Content sits inside the one-pixel frame; the first button also clears the side padding, so
    // with defaults it starts at left + 4 in a content band 66 high.
    const int contentTop = top + m.groupFrame;
    const int contentHeight = 3 * m.rowHeight;
    int x = left + m.groupFrame + m.groupPaddingX;
    const int contentLeft = x;
    bool first = true;
    const QList<TdxBarItemLink>& links = bar->ItemLinks();
    for (int i = 0; i < links.size(); ++i) {
        // Hidden links are skipped, but `box.link` still records `i`, so it indexes the bar's full
        // ItemLinks and not the shown buttons.
        if (!links[i].IsShown()) continue;
        TdxBarLargeButton* button = links[i].item;
        // A separator or spacing goes only between shown buttons, so beginGroup on the first shown
        // link draws nothing.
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
        box.lines = SplitLargeCaption(button->Caption(), fm);
        const bool picture = HasLargePicture(input.barManager, button);
        const QSize pictureSize = picture ? m.picture : m.missingPicture;
        // For example, a picture 32 wide under a caption whose widest line is 40 gives 40 + 10 =
        // 50; no picture and a 12-pixel caption gives max(20, 12) + 10 = 30.
        const int width = std::max(pictureSize.width(), LinesWidth(box.lines, fm)) + 2 * m.buttonPaddingX;
        // Inset by one pixel top and bottom, a button is 64 high with defaults.
        box.rect = QRect(x, contentTop + m.buttonInsetY, width, contentHeight - 2 * m.buttonInsetY);
        // Captions stay on one line across the group whether or not a button has a picture.
        const int pictureTop = box.rect.top() + m.pictureTop;
        // Without a picture `box.picture` stays an empty rectangle, which the painter tests before
        // drawing an image.
        if (picture)
            box.picture = QRect(QPoint(box.rect.left() + (width - m.picture.width()) / 2, pictureTop), m.picture);
        const int captionTop = pictureTop + m.picture.height() + m.captionGap;
        // The caption runs from 36 pixels below the button's top to its bottom, 28 pixels with
        // defaults.
        box.caption = QRect(box.rect.left(), captionTop, width, box.rect.bottom() + 1 - captionTop);
        group.buttons.append(box);
        x += width;
    }
    // A group with no shown buttons still reserves the missing-picture width, 20 with defaults.
    const int contentWidth = std::max(x - contentLeft, m.missingPicture.width());
    // The wider of frame, padding and buttons, or caption plus padding, wins: buttons 50 wide give
    // 58, but an 80-pixel caption gives 96.
    const int width = std::max(2 * (m.groupFrame + m.groupPaddingX) + contentWidth,
                               fm.horizontalAdvance(group.captionText) + 2 * m.groupCaptionPaddingX);
    group.rect = QRect(left, top, width, m.GroupHeight());
    group.content = QRect(left + m.groupFrame, contentTop, width - 2 * m.groupFrame, contentHeight);
    group.caption = QRect(left + m.groupFrame, contentTop + contentHeight, width - 2 * m.groupFrame,
                          m.captionStripHeight);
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

bool HasLargePicture(const TdxBarManager* manager, const TdxBarLargeButton* button) {
    const forms::TCustomImageList* images = manager ? manager->LargeImages() : nullptr;
    // False without a manager or large image list, or for an index below 0 or at or past the
    // list's count.
    const int index = button->LargeImageIndex();
    return images && index >= 0 && index < images->Count();
}

QStringList SplitLargeCaption(const QString& caption, const QFontMetrics& metrics) {
    // Trimming means a space is never at position 0, so the loop sees only inner spaces; an empty
    // or spaceless caption returns one line.
    const QString text = caption.trimmed();
    QStringList best{text};
    int bestWidth = metrics.horizontalAdvance(text);
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        const QStringList lines{text.left(at).trimmed(), text.mid(at + 1).trimmed()};
        const int width = LinesWidth(lines, metrics);
        // The first split is always taken over the single line, even if wider, so any caption with
        // an inner space becomes two lines; later splits replace it only when strictly narrower.
        // "Find Next Item" compares "Find"/"Next Item" with "Find Next"/"Item", and a tie keeps
        // the first.
        if (best.size() == 1 || width < bestWidth) {
            best = lines;
            bestWidth = width;
        }
    }
    return best;
}

RibbonLayout ComputeRibbonLayout(const RibbonLayoutInput& input) {
    const RibbonMetrics& m = input.metrics;
    const QFontMetrics fm(input.font);
    RibbonLayout layout;
    layout.height = m.RibbonHeight(input.showTabHeaders, input.showTabGroups);

    int y = 0;
    if (input.showTabHeaders) {
        // Tabs start at tabsLeft, are caption width + 24 wide and 20 high below tabTop, 2 apart
        // with defaults; nothing limits them to input.width.
        layout.tabRow = QRect(0, 0, input.width, m.tabRowHeight);
        int x = m.tabsLeft;
        for (TdxRibbonTab* tab : input.tabs) {
            const int width = fm.horizontalAdvance(tab->Caption()) + 2 * m.tabPaddingX;
            layout.tabs.append({tab, QRect(x, m.tabTop, width, m.tabRowHeight - m.tabTop)});
            x += width + m.tabSpacing;
        }
        y = m.tabRowHeight;
    }
    // Without group display the group area stays empty, which the painter reads as nothing to
    // draw.
    if (!input.showTabGroups) return layout;

    layout.groupArea = QRect(0, y, input.width, layout.height - y);
    // An area is still returned, just with no groups.
    if (!input.activeTab || !input.barManager) return layout;
    const TdxRibbonTabGroups* groups = input.activeTab->Groups();
    int x = m.areaPaddingX;
    const int top = y + m.areaPaddingTop;
    for (int i = 0; i < groups->Count(); ++i) {
        TdxBar* bar = groups->Item(i)->ToolBar();
        // Skipped groups still count in `i`, so GroupBox::position indexes the tab's Groups, not
        // the laid-out list; groups are not limited to the width.
        if (!bar || !bar->Visible() || bar->BarManager() != input.barManager) continue;
        GroupBox group = LayoutGroup(input, i, bar, x, top);
        // The next group starts groupSpacing pixels past this one's last column.
        x = group.rect.right() + 1 + m.groupSpacing;
        layout.groups.append(std::move(group));
    }
    return layout;
}

const TabBox* RibbonLayout::TabAt(QPoint point) const {
    return FindIn(tabs, [point](const TabBox& box) { return box.rect.contains(point); });
}

const ButtonBox* RibbonLayout::ButtonAt(QPoint point) const {
    // The first group containing the point decides: a point in its caption strip or a gap yields
    // null without checking other groups.
    for (const GroupBox& group : groups)
        if (group.rect.contains(point))
            return FindIn(group.buttons, [point](const ButtonBox& box) { return box.rect.contains(point); });
    return nullptr;
}

const ButtonBox* RibbonLayout::FindButton(const TdxBarLargeButton* button) const {
    // A button shown in several groups is found in the first only.
    for (const GroupBox& group : groups)
        if (const ButtonBox* box = FindIn(group.buttons, [button](const ButtonBox& b) { return b.button == button; }))
            return box;
    return nullptr;
}

const GroupBox* RibbonLayout::FindGroup(const TdxBar* bar) const {
    return FindIn(groups, [bar](const GroupBox& box) { return box.bar == bar; });
}

const TabBox* RibbonLayout::FindTab(const TdxRibbonTab* tab) const {
    return FindIn(tabs, [tab](const TabBox& box) { return box.tab == tab; });
}

}  // namespace ribbon
