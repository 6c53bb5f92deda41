#include "ribbon/key_tips.h"

#include "ribbon/key_letter.h"
#include "ribbon/look/ribbon_layout.h"
#include "ribbon/model/bar.h"
#include "ribbon/model/bar_manager.h"
#include "ribbon/model/large_button.h"
#include "ribbon/model/ribbon_tab.h"
#include "ribbon/ribbon.h"
#include "ribbon/ribbon_surface.h"
#include "ribbon/status_bar.h"
#include "ribbon/window_keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>

namespace ribbon {

namespace {

// The caption's letters and digits as typed: initials of its words first, then the rest in order.
QList<QChar> candidates(const QString& caption) {
    QList<QChar> initials, rest;
    bool wordStart = true;
    for (const QChar c : caption) {
        if (!c.isLetterOrNumber()) {
            wordStart = true;
            continue;
        }
        const QChar upper = c.toUpper();
        (wordStart ? initials : rest) << upper;
        wordStart = false;
    }
    QList<QChar> all;
    for (const QChar c : initials + rest)
        if (!all.contains(c)) all << c;
    return all;
}

}  // namespace

QStringList deriveKeyTips(const QStringList& captions) {
    QStringList tips(captions.size());
    QSet<QChar> singles;
    for (qsizetype i = 0; i < captions.size(); ++i)
        for (const QChar c : candidates(captions[i]))
            if (!singles.contains(c)) {
                singles.insert(c);
                tips[i] = QString(c);
                break;
            }
    QSet<QString> used;
    for (const QString& tip : tips)
        if (!tip.isEmpty()) used.insert(tip);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (!tips[i].isEmpty()) continue;
        const QList<QChar> own = candidates(captions[i]);
        QList<QChar> firsts = own;
        for (char c = 'Z'; c >= 'A'; --c) firsts << QChar(c);
        QList<QChar> seconds = own;
        for (char c = '1'; c <= '9'; ++c) seconds << QChar(c);
        for (char c = 'A'; c <= 'Z'; ++c) seconds << QChar(c);
        for (const QChar first : firsts) {
            if (singles.contains(first)) continue;
            for (const QChar second : seconds) {
                const QString tip = QString(first) + second;
                if (used.contains(tip)) continue;
                tips[i] = tip;
                used.insert(tip);
                break;
            }
            if (!tips[i].isEmpty()) break;
        }
    }
    return tips;
}

KeyTipMap tabKeyTips(const TdxRibbon& ribbon) {
    const QList<TdxRibbonTab*> tabs = ribbon.Tabs();
    QStringList captions;
    for (const TdxRibbonTab* tab : tabs) captions << tab->Caption();
    const QStringList tips = deriveKeyTips(captions);
    KeyTipMap map;
    for (qsizetype i = 0; i < tabs.size(); ++i) map.insert(tabs[i], tips[i]);
    return map;
}

KeyTipMap itemKeyTips(const TdxRibbonTab& tab, const TdxBarManager* manager) {
    QList<const QObject*> objects;
    QStringList captions;
    QList<const TdxBar*> bars;
    for (int i = 0; i < tab.Groups()->Count(); ++i) {
        const TdxBar* bar = tab.group(i)->ToolBar();
        if (!bar || bar->BarManager() != manager || bars.contains(bar)) continue;
        bars << bar;
        for (const TdxBarItemLink& link : bar->ItemLinks())
            if (link.item && !objects.contains(link.item)) {
                objects << link.item;
                captions << link.item->Caption();
            }
    }
    // Groups after the buttons: a button keeps its letter whether or not its group collapses.
    for (const TdxBar* bar : bars) {
        objects << bar;
        captions << bar->Caption();
    }
    const QStringList tips = deriveKeyTips(captions);
    KeyTipMap map;
    for (qsizetype i = 0; i < objects.size(); ++i) map.insert(objects[i], tips[i]);
    return map;
}

