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

#include <QFont>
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

// Sizes the scheme measures for a font; see ColorScheme::Measure.
struct RibbonMetrics {
    int textHeight = 13;
    int tabRowHeight = 23;
    int tabTop = 3;
    int tabsLeft = 8;
    int tabPaddingX = 12;
    int tabSpacing = 2;
    int areaPaddingTop = 3;
    int areaPaddingBottom = 5;
    int areaPaddingX = 4;
    int groupSpacing = 3;
    int groupFrame = 1;
    int groupPaddingX = 3;
    int groupCaptionPaddingX = 8;
    int rowHeight = 22;
    int captionStripHeight = 17;
    int buttonInsetY = 1;
    int buttonPaddingX = 5;
    int buttonSpacing = 1;
    int pictureTop = 2;
    int captionGap = 2;
    int separatorWidth = 7;
    QSize picture{32, 32};
    QSize missingPicture{20, 20};

    int GroupHeight() const { return 2 * groupFrame + 3 * rowHeight + captionStripHeight; }
    int RibbonHeight(bool tabHeaders = true, bool tabGroups = true) const;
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
    QRect rect;     // outer frame
    QRect content;  // the three rows
    QRect caption;  // the caption strip
    QString captionText;
    QList<ButtonBox> buttons;
    QList<QRect> separators;
};

struct TabBox {
    TdxRibbonTab* tab = nullptr;
    QRect rect;
};

struct RibbonLayout {
    int height = 0;
    QRect tabRow;
    QList<TabBox> tabs;
    QRect groupArea;
    QList<GroupBox> groups;

    const TabBox* TabAt(QPoint point) const;
    const ButtonBox* ButtonAt(QPoint point) const;
    const ButtonBox* FindButton(const TdxBarLargeButton* button) const;
    const GroupBox* FindGroup(const TdxBar* bar) const;
    const TabBox* FindTab(const TdxRibbonTab* tab) const;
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
};

RibbonLayout ComputeRibbonLayout(const RibbonLayoutInput& input);

// A large button's caption: split at the space that gives the narrowest two lines, one line without a space.
QStringList SplitLargeCaption(const QString& caption, const QFontMetrics& metrics);

// Whether `button` has a picture in `manager`'s large images.
bool HasLargePicture(const TdxBarManager* manager, const TdxBarLargeButton* button);

}  // namespace ribbon
