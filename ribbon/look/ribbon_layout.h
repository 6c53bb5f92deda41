#pragma once
// One layout pass over a ribbon: every rectangle that painting, hit-testing and
// accessibility read, computed from the model and the font alone so that it can
// be checked without painting.
//
//   tab row      | Project | General |
//   group area   +----------------------+ +-----------+
//                | [pic]  [pic] | [pic] | | [pic] ... |   three rows of button content;
//                | Design  MSI  | Find  | |           |   a large button spans all three
//                |-------- View --------| |-- Run ----|   caption strip
//                +----------------------+ +-----------+
//
// Too narrow for the selected tab's groups, the rightmost groups collapse one by
// one into a single drop-down button each, passing over a group that would be no
// narrower collapsed; with no more to collapse and still too wide, the group area
// scrolls between two arrows. In a window too small for any ribbon to be of use
// the whole ribbon, tab row included, gives way to what is under it.
//
// A layout is a value replaced whole by the next pass: a pointer or reference into
// it (a GroupBox, a ButtonBox) is good only until the owner lays out again.

#include <QFont>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>

class QFontMetrics;

namespace ribbon {

class TdxBar;
class TdxBarLargeButton;
class TdxBarManager;
class TdxRibbonTab;

// Sizes of every part of a ribbon; the scheme that draws the parts measures them for a
// font (ColorScheme::measure), and nothing else sets them.
struct RibbonMetrics {
    int textHeight = 0;
    int tabRowHeight = 0;
    int tabTop = 0;
    int tabsLeft = 0;
    int tabPaddingX = 0;
    int tabSpacing = 0;
    int areaPaddingTop = 0;
    int areaPaddingBottom = 0;
    int areaPaddingX = 0;
    int groupSpacing = 0;
    int groupFrame = 0;
    int groupPaddingX = 0;
    int groupCaptionPaddingX = 0;
    int rowHeight = 0;
    int captionStripHeight = 0;
    int buttonInsetY = 0;
    int buttonPaddingX = 0;
    int buttonSpacing = 0;
    int pictureTop = 0;
    int captionGap = 0;
    int separatorWidth = 0;
    QSize picture;
    QSize missingPicture;
    int scrollButtonWidth = 0;
    // The drop-down arrow of a collapsed group, and its distance from a second caption line it follows.
    int arrowSize = 0;
    int arrowGap = 0;
    // A key tip's badge: its text's advance and the padding across, never narrower than
    // `keyTipMinWidth`; and how far it reaches up over the foot of a tab, or of a button
    // with no room under its caption, or of a collapsed group.
    int keyTipHeight = 0;
    int keyTipMinWidth = 0;
    int keyTipPaddingX = 0;
    int keyTipTabRise = 0;
    int keyTipItemRise = 0;
    // Below either, the ribbon is not shown at all.
    int minWidth = 0;
    int minWindowHeight = 0;

    int groupHeight() const { return 2 * groupFrame + 3 * rowHeight + captionStripHeight; }
    int ribbonHeight(bool tabHeaders = true, bool tabGroups = true) const;
};

struct ButtonBox {
    TdxBarLargeButton* button = nullptr;
    int link = 0;  // position in the bar's ItemLinks
    QRect rect;
    QRect picture;  // empty when the button has none
    QRect caption;
    QStringList lines;
};

struct GroupBox {
    int position = 0;  // in the tab's Groups
    TdxBar* bar = nullptr;
    QRect rect;  // outer frame
    QRect content;  // the three rows
    QRect caption;  // the caption strip
    QString captionText;
    QList<ButtonBox> buttons;  // empty while collapsed: they are in the drop-down
    QList<QRect> separators;