QString keyTipPath(const TdxRibbon& ribbon, const QObject* target) {
    const RibbonLayout& layout = ribbon.shownLayout();
    if (layout.tabs.isEmpty() || !target) return {};
    const auto path = [](QStringList keys) {
        return (QStringList{QStringLiteral("Alt")} + keys).join(QStringLiteral(", "));
    };
    const KeyTipMap tabs = tabKeyTips(ribbon);
    if (tabs.contains(target)) return path({tabs.value(target)});
    TdxRibbonTab* active = ribbon.activeTab();
    if (!active || (layout.groupArea.isEmpty() && !layout.minimized)) return {};
    const KeyTipMap items = itemKeyTips(*active, ribbon.BarManager());
    const QString tab = tabs.value(active);
    if (!items.contains(target)) return {};
    const RibbonLayout& groups = ribbon.groupsLayout();
    if (const auto* bar = qobject_cast<const TdxBar*>(target)) {
        // A group's key tip is for its drop-down: only while it is collapsed.
        const GroupBox* group = groups.findGroup(bar);
        return group && group->collapsed ? path({tab, items.value(bar)}) : QString();
    }
    const auto* button = static_cast<const TdxBarLargeButton*>(target);
    if (groups.findButton(button)) return path({tab, items.value(target)});
    for (const GroupBox& group : groups.groups)
        if (group.collapsed && group.bar->linksTo(button) && button->isShown())
            return path({tab, items.value(group.bar), items.value(target)});
    return {};
}

KeyTipController::KeyTipController(TdxRibbon* ribbon) : QObject(ribbon), ribbon_(ribbon) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    hintTimer_.setSingleShot(true);
    hintTimer_.setInterval(TdxRibbon::kHintDelayMs);
    connect(&hintTimer_, &QTimer::timeout, this, [this] {
        if (isActive() && surface_ && framed_) surface_->showHint(framed_);
    });
}

KeyTipController::~KeyTipController() = default;

RibbonSurface* KeyTipController::surface() const { return surface_; }

bool KeyTipController::owns(const QWidget* widget) const {
    return widget && (widget->window() == ribbon_->window() || isDropDown(widget->window()));
}

bool KeyTipController::isDropDown(const QWidget* window) const {
    const RibbonSurface* surface = RibbonSurface::of(window);
    return surface && surface->ribbon() == ribbon_ && surface != &ribbon_->surface();
}

bool KeyTipController::closesTheWindow(QObject* watched, QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() != QEvent::KeyPress || key->key() != Qt::Key_F4 || key->modifiers() != Qt::AltModifier)
        return false;
    if (!watched->isWidgetType()) return false;
    // The context menu holds the keyboard, so the window manager never sees the keys.
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    if (!window || window != ribbon_->contextMenu()) return false;
    if (isActive()) stop(false, false);
    ribbon_->closeDropDowns();
    if (QMenu* menu = ribbon_->contextMenu()) menu->close();
    ribbon_->window()->close();
    return true;
}

bool KeyTipController::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (closesTheWindow(watched, event)) return true;
        if (!watched->isWidgetType() || !owns(static_cast<QWidget*>(watched)) || !ribbon_->isVisible()) return false;
        return handleKey(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        altArmed_ = false;
        // The mouse takes over; the press itself goes on to where it was aimed.
        if (isActive() && watched->isWidgetType() && owns(static_cast<QWidget*>(watched))) stop(true, false);
        return false;
    case QEvent::WindowDeactivate:
        if (watched == ribbon_->window()) {
            altArmed_ = false;
            altDown_ = false;  // its release goes to the window that took the keyboard
            // Given back now, so the widget has the focus again as the window comes back.
            if (isActive()) stop(true, true);
        }
        return false;
    default: return false;
    }
}

bool KeyTipController::isRepeat(const QKeyEvent* event) const {
    // Where the client makes a held key's repeats (Wayland), Qt marks them and only them.
    if (!serverRepeatsKeys()) {
        if (event->isAutoRepeat()) return true;
    }
    // The X server sends a repeat as a release and a press of one time. Qt marks the pair only when it
    // has read the press as the release comes in, which a busy machine does not always do, and marks two
    // real presses of one time (a macro tool's) alike; the repeat delay tells them apart.
    const quint64 time = event->timestamp();
    if (event->key() != downKey_ || time == 0 || (!event->isAutoRepeat() && time != downReleasedAt_)) return false;
    return time >= downSince_ && time - downSince_ >= quint64(keyRepeatDelayMs());
}

