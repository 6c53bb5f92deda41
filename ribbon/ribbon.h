#pragma once
// The ribbon: a tab row over a group area, drawn entirely by us.
//
// How the pieces meet:
//   TdxBarManager (bar_manager.h) owns the bars (bar.h) and the large buttons
//     (large_button.h) and holds the font and image lists; it tells its bar
//     areas through signals when a bar must be recalculated or repainted.
//   TdxRibbon (this file) is the bar area: its tabs (ribbon_tab.h) are its child
//     objects, and each tab's groups name bars of the manager.
//   computeRibbonLayout (ribbon_layout.h) turns that model into rectangles once
//     per change; painting (ribbon_painter.h), hit-testing, hints (hint_window.h)
//     and accessibility (ribbon_accessibility.h) all read that one layout.
//   ColorScheme (color_scheme.h) measures the layout for a font and draws every
//     part; the status bar (status_bar.h) takes its colours from the linked ribbon.
//   GroupPopup (group_popup.h) is a drop-down: a collapsed group in full, or the
//     minimised ribbon's groups; KeyTipController (key_tips.h) is the keyboard.
//   RibbonSurface (ribbon_surface.h) is how the pointer, hints, key tips and the
//     context menu meet the ribbon and each drop-down alike.
//
// Both the ribbon and the manager have an update bracket. While either is open
// nothing of the ribbon is laid out or painted; closing the ribbon's lays it out
// once, closing the manager's repaints it once, so a switch made inside both
// costs one layout and one repaint, and no intermediate state reaches the screen.
// What was held back is kept as a region and repainted when the last bracket
// closes: a layout pass adds the group area, or the whole ribbon when it changed
// what the tab row shows; the manager's close adds the group area, where its
// bars show; a button's change adds its rectangle. The other half of the rule
// is the manager's revision number, counted on every change (bar_manager.cpp):
// a ribbon already laid out at the current revision skips the manager's closing
// recalculation, so an outer ribbon bracket that closed first is not paid for
// twice.

#include "forms/control.h"
#include "ribbon/look/ribbon_layout.h"
#include "ribbon/model/ribbon_tab.h"

#include <QList>

class QMenu;

#include <memory>

namespace ribbon {

class ColorScheme;
class GroupPopup;
class RibbonSurface;
class HintWindow;
class KeyTipController;
class TdxBarLargeButton;
class TdxBarManager;

class TdxRibbon : public forms::TControl {
    Q_OBJECT
public:
    explicit TdxRibbon(QWidget* parent);
    ~TdxRibbon() override;

    TdxBarManager* BarManager() const;
    void SetBarManager(TdxBarManager* manager);

    QString ColorSchemeName() const;
    // Looked up without regard to case; an unknown name keeps the current scheme.
    void SetColorSchemeName(const QString& name);
    // What draws the ribbon: the named scheme, or while the desktop asks for high contrast (by
    // GNOME's switch or a high-contrast palette) a look made from the application's palette.
    const ColorScheme& scheme() const;

    // The ribbon never takes the keyboard focus, whatever TabStop says.
    bool TabStop() const;
    void SetTabStop(bool tabStop);
    bool ShowTabHeaders() const;
    void SetShowTabHeaders(bool show);
    bool ShowTabGroups() const;
    void SetShowTabGroups(bool show);
    bool SupportNonClientDrawing() const;
    void SetSupportNonClientDrawing(bool support);

    QList<TdxRibbonTab*> Tabs() const;
    int tabCount() const;
    TdxRibbonTab* tab(int index) const;  // throws forms::Exception outside 0..tabCount()-1
    TdxRibbonTab* activeTab() const;
    void setActiveTab(TdxRibbonTab* tab);

    void beginUpdate();
    void endUpdate();
    bool isUpdating() const;