    // Collapsed to one button that opens the group's drop-down.
    bool collapsed = false;
    QRect dropDown;  // the button, inside the frame
    QRect picture;  // of the first shown button that has one; empty otherwise
    int pictureIndex = -1;
    QRect linesRect;  // where the caption lines go
    QStringList lines;
    QRect arrow;
};

struct TabBox {
    TdxRibbonTab* tab = nullptr;
    QRect rect;
};

// One thing a surface shows that the pointer and the keyboard can reach: a tab, a
// button, or a collapsed group (its drop-down button). Painting, hit-testing, key
// tips and accessibility all read this one list.
struct ShownItem {
    enum class Kind { Tab, Button, Group };
    Kind kind = Kind::Button;
    QObject* object = nullptr;  // the tab, the button, or the collapsed group's bar
    QRect rect;
    int group = -1;  // position among the layout's groups; -1 for tabs
    bool visible = true;  // false while scrolled away under or past the arrows
    // Where a button's caption starts inside its rectangle, alike for every button of a row; the
    // rectangle's bottom for tabs and collapsed groups.
    int captionTop = 0;
    // Where the item's key tip shows, whenever its level is up; empty for an item without one. A
    // tab's hangs under the tab row, whatever the surface's height; a button's sits just above
    // its caption, at one height for the whole row; a collapsed group's at its foot. Inside the
    // surface across, and a button's or group's inside it down too.
    QRect keyTipRect;

    // A button's own state, read when asked: enabling one lays nothing out again.
    bool enabled() const;
};

struct RibbonLayout {
    int height = 0;
    QRect tabRow;
    QList<TabBox> tabs;
    QRect groupArea;
    QList<GroupBox> groups;

    bool minimized = false;  // tab row only, by choice
    bool tooSmall = false;  // nothing at all, for lack of room
    int collapsedCount = 0;  // how many groups are collapsed
    // Scrolling, once every group is collapsed and they still do not fit.
    int scrollOffset = 0;
    int maxScroll = 0;
    QRect scrollLeft, scrollRight;  // empty when that way cannot scroll
    QRect groupClip;  // where groups can be seen
    // Tabs first, then the group area left to right.
    QList<ShownItem> items;

    // The reachable item at a point: none under a scroll arrow or outside the clip.
    const ShownItem* itemAt(QPoint point) const;
    const ShownItem* findItem(const QObject* object) const;
    const TabBox* tabAt(QPoint point) const;
    // Buttons and collapsed groups under a scroll arrow or outside the clip are not hit.
    const ButtonBox* buttonAt(QPoint point) const;
    const GroupBox* collapsedGroupAt(QPoint point) const;
    // -1 on the left arrow, 1 on the right one, 0 elsewhere.
    int scrollAt(QPoint point) const;
    // Whether a rectangle of the group area can be seen (not scrolled away).
    bool isVisible(const QRect& rect) const;
    const ButtonBox* findButton(const TdxBarLargeButton* button) const;
    const GroupBox* findGroup(const TdxBar* bar) const;
    const TabBox* findTab(const TdxRibbonTab* tab) const;
};

struct RibbonLayoutInput {
    QList<TdxRibbonTab*> tabs;
    const TdxRibbonTab* activeTab = nullptr;
    // Groups show bars of this manager only; without one a tab shows no groups.
    const TdxBarManager* barManager = nullptr;
    QFont font;
    RibbonMetrics metrics;
    int width = 0;
    bool showTabHeaders = true;
    bool showTabGroups = true;
    bool minimized = false;
    int windowHeight = -1;  // of the top-level window; negative when not known (a drop-down)
    int scrollOffset = 0;  // clamped by the layout
    // The key tips the keyboard types, by tab, button and group's bar: each badge is sized for its own.
    QHash<const QObject*, QString> keyTips;
};

RibbonLayout computeRibbonLayout(const RibbonLayoutInput& input);
// Whether the window leaves too little room for any ribbon: the one test the layout pass makes first.
bool ribbonTooSmall(const RibbonLayoutInput& input);

// The drop-down of the active tab's group at `position` (in the tab's Groups): that
// group in full on a group area of its own, at the origin. No groups when it shows none.
RibbonLayout computeGroupDropDownLayout(const RibbonLayoutInput& input, int position);

// The scroll offset one arrow step away: the next group hidden that way comes fully into view.
int scrolledOffset(const RibbonLayout& layout, int direction);
// The scroll offset that brings `rect` (in the layout's coordinates) clear of the arrows.
int offsetShowing(const RibbonLayout& layout, const QRect& rect);

// A large button's caption: split at the space that gives the narrowest two lines, one line without a space.
QStringList splitLargeCaption(const QString& caption, const QFontMetrics& metrics);

// Whether `button` has a picture in `manager`'s large images.
bool hasLargePicture(const TdxBarManager* manager, const TdxBarLargeButton* button);

}  // namespace ribbon