bool KeyTipController::handleKey(QKeyEvent* event) {
    const int key = event->key();
    const bool repeat = isRepeat(event);
    Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Sticky keys latch or lock the Alt that started the key tips onto the keys after it: those keys
    // mean themselves, as with Alt released.
    if (isActive() && !altDown_ && key != Qt::Key_Alt) modifiers &= ~Qt::AltModifier;
    if (event->type() == QEvent::KeyRelease) {
        if (key == downKey_ && !repeat) downReleasedAt_ = event->timestamp();
        if (key == Qt::Key_Alt && !repeat) altDown_ = false;
        if (key == Qt::Key_Alt && altArmed_ && !repeat) {
            altArmed_ = false;
            if (isActive()) {
                leave();
            } else if (!refuseHidden()) {
                enter();
                releaseLatchedAlt();
            }
            return true;
        }
        return isActive();
    }
    if (!repeat) {
        downKey_ = key;
        downSince_ = event->timestamp();
        downReleasedAt_ = 0;
    }
    if (key == Qt::Key_Alt) {
        if (!repeat) {
            altDown_ = true;
            altArmed_ = (modifiers & ~Qt::AltModifier) == Qt::NoModifier;
        }
        return isActive();
    }
    altArmed_ = false;
    if (repeat) {
        // A held key acts once, at its press, and stays ours until it is released; only a move goes on.
        if (!isActive() || !isMove(event)) return isActive() || key == heldKey_;
        hintTimer_.stop();
        ribbon_->hideHint();
        handleModeKey(event, modifiers);
        return true;
    }
    const bool taken = handlePress(event, modifiers);
    heldKey_ = taken ? key : 0;
    return taken;
}

bool KeyTipController::handlePress(QKeyEvent* event, Qt::KeyboardModifiers modifiers) {
    const int key = event->key();
    if (key == Qt::Key_F1 && modifiers == Qt::ControlModifier) {
        // With no room for a ribbon there is nothing to minimise; the choice waits for the room.
        if (refuseHidden()) return true;
        const bool wasActive = isActive();
        if (wasActive) stop(false, true);
        ribbon_->setMinimized(!ribbon_->minimized());
        if (wasActive) restoreFocus();
        return true;
    }
    if ((key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) || key == Qt::Key_Menu) {
        if (!isActive()) return QApplication::focusWidget() == nullptr && refuseHidden();
        openContextMenu();
        return true;
    }
    if (key == Qt::Key_F6 && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        cycleRegions(modifiers == Qt::ShiftModifier ? -1 : 1);
        return true;
    }
    if (key == Qt::Key_F10 && modifiers == Qt::NoModifier) {
        if (isActive())
            leave();
        else if (!refuseHidden())
            enter();
        return true;
    }
    // Alt and a letter together do what Alt, then the letter, does: from the tabs, whatever level is
    // showing. One that starts no tab's tip leaves the level as it was. (Only asked with Alt down: the
    // keymap is read for a non-Latin key, not for all typing.)
    const RibbonLayout& shown = ribbon_->shownLayout();
    const bool chord = modifiers == Qt::AltModifier && (!shown.tabs.isEmpty() || shown.tooSmall);
    const QChar letter = chord ? keyTipLetter(keyCapOf(*event)) : QChar();
    if (!letter.isNull()) {
        if (refuseHidden()) return true;
        if (isActive() && !startsTabTip(letter)) {
            QApplication::beep();
            emit noMatch(letter);
            return true;
        }
        if (isActive()) {
            ribbon_->closeDropDowns();
            tipsShown_ = true;
            showTabLevel();
        } else {
            enter();
        }
        type(letter);
        return true;
    }
    // Tab from the window, with no control focused, goes into the ribbon as F6 does.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !isActive() && !QApplication::focusWidget() &&
        (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && !ribbon_->shownLayout().tabs.isEmpty()) {
        enterFramed();
        return true;
    }
    if (!isActive()) return false;
    hintTimer_.stop();
    ribbon_->hideHint();
    handleModeKey(event, modifiers);
    return true;
}

bool KeyTipController::refuseHidden() {
    if (!ribbon_->shownLayout().tooSmall) return false;
    QApplication::beep();
    emit ribbonHidden();
    return true;
}

bool KeyTipController::startsTabTip(QChar key) const {
    const KeyTipMap tips = tabKeyTips(*ribbon_);
    for (const QString& tip : tips)
        if (tip.startsWith(key)) return true;
    return false;
}

bool KeyTipController::isMove(const QKeyEvent* event) const {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    // Down opens a collapsed group's drop-down, which a held key must not close and open again.
    case Qt::Key_Down: return !qobject_cast<const TdxBar*>(framed_.data()) || level_ != Level::Items;
    default: return false;
    }
}

