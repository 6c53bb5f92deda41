#include "key_tips.h"

#include "bar.h"
#include "bar_manager.h"
#include "group_popup.h"
#include "large_button.h"
#include "ribbon.h"
#include "ribbon_layout.h"
#include "ribbon_tab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>

namespace ribbon {

namespace {

// The caption's letters and digits as typed: initials of its words first, then the rest in order.
QList<QChar> Candidates(const QString& caption) {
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

QStringList DeriveKeyTips(const QStringList& captions) {
    QStringList tips(captions.size());
    QSet<QChar> singles;
    for (qsizetype i = 0; i < captions.size(); ++i)
        for (const QChar c : Candidates(captions[i]))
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
        const QList<QChar> own = Candidates(captions[i]);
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

KeyTipMap TabKeyTips(const TdxRibbon& ribbon) {
    const QList<TdxRibbonTab*> tabs = ribbon.Tabs();
    QStringList captions;
    for (const TdxRibbonTab* tab : tabs) captions << tab->Caption();
    const QStringList tips = DeriveKeyTips(captions);
    KeyTipMap map;
    for (qsizetype i = 0; i < tabs.size(); ++i) map.insert(tabs[i], tips[i]);
    return map;
}

KeyTipMap ItemKeyTips(const TdxRibbonTab& tab, const TdxBarManager* manager) {
    QList<const QObject*> objects;
    QStringList captions;
    QList<const TdxBar*> bars;
    for (int i = 0; i < tab.Groups()->Count(); ++i) {
        const TdxBar* bar = tab.Group(i)->ToolBar();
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
    const QStringList tips = DeriveKeyTips(captions);
    KeyTipMap map;
    for (qsizetype i = 0; i < objects.size(); ++i) map.insert(objects[i], tips[i]);
    return map;
}

QString KeyTipPath(const TdxRibbon& ribbon, const QObject* target) {
    const RibbonLayout& layout = ribbon.Layout();
    if (layout.tabs.isEmpty() || !target) return {};
    const auto path = [](QStringList keys) { return (QStringList{QStringLiteral("Alt")} + keys).join(QStringLiteral(", ")); };
    const KeyTipMap tabs = TabKeyTips(ribbon);
    if (tabs.contains(target)) return path({tabs.value(target)});
    TdxRibbonTab* active = ribbon.ActiveTab();
    if (!active || (layout.groupArea.isEmpty() && !layout.minimized)) return {};
    const KeyTipMap items = ItemKeyTips(*active, ribbon.BarManager());
    const QString tab = tabs.value(active);
    if (!items.contains(target)) return {};
    const RibbonLayout& groups = ribbon.GroupsLayout();
    if (const auto* bar = qobject_cast<const TdxBar*>(target)) {
        // A group's key tip is for its drop-down: only while it is collapsed.
        const GroupBox* group = groups.FindGroup(bar);
        return group && group->collapsed ? path({tab, items.value(bar)}) : QString();
    }
    const auto* button = static_cast<const TdxBarLargeButton*>(target);
    if (groups.FindButton(button)) return path({tab, items.value(target)});
    for (const GroupBox& group : groups.groups)
        if (group.collapsed && group.bar->LinksTo(button) && button->IsShown())
            return path({tab, items.value(group.bar), items.value(target)});
    return {};
}

KeyTipController::KeyTipController(TdxRibbon* ribbon) : QObject(ribbon), ribbon_(ribbon) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

KeyTipController::~KeyTipController() = default;

bool KeyTipController::Owns(const QWidget* widget) const {
    if (!widget) return false;
    const QWidget* window = widget->window();
    if (window == ribbon_->window()) return true;
    const auto* popup = qobject_cast<const GroupPopup*>(window);
    return popup && popup->Ribbon() == ribbon_;
}

bool KeyTipController::ClosesTheWindow(QObject* watched, QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() != QEvent::KeyPress || key->key() != Qt::Key_F4 || key->modifiers() != Qt::AltModifier) return false;
    if (!watched->isWidgetType()) return false;
    // A drop-down or the context menu holds the keyboard, so the window manager never sees the keys.
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    const auto* popup = qobject_cast<const GroupPopup*>(window);
    if (!(popup && popup->Ribbon() == ribbon_) && !(window && window == ribbon_->ContextMenu())) return false;
    if (IsActive()) Stop(false, false);
    ribbon_->CloseDropDowns();
    if (QMenu* menu = ribbon_->ContextMenu()) menu->close();
    ribbon_->window()->close();
    return true;
}

bool KeyTipController::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (ClosesTheWindow(watched, event)) return true;
        if (!watched->isWidgetType() || !Owns(static_cast<QWidget*>(watched)) || !ribbon_->isVisible()) return false;
        return HandleKey(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        altArmed_ = false;
        // The mouse takes over; the press itself goes on to where it was aimed.
        if (IsActive() && watched->isWidgetType() && Owns(static_cast<QWidget*>(watched))) Stop(true, false);
        return false;
    case QEvent::WindowDeactivate:
        if (watched == ribbon_->window()) {
            altArmed_ = false;
            if (IsActive() && !ribbon_->DropDown()) Stop(false, true);
        }
        return false;
    default:
        return false;
    }
}

bool KeyTipController::HandleKey(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->type() == QEvent::KeyRelease) {
        if (key == Qt::Key_Alt && altArmed_ && !event->isAutoRepeat()) {
            altArmed_ = false;
            if (IsActive())
                Leave();
            else
                Enter();
            return true;
        }
        return IsActive();
    }
    if (key == Qt::Key_Alt) {
        if (!event->isAutoRepeat()) altArmed_ = (modifiers & ~Qt::AltModifier) == Qt::NoModifier;
        return IsActive();
    }
    altArmed_ = false;
    if (key == Qt::Key_F1 && modifiers == Qt::ControlModifier) {
        // With no room for a ribbon there is nothing to minimise; the choice waits for the room.
        if (ribbon_->Layout().tooSmall) return false;
        const bool wasActive = IsActive();
        if (wasActive) Stop(false, true);
        ribbon_->SetMinimized(!ribbon_->Minimized());
        if (wasActive) RestoreFocus();
        return true;
    }
    if (key == Qt::Key_F10 && modifiers == Qt::NoModifier) {
        if (IsActive())
            Leave();
        else
            Enter();
        return true;
    }
    if (!IsActive()) {
        // Alt and a letter together do what Alt, then the letter, does.
        const QChar letter = Letter(event);
        if (modifiers != Qt::AltModifier || letter.isNull() || ribbon_->Layout().tabs.isEmpty()) return false;
        Enter();
        Type(letter);
        return true;
    }
    HandleModeKey(event);
    return true;
}

QChar KeyTipController::Letter(const QKeyEvent* event) {
    const int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return QChar(key);
    const QString text = event->text();
    return text.size() == 1 && text[0].isLetterOrNumber() ? text[0].toUpper() : QChar();
}

void KeyTipController::HandleModeKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: Back(); return;
    case Qt::Key_Left: Move(-1); return;
    case Qt::Key_Right: Move(1); return;
    case Qt::Key_Up: Up(); return;
    case Qt::Key_Down: Down(); return;
    case Qt::Key_Tab: Step(1); return;
    case Qt::Key_Backtab: Step(-1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (framed_) Activate(framed_);
        return;
    default: break;
    }
    const QChar letter = Letter(event);
    if (!letter.isNull() && !(event->modifiers() & Qt::ControlModifier)) Type(letter);
}

const RibbonLayout* KeyTipController::ContainerLayout() const {
    if (container_ == ribbon_) return &ribbon_->Layout();
    if (const auto* popup = qobject_cast<const GroupPopup*>(container_.data())) return &popup->Layout();
    return nullptr;
}

QList<ShownItem> KeyTipController::Targets() const {
    QList<ShownItem> targets;
    const RibbonLayout* layout = level_ == Level::Tabs ? &ribbon_->Layout() : ContainerLayout();
    if (!layout) return targets;
    const ShownItem::Kind tabs = ShownItem::Kind::Tab;
    for (const ShownItem& item : layout->items)
        if ((level_ == Level::Tabs) == (item.kind == tabs) && item.Enabled()) targets << item;
    return targets;
}

void KeyTipController::Enter() {
    if (IsActive() || !ribbon_->isVisible() || ribbon_->Layout().tabs.isEmpty()) return;
    ribbon_->CloseDropDowns();
    ribbon_->HideHint();
    savedFocus_ = QApplication::focusWidget();
    if (savedFocus_ && savedFocus_->window() != ribbon_->window()) savedFocus_ = nullptr;
    // The ribbon takes no focus; the focused control just stops taking keys until the mode ends.
    if (savedFocus_) savedFocus_->clearFocus();
    tipsShown_ = true;
    ShowTabLevel();
}

void KeyTipController::ShowTabLevel() {
    level_ = Level::Tabs;
    container_ = ribbon_;
    tips_ = tipsShown_ ? TabKeyTips(*ribbon_) : KeyTipMap();
    typed_.clear();
    Repaint();
}

void KeyTipController::Leave() {
    if (IsActive()) Stop(true, true);
}

void KeyTipController::Stop(bool restoreFocus, bool closeDropDowns) {
    level_ = Level::Off;
    container_ = nullptr;
    tips_.clear();
    typed_.clear();
    framed_ = nullptr;
    altArmed_ = false;
    tipsShown_ = false;
    Repaint();
    if (closeDropDowns) ribbon_->CloseDropDowns();
    if (restoreFocus) RestoreFocus();
}

void KeyTipController::RestoreFocus() {
    QPointer<QWidget> saved = savedFocus_;
    savedFocus_ = nullptr;
    if (saved && saved->isVisible() && saved->isEnabled()) saved->setFocus(Qt::OtherFocusReason);
}

void KeyTipController::Back() {
    if (!typed_.isEmpty()) {
        typed_.clear();
        Repaint();
        return;
    }
    if (level_ == Level::Tabs) {
        Leave();
        return;
    }
    if (level_ != Level::Items) return;
    const bool framed = framed_ != nullptr;
    if (auto* popup = qobject_cast<GroupPopup*>(container_.data()); popup && popup->Bar()) {
        // Out of a collapsed group's drop-down, back onto the group.
        QWidget* from = popup->ParentPopup() ? static_cast<QWidget*>(popup->ParentPopup()) : ribbon_;
        TdxBar* bar = popup->Bar();
        container_ = from;
        popup->close();
        framed_ = framed ? bar : nullptr;
        Repaint();
        return;
    }
    if (auto* popup = qobject_cast<GroupPopup*>(container_.data())) popup->close();
    ShowTabLevel();
    SetFramed(framed ? ribbon_->ActiveTab() : nullptr);
}

void KeyTipController::Type(QChar key) {
    const QString typed = typed_ + key;
    QObject* exact = nullptr;
    bool prefix = false;
    for (const ShownItem& target : Targets()) {
        if (!target.visible) continue;
        const QString tip = tips_.value(target.object);
        if (tip == typed) exact = target.object;
        else if (tip.startsWith(typed)) prefix = true;
    }
    if (exact) {
        typed_.clear();
        Activate(exact);
        return;
    }
    // A key that starts no tip is ignored.
    if (prefix) typed_ = typed;
    Repaint();
}

void KeyTipController::Activate(QObject* target) {
    if (auto* tab = qobject_cast<TdxRibbonTab*>(target)) {
        const bool framed = framed_ != nullptr;
        SelectTab(tab);
        if (framed && IsActive()) FrameFirst();
        return;
    }
    if (auto* bar = qobject_cast<TdxBar*>(target)) {
        const bool framed = framed_ != nullptr;
        auto* from = qobject_cast<GroupPopup*>(container_.data());
        GroupPopup* popup = ribbon_->OpenGroupDropDown(bar, from);
        if (!popup) return;
        container_ = popup;
        typed_.clear();
        framed_ = nullptr;
        if (framed) FrameFirst();
        Repaint();
        return;
    }
    auto* button = qobject_cast<TdxBarLargeButton*>(target);
    if (!button || !button->Enabled()) return;
    // Exactly the mouse's path: the badges go in the same repaint as the click's own.
    QPointer<KeyTipController> self(this);
    QPointer<TdxRibbon> ribbon(ribbon_);
    Stop(false, false);
    button->Click();
    if (!self || !ribbon) return;
    ribbon->CloseDropDowns();
    RestoreFocus();
}

void KeyTipController::SelectTab(TdxRibbonTab* tab) {
    ribbon_->SetActiveTab(tab);
    if (ribbon_->Layout().groupArea.isEmpty() && !ribbon_->Minimized()) {
        // No groups shown under the tabs: choosing the tab is all there is to do.
        Leave();
        return;
    }
    QWidget* container = ribbon_;
    if (ribbon_->Minimized()) container = ribbon_->OpenMinimizedDropDown();
    if (!container) {
        Leave();
        return;
    }
    level_ = Level::Items;
    container_ = container;
    tips_ = tipsShown_ ? ItemKeyTips(*tab, ribbon_->BarManager()) : KeyTipMap();
    typed_.clear();
    framed_ = nullptr;
    Repaint();
}

void KeyTipController::SetFramed(QObject* target) {
    framed_ = target;
    if (target && level_ == Level::Items) {
        const RibbonLayout* layout = ContainerLayout();
        if (const ShownItem* item = layout ? layout->FindItem(target) : nullptr) {
            if (container_ == ribbon_)
                ribbon_->ScrollIntoView(item->rect);
            else if (auto* popup = qobject_cast<GroupPopup*>(container_.data()))
                popup->ScrollIntoView(item->rect);
        }
    }
    Repaint();
}

void KeyTipController::FrameFirst(bool last) {
    const QList<ShownItem> targets = Targets();
    if (targets.isEmpty())
        SetFramed(nullptr);
    else if (level_ == Level::Tabs)
        SetFramed(ribbon_->ActiveTab());
    else
        SetFramed((last ? targets.last() : targets.first()).object);
}

void KeyTipController::TakeTipsDown() {
    tipsShown_ = false;
    tips_.clear();
    typed_.clear();
}

void KeyTipController::Move(int step) {
    TakeTipsDown();
    if (level_ == Level::Tabs) {
        // The framed tab is the shown one: an arrow selects the neighbour, round from the ends.
        const QList<TdxRibbonTab*> tabs = ribbon_->Tabs();
        if (tabs.isEmpty()) return;
        const qsizetype at = tabs.indexOf(ribbon_->ActiveTab());
        TdxRibbonTab* tab = tabs[(at + step + tabs.size()) % tabs.size()];
        ribbon_->SetActiveTab(tab);
        SetFramed(tab);
        return;
    }
    Step(step);
}

void KeyTipController::Step(int step) {
    TakeTipsDown();
    if (level_ == Level::Tabs) {
        Down();
        if (level_ == Level::Items && step < 0) FrameFirst(true);
        return;
    }
    const QList<ShownItem> targets = Targets();
    qsizetype at = -1;
    for (qsizetype i = 0; i < targets.size(); ++i)
        if (targets[i].object == framed_) at = i;
    if (at < 0) {
        FrameFirst(step < 0);
        return;
    }
    // One item at a time across the groups, round from the ends.
    SetFramed(targets[(at + step + targets.size()) % targets.size()].object);
}

void KeyTipController::Up() {
    if (level_ != Level::Items) return;
    TakeTipsDown();
    auto* popup = qobject_cast<GroupPopup*>(container_.data());
    if (popup && popup->Bar()) return;  // a group's drop-down has no tab row above it
    if (popup) popup->close();
    ShowTabLevel();
    SetFramed(ribbon_->ActiveTab());
}

void KeyTipController::Down() {
    if (level_ != Level::Tabs) return;
    TakeTipsDown();
    auto* tab = qobject_cast<TdxRibbonTab*>(framed_.data());
    if (!tab) tab = ribbon_->ActiveTab();
    if (!tab) return;
    SelectTab(tab);
    if (IsActive()) FrameFirst();
}

void KeyTipController::Repaint() {
    ribbon_->update();
    for (GroupPopup* popup = ribbon_->DropDown(); popup; popup = popup->ParentPopup()) popup->update();
    emit Changed();
}

}  // namespace ribbon
