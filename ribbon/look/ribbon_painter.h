#pragma once
// Paints a laid-out ribbon with a colour scheme. Reads only the layout and the
// state passed in, so the same calls serve the widget and the tests.

#include "ribbon/look/color_scheme.h"
#include "ribbon/look/ribbon_layout.h"

#include <QHash>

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
    const TdxBar* hotGroup = nullptr;  // a collapsed group under the pointer
    const TdxBar* openGroup = nullptr;  // a collapsed group whose drop-down is open
    int hotScroll = 0;  // the scroll arrow under the pointer: -1, 1, or 0
    const QObject* framed = nullptr;  // a tab, button or collapsed group's bar
    // Key tips to show, by tab, button or bar; those not starting with `typed` are left out.
    const QHash<const QObject*, QString>* keyTips = nullptr;
    QString typed;
};

struct KeyTipBadge {
    QRect rect;
    QString tip;
};

// The badges of the layout's visible items that have one of `tips`, those not starting with
// `typed` left out, where the layout pass placed them.
QList<KeyTipBadge> keyTipBadges(const RibbonLayout& layout, const QHash<const QObject*, QString>& tips,
                                const QString& typed);

ButtonLook lookOf(const TdxBarLargeButton& button, const RibbonPaintState& state);

// `clip` limits the work to what needs repainting; the painter's font is the ribbon's.
void paintRibbon(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
                 const RibbonPaintState& state, const QRect& clip);
void paintTabs(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme, const RibbonPaintState& state);
void paintGroup(QPainter& painter, const GroupBox& group, const ColorScheme& scheme, const RibbonPaintState& state,
                const QRect& clip);
void paintButton(QPainter& painter, const ButtonBox& box, const ColorScheme& scheme, const RibbonPaintState& state);
void paintCollapsedGroup(QPainter& painter, const GroupBox& group, const ColorScheme& scheme,
                         const RibbonPaintState& state);
// The keyboard frame and the badges that lie inside `bounds`, over everything else.
void paintKeyboard(QPainter& painter, const RibbonLayout& layout, const ColorScheme& scheme,
                   const RibbonPaintState& state, const QRect& bounds);

}  // namespace ribbon