void KeyTipController::handleModeKey(QKeyEvent* event, Qt::KeyboardModifiers modifiers) {
    switch (event->key()) {
    case Qt::Key_Escape: back(); return;
    case Qt::Key_Left: move(-1); return;
    case Qt::Key_Right: move(1); return;
    case Qt::Key_Up:
        // A group's drop-down is a column of its own, with no tab row above it.
        if (level_ == Level::Items && surface_ && surface_->groupBar())
            step(-1);
        else
            up();
        return;
    case Qt::Key_Down:
        // On a collapsed group it opens the drop-down, as Enter does; in a drop-down it goes down the list.
        if (level_ == Level::Items && qobject_cast<TdxBar*>(framed_.data()))
            activate(framed_);
        else if (level_ == Level::Items && surface_ && surface_ != &ribbon_->surface())
            step(1);
        else
            down();
        return;
    case Qt::Key_Tab: step(1); return;
    case Qt::Key_Backtab: step(-1); return;
    case Qt::Key_Home: frameEnd(false); return;
    case Qt::Key_End: frameEnd(true); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (framed_)
            activate(framed_);
        else if (level_ == Level::Items)
            step(1);  // nothing to press yet: onto the first item, as Tab goes
        return;
    default: break;
    }
    const QChar letter = keyTipLetter(keyCapOf(*event));
    if (!letter.isNull() && !(modifiers & Qt::ControlModifier)) type(letter);
}

QList<ShownItem> KeyTipController::targets() const {
    QList<ShownItem> targets;
    const RibbonSurface* surface = level_ == Level::Tabs ? &ribbon_->surface() : surface_.data();
    if (!surface) return targets;
    const ShownItem::Kind tabs = ShownItem::Kind::Tab;
    for (const ShownItem& item : surface->shownLayout().items)
        if ((level_ == Level::Tabs) == (item.kind == tabs) && item.enabled()) targets << item;
    return targets;
}

void KeyTipController::cycleRegions(int step) {
    TdxRibbonStatusBar* statusBar = nullptr;
    for (TdxRibbonStatusBar* bar : ribbon_->window()->findChildren<TdxRibbonStatusBar*>())
        if (bar->Ribbon() == ribbon_ && bar->isVisible()) statusBar = bar;
    enum Stop { InRibbon, InView, InStatusBar };
    QList<Stop> stops{InView};
    if (!ribbon_->shownLayout().tabs.isEmpty()) stops.prepend(InRibbon);
    if (statusBar) stops.append(InStatusBar);
    const Stop at = isActive() ? InRibbon : statusBar && statusBar->hasFocus() ? InStatusBar : InView;
    const Stop to = stops[(stops.indexOf(at) + step + stops.size()) % stops.size()];
    if (at == InView) {
        viewFocus_ = QApplication::focusWidget();
        if (viewFocus_ && viewFocus_->window() != ribbon_->window()) viewFocus_ = nullptr;
    }
    if (at == InRibbon) stop(false, true);
    switch (to) {
    case InRibbon: enterFramed(); return;
    case InView:
        if (QWidget* view = viewFocus_ && viewFocus_->isVisible() ? viewFocus_.data() : viewControl(statusBar))
            view->setFocus(Qt::OtherFocusReason);
        else if (statusBar)
            statusBar->clearFocus();
        return;
    case InStatusBar: statusBar->setFocus(Qt::OtherFocusReason); return;
    }
}

void KeyTipController::enterFramed() {
    // On the selected tab, as the arrows leave it: the badges are for Alt.
    enter();
    takeTipsDown();
    setFramed(ribbon_->activeTab());
}

QWidget* KeyTipController::viewControl(const QWidget* statusBar) const {
    // What fills the window between the ribbon and the status bar, at its middle.
    QWidget* window = ribbon_->window();
    const int top = ribbon_->isVisible() ? ribbon_->mapTo(window, QPoint(0, ribbon_->height())).y() : 0;
    const int bottom = statusBar ? statusBar->mapTo(window, QPoint(0, 0)).y() : window->height();
    QWidget* view = window->childAt(window->width() / 2, (top + bottom) / 2);
    return view && view != ribbon_ && !ribbon_->isAncestorOf(view) && view != statusBar ? view : nullptr;
}