    // The font tabs, groups and buttons are shown in: the bar manager's, else the ribbon's own.
    QFont ribbonFont() const;
    // The geometry of the last layout pass, in the ribbon's coordinates.
    const RibbonLayout& shownLayout() const;
    // How the pointer meets the tab row and the group area.
    RibbonSurface& surface() const;
    // Mouse state as painted: the button under the pointer and the one held down.
    TdxBarLargeButton* hotButton() const;
    TdxBarLargeButton* pressedButton() const;
    // The hint window, shared by the ribbon and its drop-downs, created on the first hint; null before.
    HintWindow* hintWindow() const;
    // How long the pointer rests on a button before its hint shows.
    static constexpr int kHintDelayMs = 500;
    // `text` for the item at `anchor` (global), at `below` (a global y under the surface showing it).
    void ShowHint(const QString& text, const QRect& anchor, int below);
    void hideHint();

    // Minimised: only the tab row, a tab's groups dropping down over the view when it is clicked.
    bool minimized() const;
    void setMinimized(bool minimized);

    // The menu a right-click on the tab row or the group area opens; null before the first.
    QMenu* contextMenu() const;
    // From the keyboard the key tips and drop-downs stay, so that Esc comes back to where it was.
    void showContextMenu(QPoint global, bool fromKeyboard = false);

    KeyTipController* keyTips() const;

    // The open drop-downs, nearest the pointer's reach first (a group's over the minimised ribbon's).
    QList<RibbonSurface*> dropDowns() const;
    // The first of them; null when none is open.
    RibbonSurface* dropDown() const;
    // Opens a collapsed group's drop-down under it; `from` is the surface that shows the group, null for ours.
    RibbonSurface* openGroupDropDown(TdxBar* bar, RibbonSurface* from = nullptr);
    // While minimised: the active tab's groups under the tab row.
    RibbonSurface* openMinimizedDropDown();
    void closeDropDowns();
    // The collapsed group's drop-down opened from `surface` (the ribbon's or a drop-down's); null when none.
    RibbonSurface* dropDownFrom(const RibbonSurface* surface) const;
    // A drop-down's layout: `bar`'s group in full, or for null the minimised ribbon's groups.
    RibbonLayout dropDownLayout(const TdxBar* bar, int scrollOffset = 0) const;
    // Where the active tab's groups are laid out now: this layout or, minimised, the open drop-down's,
    // else the drop-down's as it would open (laid out once per layout pass, on the first question).
    const RibbonLayout& groupsLayout() const;

    // One arrow step of the group area; `rect` scrolled clear of the arrows.
    void scrollGroups(int direction);
    void scrollIntoView(const QRect& rect);

    QSize sizeHint() const override;
    void loaded() override;

signals:
    // After every real layout pass.
    void layoutRecalculated();
    void activeTabChanged(ribbon::TdxRibbonTab* tab);
    // The scheme named, or the look it draws with.
    void colorSchemeChanged();
    void minimizedChanged(bool minimized);
    // A button it may show changed how it looks (down, enabled).
    void buttonChanged(ribbon::TdxBarLargeButton* button);
    // A drop-down has just been shown.
    void dropDownShown(ribbon::RibbonSurface* dropDown);
    // The menu opened, from the pointer or the keyboard (the keyboard's on its first item), and closed.
    void contextMenuShown();
    void contextMenuClosed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct State;
    // The ribbon's own parts report to it through these; nothing else may.
    friend class GroupPopup;
    friend class RibbonSurface;
    friend class TdxRibbonTab;

    // Something a tab shows changed: its caption, its groups.
    void tabChanged(TdxRibbonTab* tab);
    // A tab header pressed on the surface.
    void tabPressed(TdxRibbonTab* tab);
    // A press outside the drop-downs at `pos` (ours), closing the one of `bar` opened `age` ms ago.
    void pressFromDropDown(QPoint pos, Qt::MouseButton button, const TdxBar* bar, qint64 age);
    void dropDownClosed(GroupPopup* popup);

    RibbonLayoutInput layoutInput() const;
    void recalculateLayout();
    void invalidate(const QRect& rect = {});
    void invalidateButton(const TdxBarLargeButton* button);
    void watchWindow();
    void followContrast();
    void barRecalculated();
    void barAreasRepaint();
    void repaintHeldBack();

    std::unique_ptr<State> d_;
};

}  // namespace ribbon
