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
    if (!active || layout.groupsHidden) return {};
    const KeyTipMap items = ItemKeyTips(*active, ribbon.BarManager());
    const QString tab = tabs.value(active);
    if (!items.contains(target)) return {};
    const RibbonLayout groups = ribbon.GroupsLayout();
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

struct KeyTipController::Target {
    QObject* object;
    QRect rect;
    int group;  // position in the container's groups; -1 for tabs
};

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

bool KeyTipController::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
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
    if (!IsActive()) return false;
    HandleModeKey(event);
    return true;
}

void KeyTipController::HandleModeKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: Back(); return;
    case Qt::Key_Left: Move(-1); return;
    case Qt::Key_Right: Move(1); return;
    case Qt::Key_Up: Up(); return;
    case Qt::Key_Down: Down(); return;
    case Qt::Key_Tab: MoveGroup(1); return;
    case Qt::Key_Backtab: MoveGroup(-1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (framed_) Activate(framed_);
        return;
    default: break;
    }
    const QString text = event->text();
    if (text.size() == 1 && text[0].isLetterOrNumber() && !(event->modifiers() & Qt::ControlModifier))
        Type(text[0].toUpper());
}

const RibbonLayout* KeyTipController::ContainerLayout() const {
    if (container_ == ribbon_) return &ribbon_->Layout();
    if (const auto* popup = qobject_cast<const GroupPopup*>(container_.data())) return &popup->Layout();
    return nullptr;
}

QList<KeyTipController::Target> KeyTipController::Targets() const {
    QList<Target> targets;
    if (level_ == Level::Tabs) {
        for (const TabBox& box : ribbon_->Layout().tabs) targets.append({box.tab, box.rect, -1});
        return targets;
    }
    const RibbonLayout* layout = ContainerLayout();
    if (!layout) return targets;
    for (qsizetype i = 0; i < layout->groups.size(); ++i) {
        const GroupBox& group = layout->groups[i];
        if (group.collapsed) {
            targets.append({group.bar, group.dropDown, int(i)});
            continue;
        }
        for (const ButtonBox& box : group.buttons)
            if (box.button->Enabled()) targets.append({box.button, box.rect, int(i)});
    }
    return targets;
}

void KeyTipController::Enter() {
    if (IsActive() || !ribbon_->isVisible()) return;
    ribbon_->CloseDropDowns();
    ribbon_->HideHint();
    savedFocus_ = QApplication::focusWidget();
    if (savedFocus_ && savedFocus_->window() != ribbon_->window()) savedFocus_ = nullptr;
    // The ribbon takes no focus; the focused control just stops taking keys until the mode ends.
    if (savedFocus_) savedFocus_->clearFocus();
    ShowTabLevel();
}

void KeyTipController::ShowTabLevel() {
    level_ = Level::Tabs;
    container_ = ribbon_;
    tips_ = TabKeyTips(*ribbon_);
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
    const RibbonLayout* layout = ContainerLayout();
    for (const Target& target : Targets()) {
        if (level_ == Level::Items && layout && !layout->IsVisible(target.rect)) continue;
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
    if (ribbon_->Layout().groupsHidden) {
        // No room for its groups: choosing the tab is all there is to do.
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
    tips_ = ItemKeyTips(*tab, ribbon_->BarManager());
    typed_.clear();
    framed_ = nullptr;
    Repaint();
}

void KeyTipController::SetFramed(QObject* target) {
    framed_ = target;
    if (target && level_ == Level::Items) {
        for (const Target& t : Targets())
            if (t.object == target) {
                if (container_ == ribbon_)
                    ribbon_->ScrollIntoView(t.rect);
                else if (auto* popup = qobject_cast<GroupPopup*>(container_.data()))
                    popup->ScrollIntoView(t.rect);
                break;
            }
    }
    Repaint();
}

void KeyTipController::FrameFirst(bool last) {
    const QList<Target> targets = Targets();
    if (targets.isEmpty()) {
        SetFramed(nullptr);
        return;
    }
    if (level_ == Level::Tabs) {
        SetFramed(ribbon_->ActiveTab());
        return;
    }
    if (!last) {
        SetFramed(targets.first().object);
        return;
    }
    const int group = targets.last().group;
    for (const Target& target : targets)
        if (target.group == group) {
            SetFramed(target.object);
            return;
        }
}

void KeyTipController::Move(int step) {
    const QList<Target> targets = Targets();
    qsizetype at = -1;
    for (qsizetype i = 0; i < targets.size(); ++i)
        if (targets[i].object == framed_) at = i;
    if (at < 0) {
        FrameFirst();
        return;
    }
    SetFramed(targets[std::clamp<qsizetype>(at + step, 0, targets.size() - 1)].object);
}

void KeyTipController::MoveGroup(int step) {
    if (level_ == Level::Tabs) {
        Down();
        if (level_ == Level::Items && step < 0) FrameFirst(true);
        return;
    }
    const QList<Target> targets = Targets();
    int group = -1;
    for (const Target& target : targets)
        if (target.object == framed_) group = target.group;
    if (group < 0) {
        FrameFirst(step < 0);
        return;
    }
    // The first item of the nearest group that way that has any.
    int to = -1;
    for (const Target& target : targets)
        if (step > 0 ? target.group > group && (to < 0 || target.group < to)
                     : target.group < group && target.group > to)
            to = target.group;
    for (const Target& target : targets)
        if (target.group == to) {
            SetFramed(target.object);
            return;
        }
}

void KeyTipController::Up() {
    if (level_ != Level::Items) return;
    auto* popup = qobject_cast<GroupPopup*>(container_.data());
    if (popup && popup->Bar()) return;  // a group's drop-down has no tab row above it
    if (popup) popup->close();
    ShowTabLevel();
    SetFramed(ribbon_->ActiveTab());
}

void KeyTipController::Down() {
    if (level_ != Level::Tabs) return;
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