void KeyTipController::enter() {
    if (isActive() || !ribbon_->isVisible() || ribbon_->shownLayout().tabs.isEmpty()) return;
    ribbon_->closeDropDowns();
    ribbon_->hideHint();
    savedFocus_ = QApplication::focusWidget();
    if (savedFocus_ && savedFocus_->window() != ribbon_->window()) savedFocus_ = nullptr;
    // The ribbon takes no focus; the focused control just stops taking keys until the mode ends.
    if (savedFocus_) savedFocus_->clearFocus();
    tipsShown_ = true;
    showTabLevel();
}

void KeyTipController::showTabLevel() {
    level_ = Level::Tabs;
    surface_ = &ribbon_->surface();
    tips_ = tipsShown_ ? tabKeyTips(*ribbon_) : KeyTipMap();
    typed_.clear();
    repaint();
}

void KeyTipController::leave() {
    if (isActive()) stop(true, true);
}

void KeyTipController::stop(bool restoreFocus, bool closeDropDowns) {
    level_ = Level::Off;
    surface_ = nullptr;
    tips_.clear();
    typed_.clear();
    framed_ = nullptr;
    altArmed_ = false;
    tipsShown_ = false;
    hintTimer_.stop();
    ribbon_->hideHint();
    repaint();
    if (closeDropDowns) ribbon_->closeDropDowns();
    if (restoreFocus) this->restoreFocus();
}

void KeyTipController::restoreFocus() {
    QPointer<QWidget> saved = savedFocus_;
    savedFocus_ = nullptr;
    if (saved && saved->isVisible() && saved->isEnabled()) saved->setFocus(Qt::OtherFocusReason);
}

void KeyTipController::back() {
    if (!typed_.isEmpty()) {
        typed_.clear();
        repaint();
        emit steppedBack();
        return;
    }
    if (level_ == Level::Tabs) {
        leave();
        emit steppedBack();
        return;
    }
    if (level_ != Level::Items) return;
    const bool framed = framed_ != nullptr;
    if (RibbonSurface* dropped = surface_; dropped && dropped->groupBar()) {
        // Out of a collapsed group's drop-down, back onto the group.
        TdxBar* bar = dropped->groupBar();
        surface_ = dropped->openedFrom();
        dropped->close();
        // On the group's button whichever way it was opened, so that Enter opens it again.
        setFramed(bar);
        emit steppedBack();
        return;
    }
    if (surface_) surface_->close();
    showTabLevel();
    setFramed(framed ? ribbon_->activeTab() : nullptr);
    emit steppedBack();
}

void KeyTipController::type(QChar key) {
    const QString typed = typed_ + key;
    QObject* exact = nullptr;
    bool prefix = false;
    for (const ShownItem& target : targets()) {
        if (!target.visible) continue;
        const QString tip = tips_.value(target.object);
        if (tip == typed)
            exact = target.object;
        else if (tip.startsWith(typed))
            prefix = true;
    }
    if (exact) {
        typed_.clear();
        activate(exact);
        return;
    }
    if (prefix)
        typed_ = typed;
    else
        QApplication::beep();  // a key that starts no tip does nothing else
    repaint();
    if (!prefix) emit noMatch(key);
}

void KeyTipController::activate(QObject* target) {
    if (auto* tab = qobject_cast<TdxRibbonTab*>(target)) {
        const bool framed = framed_ != nullptr;
        selectTab(tab);
        if (framed && isActive()) frameFirst();
        return;
    }
    if (auto* bar = qobject_cast<TdxBar*>(target)) {
        const bool framed = framed_ != nullptr;
        RibbonSurface* dropDown = ribbon_->openGroupDropDown(bar, surface_);
        if (!dropDown) return;
        surface_ = dropDown;
        typed_.clear();
        framed_ = nullptr;
        if (framed) frameFirst();
        repaint();
        if (tipsShown_) emit levelShown();
        return;
    }
    auto* button = qobject_cast<TdxBarLargeButton*>(target);
    if (!button || !button->Enabled()) return;
    // Exactly the mouse's path: the badges go in the same repaint as the click's own.
    QPointer<KeyTipController> self(this);
    QPointer<TdxRibbon> ribbon(ribbon_);
    stop(false, false);
    button->click();
    if (!self || !ribbon) return;
    ribbon->closeDropDowns();
    restoreFocus();
}

