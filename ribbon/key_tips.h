#pragma once
// Key tips: the keyboard's way into a ribbon that never takes the focus.
//
// Alt pressed and released alone, or F10, while the ribbon's window is active
// shows a badge with a letter on every tab; typing one selects that tab and
// shows badges on its buttons (and on collapsed groups, which open their
// drop-down); typing a button's letters clicks it through TdxBarLargeButton::click,
// as the mouse does. Alt and a letter as one chord is Alt, then the letter, from the
// tabs whatever level shows. A held key acts once, except the arrows and Tab.
// Esc steps back one level. Arrows, Tab, Enter and Space move and use a frame
// over tabs and buttons instead, and take the badges down: on the tab row Left
// and Right select the neighbouring tab, Down goes into its groups, Up and Down
// go along a drop-down, and every move goes round from the ends. Tab from the
// window with nothing focused goes in as F6 does. While the window is too
// narrow for a ribbon its keys ring the bell. The keys are watched with an event
// filter on the application, so the focus stays where it was; it is only
// cleared while the mode is on and given back when it ends. F6 and Shift+F6
// go round the ribbon (framed, without badges), the view and the status bar.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QKeyEvent;
class QWidget;

namespace ribbon {

class RibbonSurface;
class TdxBarManager;
class TdxRibbon;
class TdxRibbonTab;
struct RibbonLayout;
struct ShownItem;

// One key tip per caption, in order: a single letter or digit of the caption
// (initials first) where one is still free, else two characters whose first is
// no one's single tip, so typing never has to wait for a second key it cannot tell.
QStringList deriveKeyTips(const QStringList& captions);

using KeyTipMap = QHash<const QObject*, QString>;

// The tabs' key tips, by tab.
KeyTipMap tabKeyTips(const TdxRibbon& ribbon);
// The key tips of one tab's level: every button its groups link and every group's
// bar, shown or not, so a letter does not move when the view or the width changes.
KeyTipMap itemKeyTips(const TdxRibbonTab& tab, const TdxBarManager* manager);

// "Alt, G, M": the keys that reach a tab, button or group's bar as the ribbon is now; empty when none do.
QString keyTipPath(const TdxRibbon& ribbon, const QObject* target);

class KeyTipController : public QObject {
    Q_OBJECT
public:
    enum class Level { Off, Tabs, Items };

    explicit KeyTipController(TdxRibbon* ribbon);
    ~KeyTipController() override;

    Level currentLevel() const { return level_; }
    bool isActive() const { return level_ != Level::Off; }
    // The ribbon's surface or the drop-down's whose items show badges.
    RibbonSurface* surface() const;
    const KeyTipMap& tips() const { return tips_; }
    QString typed() const { return typed_; }
    // The tab, button or collapsed group's bar the frame is on; null before an arrow key.
    const QObject* framed() const { return framed_; }

    void enter();
    void leave();
    void back();
    // F6 (1) and Shift+F6 (-1): on round the ribbon, the view and the status bar.
    void cycleRegions(int step);

signals:
    void changed();
    // A level's badges came up, after a key that chose a tab or opened a group's drop-down.
    void levelShown();
    // A key that starts no key tip of the level shown.
    void noMatch(QChar key);
    // Esc stepped back one level, or out of the mode.
    void steppedBack();
    // A key for the ribbon while the window is too narrow to show one.
    void ribbonHidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool owns(const QWidget* widget) const;
    // One of this ribbon's drop-downs, which are windows of their own.
    bool isDropDown(const QWidget* window) const;
    // Alt+F4 while the menu holds the keyboard: all of it closes, the window too.
    bool closesTheWindow(QObject* watched, QEvent* event);
    bool handleKey(QKeyEvent* event);
    // A key pressed, not repeated: true when it was the keyboard mode's.
    bool handlePress(QKeyEvent* event, Qt::KeyboardModifiers modifiers);
    void handleModeKey(QKeyEvent* event, Qt::KeyboardModifiers modifiers);
    // Whether a press or release is the window system repeating a held key.
    bool isRepeat(const QKeyEvent* event) const;
    // Whether the window is too narrow for a ribbon; then the bell rings and ribbonHidden is sent.
    bool refuseHidden();
    // Whether a letter starts a tab's key tip.
    bool startsTabTip(QChar key) const;
    // Arrows and Tab go on while held; every other key acts once per press.
    bool isMove(const QKeyEvent* event) const;
    // What the keyboard can reach at this level: the tabs, or the surface's enabled items.
    QList<ShownItem> targets() const;
    void type(QChar key);
    // An arrow across: a tab on the tab row, else one item.
    void move(int step);
    // One item, from the tab row into the groups.
    void step(int step);
    void takeTipsDown();
    void up();
    void down();
    void activate(QObject* target);
    void selectTab(TdxRibbonTab* tab);
    void showTabLevel();
    // Into the mode framed on the selected tab, without badges: F6's and Tab's way in.
    void enterFramed();
    void frameFirst(bool last = false);
    // Home and End: the first or the last tab, or item of the row.
    void frameEnd(bool last);
    // The ribbon's menu, at the item the keyboard is on.
    void openContextMenu();
    void setFramed(QObject* target);
    // Ends the mode; `restoreFocus` and `closeDropDowns` may wait until a click has run.
    void stop(bool restoreFocus, bool closeDropDowns);
    void restoreFocus();
    void repaint();
    // The control F6 brings the focus to in the view, when nothing there had it: the one at the view's middle.
    QWidget* viewControl(const QWidget* statusBar) const;

    TdxRibbon* ribbon_;
    Level level_ = Level::Off;
    QPointer<RibbonSurface> surface_;
    KeyTipMap tips_;
    QString typed_;
    QPointer<QObject> framed_;
    QPointer<QWidget> savedFocus_;
    QPointer<QWidget> viewFocus_;  // what had the focus when F6 last left the view
    bool altArmed_ = false;
    bool tipsShown_ = false;
    int heldKey_ = 0;  // the last key acted on
    // The last key pressed, when that press came and when the key was last released, as the window
    // system counts time; a repeat comes only once a key has been down the repeat delay.
    int downKey_ = 0;
    quint64 downSince_ = 0;
    quint64 downReleasedAt_ = 0;
    // Alt is held down, not latched or locked by sticky keys, which the key tips leave out.
    bool altDown_ = false;
    // The framed item's hint comes after the pointer's pause; any key takes it down.
    QTimer hintTimer_;
};

}  // namespace ribbon