void KeyTipController::selectTab(TdxRibbonTab* tab) {
    ribbon_->setActiveTab(tab);
    if (ribbon_->shownLayout().groupArea.isEmpty() && !ribbon_->minimized()) {
        // No groups shown under the tabs: choosing the tab is all there is to do.
        leave();
        return;
    }
    RibbonSurface* surface = &ribbon_->surface();
    if (ribbon_->minimized()) surface = ribbon_->openMinimizedDropDown();
    if (!surface) {
        leave();
        return;
    }
    level_ = Level::Items;
    surface_ = surface;
    tips_ = tipsShown_ ? itemKeyTips(*tab, ribbon_->BarManager()) : KeyTipMap();
    typed_.clear();
    framed_ = nullptr;
    repaint();
    if (tipsShown_) emit levelShown();
}

void KeyTipController::setFramed(QObject* target) {
    framed_ = target;
    ribbon_->hideHint();
    if (target)
        hintTimer_.start();
    else
        hintTimer_.stop();
    if (target && level_ == Level::Items && surface_)
        if (const ShownItem* item = surface_->shownLayout().findItem(target)) surface_->scrollIntoView(item->rect);
    repaint();
}

void KeyTipController::frameFirst(bool last) {
    const QList<ShownItem> targets = this->targets();
    if (targets.isEmpty())
        setFramed(nullptr);
    else if (level_ == Level::Tabs)
        setFramed(ribbon_->activeTab());
    else
        setFramed((last ? targets.last() : targets.first()).object);
}

void KeyTipController::frameEnd(bool last) {
    takeTipsDown();
    if (level_ != Level::Tabs) {
        frameFirst(last);
        return;
    }
    // On the tab row the framed tab is the shown one, as with the arrows.
    const QList<TdxRibbonTab*> tabs = ribbon_->Tabs();
    if (tabs.isEmpty()) return;
    ribbon_->setActiveTab(last ? tabs.last() : tabs.first());
    setFramed(ribbon_->activeTab());
}

void KeyTipController::openContextMenu() {
    // The selected tab stands for the keyboard until an arrow frames something.
    const bool inItems = level_ == Level::Items && surface_ && framed_;
    RibbonSurface* surface = inItems ? surface_.data() : &ribbon_->surface();
    const QObject* at = framed_ ? framed_.data() : ribbon_->activeTab();
    const ShownItem* item = at ? surface->shownLayout().findItem(at) : nullptr;
    const QRect rect = item ? item->rect : QRect();
    ribbon_->showContextMenu(surface->widget()->mapToGlobal(rect.bottomLeft()), true);
}

void KeyTipController::takeTipsDown() {
    tipsShown_ = false;
    tips_.clear();
    typed_.clear();
}

void KeyTipController::move(int step) {
    takeTipsDown();
    if (level_ == Level::Tabs) {
        // The framed tab is the shown one: an arrow selects the neighbour, round from the ends.
        const QList<TdxRibbonTab*> tabs = ribbon_->Tabs();
        if (tabs.isEmpty()) return;
        const qsizetype at = tabs.indexOf(ribbon_->activeTab());
        TdxRibbonTab* tab = tabs[(at + step + tabs.size()) % tabs.size()];
        ribbon_->setActiveTab(tab);
        setFramed(tab);
        return;
    }
    this->step(step);
}

void KeyTipController::step(int step) {
    takeTipsDown();
    if (level_ == Level::Tabs) {
        down();
        if (level_ == Level::Items && step < 0) frameFirst(true);
        return;
    }
    const QList<ShownItem> targets = this->targets();
    qsizetype at = -1;
    for (qsizetype i = 0; i < targets.size(); ++i)
        if (targets[i].object == framed_) at = i;
    if (at < 0) {
        frameFirst(step < 0);
        return;
    }
    // One item at a time across the groups, round from the ends.
    setFramed(targets[(at + step + targets.size()) % targets.size()].object);
}

void KeyTipController::up() {
    if (level_ != Level::Items) return;
    takeTipsDown();
    if (surface_ && surface_->groupBar()) return;  // a group's drop-down has no tab row above it
    if (surface_) surface_->close();
    showTabLevel();
    setFramed(ribbon_->activeTab());
}

void KeyTipController::down() {
    if (level_ != Level::Tabs) return;
    takeTipsDown();
    auto* tab = qobject_cast<TdxRibbonTab*>(framed_.data());
    if (!tab) tab = ribbon_->activeTab();
    if (!tab) return;
    selectTab(tab);
    if (isActive()) frameFirst();
}

void KeyTipController::repaint() {
    ribbon_->update();
    for (RibbonSurface* dropDown : ribbon_->dropDowns()) dropDown->widget()->update();
    emit changed();
}

}  // namespace ribbon
