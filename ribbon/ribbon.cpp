#include "ribbon.h"

#include "bar_manager.h"
#include "color_scheme.h"
#include "forms/exception.h"
#include "group_popup.h"
#include "key_tips.h"
#include "forms/image_list.h"
#include "hint_window.h"
#include "large_button.h"
#include "ribbon_accessibility.h"
#include "ribbon_layout.h"
#include "ribbon_painter.h"
#include "ribbon_tab.h"

#include <QApplication>
#include <QChildEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

namespace ribbon {

struct TdxRibbon::State {
    QPointer<TdxBarManager> manager;
    QList<QMetaObject::Connection> managerConnections;
    const ColorScheme* scheme = &ColorSchemes::First();
    QPointer<TdxRibbonTab> activeTab;
    bool tabStop = false;
    bool showTabHeaders = true;
    bool showTabGroups = true;
    bool supportNonClientDrawing = false;

    int updateCount = 0;
    bool destroying = false;
    bool layoutPending = false;   // asked for while it could not be done
    bool repaintPending = false;  // held back by an open bracket

    RibbonLayout layout;
    int layoutWidth = -1;
    quint64 layoutRevision = 0;  // the manager's revision the layout shows

    QPointer<TdxRibbonTab> hotTab;
    QPointer<TdxBarLargeButton> hotButton;
    QPointer<TdxBarLargeButton> pressedButton;
    QPointer<TdxBar> hotGroup;
    int hotScroll = 0;
    QPointer<HintWindow> hint;
    QTimer hintTimer;

    bool minimized = false;
    int scrollOffset = 0;
    QPointer<GroupPopup> minimizedPopup;
    QPointer<GroupPopup> groupPopup;  // a collapsed group's, opened from the ribbon or the minimised drop-down
    bool swallowDoubleClick = false;  // the press of a double-click already restored the ribbon
    int wheelDelta = 0;
    QPointer<QWidget> watchedWindow;
    QPointer<QWidget> watchedParent;
    KeyTipController* keyTips = nullptr;
};

TdxRibbon::TdxRibbon(QWidget* parent) : TControl(parent), d_(std::make_unique<State>()) {
    InstallRibbonAccessibility();
    SetAlign(forms::TAlign::alTop);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    d_->hintTimer.setSingleShot(true);
    d_->hintTimer.setInterval(kHintDelayMs);
    connect(&d_->hintTimer, &QTimer::timeout, this, [this] { HintTimeout(); });
    d_->keyTips = new KeyTipController(this);
}

TdxRibbon::~TdxRibbon() {
    d_->destroying = true;
    for (const auto& connection : d_->managerConnections) disconnect(connection);
    delete d_->keyTips;
    d_->keyTips = nullptr;
    delete d_->groupPopup;
    delete d_->minimizedPopup;
    delete d_->hint;
}

TdxBarManager* TdxRibbon::BarManager() const { return d_->manager; }

void TdxRibbon::SetBarManager(TdxBarManager* manager) {
    if (manager == d_->manager) return;
    for (const auto& connection : d_->managerConnections) disconnect(connection);
    d_->managerConnections.clear();
    d_->manager = manager;
    if (manager) {
        d_->managerConnections = {
            connect(manager, &TdxBarManager::BarRecalculated, this, [this] { BarRecalculated(); }),
            connect(manager, &TdxBarManager::BarAreasRepaintRequested, this, [this] { BarAreasRepaint(); }),
            connect(manager, &TdxBarManager::ItemRepaintRequested, this,
                    [this](TdxBarLargeButton* item) {
                        InvalidateButton(item);
                        NotifyButtonStateChanged(item);
                    }),
            connect(manager, &TdxBarManager::FontChanged, this, [this] { RecalculateLayout(); }),
            connect(manager, &TdxBarManager::LoadingFinished, this,
                    [this] {
                        if (d_->layoutPending) RecalculateLayout();
                    }),
            connect(manager, &QObject::destroyed, this, [this] { RecalculateLayout(); }),
        };
    }
    for (TdxRibbonTab* tab : Tabs())
        if (!tab->IsLoading()) tab->ResolveGroups();
    RecalculateLayout();
}

QString TdxRibbon::ColorSchemeName() const { return d_->scheme->Name(); }

void TdxRibbon::SetColorSchemeName(const QString& name) {
    const ColorScheme* scheme = ColorSchemes::Find(name);
    if (!scheme || scheme == d_->scheme) return;
    d_->scheme = scheme;
    RecalculateLayout();
    emit ColorSchemeChanged();
}

const ColorScheme& TdxRibbon::Scheme() const { return *d_->scheme; }

bool TdxRibbon::TabStop() const { return d_->tabStop; }
void TdxRibbon::SetTabStop(bool tabStop) { d_->tabStop = tabStop; }
bool TdxRibbon::ShowTabHeaders() const { return d_->showTabHeaders; }

void TdxRibbon::SetShowTabHeaders(bool show) {
    if (show == d_->showTabHeaders) return;
    d_->showTabHeaders = show;
    RecalculateLayout();
}

bool TdxRibbon::ShowTabGroups() const { return d_->showTabGroups; }

void TdxRibbon::SetShowTabGroups(bool show) {
    if (show == d_->showTabGroups) return;
    d_->showTabGroups = show;
    RecalculateLayout();
}

bool TdxRibbon::SupportNonClientDrawing() const { return d_->supportNonClientDrawing; }
void TdxRibbon::SetSupportNonClientDrawing(bool support) { d_->supportNonClientDrawing = support; }

QList<TdxRibbonTab*> TdxRibbon::Tabs() const { return findChildren<TdxRibbonTab*>(Qt::FindDirectChildrenOnly); }

int TdxRibbon::TabCount() const { return int(Tabs().size()); }

TdxRibbonTab* TdxRibbon::Tab(int index) const {
    const QList<TdxRibbonTab*> tabs = Tabs();
    if (index < 0 || index >= tabs.size())
        throw forms::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return tabs[index];
}

TdxRibbonTab* TdxRibbon::ActiveTab() const { return d_->activeTab; }

void TdxRibbon::SetActiveTab(TdxRibbonTab* tab) {
    if (!tab || tab == d_->activeTab || tab->parent() != this) return;
    d_->activeTab = tab;
    if (IsLoading()) return;
    HideHint();
    d_->scrollOffset = 0;
    // A drop-down shows the groups of the tab it was opened for.
    if (d_->groupPopup) d_->groupPopup->close();
    if (d_->minimizedPopup) d_->minimizedPopup->close();
    RecalculateLayout();
    emit ActiveTabChanged(tab);
}

void TdxRibbon::BeginUpdate() { ++d_->updateCount; }

void TdxRibbon::EndUpdate() {
    if (d_->updateCount == 0) return;
    if (--d_->updateCount > 0) return;
    if (IsLoading() || d_->destroying) return;
    RecalculateLayout();
}

bool TdxRibbon::IsUpdating() const { return d_->updateCount > 0; }

QFont TdxRibbon::RibbonFont() const { return d_->manager ? d_->manager->Font() : font(); }

const RibbonLayout& TdxRibbon::Layout() const { return d_->layout; }
TdxBarLargeButton* TdxRibbon::HotButton() const { return d_->hotButton; }
TdxBarLargeButton* TdxRibbon::PressedButton() const { return d_->pressedButton; }
HintWindow* TdxRibbon::Hint() const { return d_->hint; }
KeyTipController* TdxRibbon::KeyTips() const { return d_->keyTips; }

bool TdxRibbon::Minimized() const { return d_->minimized; }

void TdxRibbon::SetMinimized(bool minimized) {
    if (minimized == d_->minimized) return;
    d_->minimized = minimized;
    CloseDropDowns();
    HideHint();
    RecalculateLayout();
}

GroupPopup* TdxRibbon::DropDown() const {
    if (d_->groupPopup && d_->groupPopup->isVisible()) return d_->groupPopup;
    if (d_->minimizedPopup && d_->minimizedPopup->isVisible()) return d_->minimizedPopup;
    return nullptr;
}

GroupPopup* TdxRibbon::OpenGroupDropDown(TdxBar* bar, GroupPopup* from) {
    const RibbonLayout& layout = from ? from->Layout() : d_->layout;
    const GroupBox* group = layout.FindGroup(bar);
    if (!group || !group->collapsed) return nullptr;
    HideHint();
    if (d_->groupPopup) d_->groupPopup->close();
    QWidget* host = from ? static_cast<QWidget*>(from) : this;
    if (from) from->ScrollIntoView(group->dropDown);
    else ScrollIntoView(group->dropDown);
    group = (from ? from->Layout() : d_->layout).FindGroup(bar);
    auto* popup = new GroupPopup(this, bar, from);
    if (popup->Layout().groups.isEmpty()) {
        delete popup;
        return nullptr;
    }
    d_->groupPopup = popup;
    if (from) from->SetChildPopup(popup);
    popup->ShowUnder(QRect(host->mapToGlobal(group->rect.topLeft()), group->rect.size()));
    host->update();
    return popup;
}

GroupPopup* TdxRibbon::OpenMinimizedDropDown() {
    if (!d_->minimized || d_->layout.tabRow.isEmpty()) return nullptr;
    HideHint();
    CloseDropDowns();
    auto* popup = new GroupPopup(this, nullptr, nullptr);
    if (popup->Layout().groupArea.isEmpty()) {
        delete popup;
        return nullptr;
    }
    d_->minimizedPopup = popup;
    popup->ShowUnder(QRect(mapToGlobal(QPoint(0, 0)), QSize(width(), d_->layout.tabRow.height())));
    update();
    return popup;
}

void TdxRibbon::CloseDropDowns() {
    if (d_->groupPopup) d_->groupPopup->close();
    if (d_->minimizedPopup) d_->minimizedPopup->close();
}

void TdxRibbon::DropDownClosed(GroupPopup*) {
    if (!d_->destroying) update();
}

RibbonLayout TdxRibbon::DropDownLayout(const TdxBar* bar, int scrollOffset) const {
    RibbonLayoutInput input = LayoutInput();
    if (bar) {
        const TdxRibbonTabGroups* groups = d_->activeTab ? d_->activeTab->Groups() : nullptr;
        for (int i = 0; groups && i < groups->Count(); ++i)
            if (groups->Item(i)->ToolBar() == bar) return ComputeGroupDropDownLayout(input, i);
        return {};
    }
    if (!d_->minimized) return {};
    input.minimized = false;
    input.showTabHeaders = false;
    input.windowHeight = -1;
    input.scrollOffset = scrollOffset;
    return ComputeRibbonLayout(input);
}

RibbonLayout TdxRibbon::GroupsLayout() const {
    if (d_->minimizedPopup && d_->minimizedPopup->isVisible()) return d_->minimizedPopup->Layout();
    if (d_->minimized) return DropDownLayout(nullptr);
    return d_->layout;
}

void TdxRibbon::ScrollGroups(int direction) {
    const int offset = ScrolledOffset(d_->layout, direction);
    if (offset == d_->layout.scrollOffset) return;
    d_->scrollOffset = offset;
    RecalculateLayout();
}

void TdxRibbon::ScrollIntoView(const QRect& rect) {
    const int offset = OffsetShowing(d_->layout, rect);
    if (offset == d_->layout.scrollOffset) return;
    d_->scrollOffset = offset;
    RecalculateLayout();
}

QSize TdxRibbon::sizeHint() const { return QSize(width(), d_->layout.height); }

void TdxRibbon::Loaded() {
    // The stored Active flags count only until the ribbon itself has loaded.
    TdxRibbonTab* active = nullptr;
    for (TdxRibbonTab* tab : Tabs())
        if (!active && tab->Active()) active = tab;
    TControl::Loaded();
    SetAlign(forms::TAlign::alTop);
    if (active) d_->activeTab = active;
    RecalculateLayout();
}

void TdxRibbon::TabChanged(TdxRibbonTab*) { RecalculateLayout(); }

RibbonLayoutInput TdxRibbon::LayoutInput() const {
    RibbonLayoutInput input;
    input.tabs = Tabs();
    input.activeTab = d_->activeTab;
    input.barManager = d_->manager;
    input.font = RibbonFont();
    const forms::TCustomImageList* images = d_->manager ? d_->manager->LargeImages() : nullptr;
    input.metrics = d_->scheme->Measure(QFontMetrics(input.font),
                                        images ? QSize(images->Width(), images->Height()) : QSize(32, 32));
    input.width = width();
    input.showTabHeaders = d_->showTabHeaders;
    input.showTabGroups = d_->showTabGroups;
    input.minimized = d_->minimized;
    input.windowHeight = window() != this ? window()->height() : -1;
    input.scrollOffset = d_->scrollOffset;
    return input;
}

void TdxRibbon::RecalculateLayout() {
    // Until the manager and its bars have loaded, neither the font nor the groups are final;
    // the manager's font and the last bar to load each ask again.
    const bool managerLoading = d_->manager && d_->manager->ContentLoading();
    if (d_->updateCount > 0 || IsLoading() || managerLoading || d_->destroying) {
        d_->layoutPending = true;
        return;
    }
    d_->layoutPending = false;
    const QList<TdxRibbonTab*> tabs = Tabs();
    if (!d_->activeTab && !tabs.isEmpty()) d_->activeTab = tabs.first();

    const RibbonLayoutInput input = LayoutInput();
    d_->layout = ComputeRibbonLayout(input);
    d_->layoutWidth = input.width;
    d_->scrollOffset = d_->layout.scrollOffset;
    d_->layoutRevision = d_->manager ? d_->manager->Revision() : 0;

    // Pointer state for buttons that are no longer shown goes with them.
    if (d_->hotButton && !d_->layout.FindButton(d_->hotButton)) d_->hotButton = nullptr;
    if (d_->pressedButton && !d_->layout.FindButton(d_->pressedButton)) d_->pressedButton = nullptr;
    if (d_->hotGroup && !d_->layout.FindGroup(d_->hotGroup)) d_->hotGroup = nullptr;
    if (!d_->hotButton) d_->hintTimer.stop();
    if (d_->hint && d_->hint->isVisible() && !d_->hotButton) HideHint();

    // SetHeight asks the parent to arrange its children again.
    if (d_->layout.height != height()) SetHeight(d_->layout.height);
    emit LayoutRecalculated();
    Invalidate();
}

void TdxRibbon::Invalidate(const QRect& rect) {
    if (d_->updateCount > 0 || (d_->manager && d_->manager->IsUpdating())) {
        d_->repaintPending = true;
        return;
    }
    if (rect.isNull())
        update();
    else
        update(rect);
}

void TdxRibbon::InvalidateButton(const TdxBarLargeButton* button) {
    for (const GroupBox& group : d_->layout.groups)
        for (const ButtonBox& box : group.buttons)
            if (box.button == button) Invalidate(box.rect);
}

void TdxRibbon::BarRecalculated() {
    // Already laid out since the change (an outer ribbon bracket closed first): nothing to redo.
    if (d_->manager && d_->manager->Revision() == d_->layoutRevision && !d_->layoutPending) return;
    RecalculateLayout();
}

void TdxRibbon::BarAreasRepaint() {
    if (d_->updateCount > 0) {
        d_->repaintPending = true;
        return;
    }
    d_->repaintPending = false;
    update();
}

bool TdxRibbon::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        // Asked for explicitly (the platform's help key): shown at once, as the delay would.
        const auto* help = static_cast<QHelpEvent*>(event);
        const ButtonBox* box = d_->layout.ButtonAt(help->pos());
        if (box && d_->manager && d_->manager->ShowHint() && !box->button->Hint().isEmpty() && !d_->keyTips->IsActive()) {
            ShowHintFor(*box);
        } else {
            HideHint();
            event->ignore();
        }
        return true;
    }
    case QEvent::ApplicationFontChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ThemeChange:
        // The manager follows the system font; without one the ribbon's own font counts.
        if (d_->manager) d_->manager->RefreshFont();
        RecalculateLayout();
        break;
    case QEvent::ParentChange:
    case QEvent::Show:
        WatchWindow();
        break;
    default:
        break;
    }
    return TControl::event(event);
}

void TdxRibbon::WatchWindow() {
    QWidget* top = window();
    QWidget* parent = parentWidget();
    if (top == this || (top == d_->watchedWindow && parent == d_->watchedParent)) return;
    for (QWidget* old : {d_->watchedWindow.data(), d_->watchedParent.data()})
        if (old) old->removeEventFilter(this);
    d_->watchedWindow = top;
    d_->watchedParent = parent;
    top->installEventFilter(this);
    if (parent && parent != top) parent->installEventFilter(this);
    RecalculateLayout();
}

bool TdxRibbon::eventFilter(QObject* watched, QEvent* event) {
    // Seen before the parent arranges its children: a new height is in place before they are placed,
    // so the view area is never placed for the height the ribbon had at the old width.
    if (event->type() == QEvent::Resize && !IsLoading() && (watched == d_->watchedParent || watched == d_->watchedWindow)) {
        if (watched == d_->watchedParent && width() != d_->watchedParent->width()) {
            resize(d_->watchedParent->width(), height());
        } else {
            // A window too low for the group area shows only the tab row; only crossing that line lays out again.
            const RibbonLayoutInput input = LayoutInput();
            const bool tooLow = input.windowHeight >= 0 && input.windowHeight < input.metrics.minWindowHeight;
            const bool hidden = d_->layout.groupsHidden && width() >= input.metrics.minGroupAreaWidth;
            if (tooLow != hidden) RecalculateLayout();
        }
    }
    return TControl::eventFilter(watched, event);
}

void TdxRibbon::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setFont(RibbonFont());
    RibbonPaintState state;
    // Minimised, a tab shows as selected only while its groups are dropped down.
    state.activeTab = !d_->minimized || DropDown() ? d_->activeTab.data() : nullptr;
    state.hotTab = d_->hotTab;
    state.hotButton = d_->hotButton;
    state.pressedButton = d_->pressedButton;
    state.hotGroup = d_->hotGroup;
    state.hotScroll = d_->hotScroll;
    if (d_->groupPopup && d_->groupPopup->isVisible() && !d_->groupPopup->ParentPopup())
        state.openGroup = d_->groupPopup->Bar();
    state.largeImages = d_->manager ? d_->manager->LargeImages() : nullptr;
    const bool keys = d_->keyTips && d_->keyTips->IsActive() && d_->keyTips->Container() == this;
    if (keys) {
        state.framed = d_->keyTips->Framed();
        state.keyTips = &d_->keyTips->Tips();
        state.typed = d_->keyTips->Typed();
    }
    PaintRibbon(painter, d_->layout, *d_->scheme, state, event->rect());
    if (keys) PaintKeyboard(painter, d_->layout, *d_->scheme, state, rect());
}

void TdxRibbon::resizeEvent(QResizeEvent* event) {
    TControl::resizeEvent(event);
    if (width() != d_->layoutWidth) RecalculateLayout();
}

void TdxRibbon::UpdateHot(QPoint pos) {
    TdxRibbonTab* tab = nullptr;
    if (const TabBox* box = d_->layout.TabAt(pos)) tab = box->tab;
    TdxBarLargeButton* button = nullptr;
    if (const ButtonBox* box = d_->layout.ButtonAt(pos); box && box->button->Enabled()) button = box->button;
    TdxBar* group = nullptr;
    if (const GroupBox* box = d_->layout.CollapsedGroupAt(pos)) group = box->bar;
    const int scroll = d_->layout.ScrollAt(pos);

    if (tab != d_->hotTab) {
        if (const TabBox* old = d_->layout.FindTab(d_->hotTab)) Invalidate(old->rect.adjusted(0, 0, 0, 1));
        d_->hotTab = tab;
        if (const TabBox* now = d_->layout.FindTab(tab)) Invalidate(now->rect.adjusted(0, 0, 0, 1));
    }
    if (button != d_->hotButton) {
        if (d_->hint && d_->hint->isVisible()) HideHint();
        InvalidateButton(d_->hotButton);
        d_->hotButton = button;
        InvalidateButton(button);
        // The delay runs from when the pointer comes to rest on a new button.
        if (button)
            d_->hintTimer.start();
        else
            d_->hintTimer.stop();
    }
    if (group != d_->hotGroup) {
        if (const GroupBox* old = d_->layout.FindGroup(d_->hotGroup)) Invalidate(old->rect);
        d_->hotGroup = group;
        if (const GroupBox* now = d_->layout.FindGroup(group)) Invalidate(now->rect);
    }
    if (scroll != d_->hotScroll) {
        d_->hotScroll = scroll;
        Invalidate(d_->layout.scrollLeft.united(d_->layout.scrollRight));
    }
}

void TdxRibbon::mouseMoveEvent(QMouseEvent* event) {
    UpdateHot(event->position().toPoint());
    TControl::mouseMoveEvent(event);
}

void TdxRibbon::mousePressEvent(QMouseEvent* event) {
    d_->swallowDoubleClick = false;
    HideHint();
    if (event->button() != Qt::LeftButton) return TControl::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    UpdateHot(pos);
    if (const TabBox* tab = d_->layout.TabAt(pos)) {
        SetActiveTab(tab->tab);
        if (d_->minimized) OpenMinimizedDropDown();
        return;
    }
    if (const int scroll = d_->layout.ScrollAt(pos)) {
        ScrollGroups(scroll);
        return;
    }
    if (const GroupBox* group = d_->layout.CollapsedGroupAt(pos)) {
        OpenGroupDropDown(group->bar);
        return;
    }
    if (const ButtonBox* box = d_->layout.ButtonAt(pos); box && box->button->Enabled()) {
        d_->pressedButton = box->button;
        InvalidateButton(box->button);
        NotifyButtonStateChanged(box->button);
    }
}

void TdxRibbon::PressFromDropDown(QPoint pos, const TdxBar* bar, qint64 age) {
    // The minimised ribbon's tab pressed again: at double-click speed it restores the ribbon, else it only closes.
    if (const TabBox* tab = d_->layout.TabAt(pos); tab && d_->minimized && !bar) {
        if (tab->tab != d_->activeTab) {
            SetActiveTab(tab->tab);
            OpenMinimizedDropDown();
        } else if (age < QApplication::doubleClickInterval()) {
            SetMinimized(false);
            d_->swallowDoubleClick = true;
        }
        return;
    }
    if (const GroupBox* group = d_->layout.CollapsedGroupAt(pos); group && group->bar == bar) return;  // toggled shut
    if (!rect().contains(pos)) return;
    // Anything else of the ribbon gets the press it was aimed at.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), QPointF(mapToGlobal(pos)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&press);
}

void TdxRibbon::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !d_->pressedButton) return TControl::mouseReleaseEvent(event);
    QPointer<TdxBarLargeButton> pressed = d_->pressedButton;
    d_->pressedButton = nullptr;
    InvalidateButton(pressed);
    NotifyButtonStateChanged(pressed);
    const QPoint pos = event->position().toPoint();
    UpdateHot(pos);
    const ButtonBox* box = d_->layout.ButtonAt(pos);
    if (box && box->button == pressed) pressed->Click();
}

void TdxRibbon::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && d_->layout.TabAt(event->position().toPoint())) {
        if (d_->swallowDoubleClick)
            d_->swallowDoubleClick = false;
        else
            SetMinimized(!d_->minimized);
        return;
    }
    // Elsewhere the second press of a fast pair is a press like any other.
    mousePressEvent(event);
}

void TdxRibbon::wheelEvent(QWheelEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (!d_->layout.tabRow.contains(pos) && !d_->layout.groupArea.contains(pos)) return TControl::wheelEvent(event);
    const int delta = event->angleDelta().y();
    if ((delta > 0) != (d_->wheelDelta > 0)) d_->wheelDelta = 0;
    d_->wheelDelta += delta;
    const QList<TdxRibbonTab*> tabs = Tabs();
    // One tab per notch, up towards the first; fractions of a notch add up; no wrapping at the ends.
    while (std::abs(d_->wheelDelta) >= QWheelEvent::DefaultDeltasPerStep) {
        const int step = d_->wheelDelta > 0 ? -1 : 1;
        d_->wheelDelta -= -step * QWheelEvent::DefaultDeltasPerStep;
        const qsizetype at = tabs.indexOf(d_->activeTab) + step;
        if (at >= 0 && at < tabs.size()) SetActiveTab(tabs[at]);
    }
    event->accept();
}

void TdxRibbon::leaveEvent(QEvent* event) {
    HideHint();
    UpdateHot(QPoint(-1, -1));
    TControl::leaveEvent(event);
}

void TdxRibbon::childEvent(QChildEvent* event) {
    // A tab deleted at run time; at ChildRemoved it is no longer among the children.
    if (event->type() == QEvent::ChildRemoved && !d_->destroying && !IsLoading()) RecalculateLayout();
    TControl::childEvent(event);
}

void TdxRibbon::HintTimeout() {
    if (!d_->hotButton || d_->pressedButton || !d_->manager || !d_->manager->ShowHint()) return;
    if ((d_->keyTips && d_->keyTips->IsActive()) || DropDown()) return;
    if (d_->hotButton->Hint().isEmpty()) return;
    if (const ButtonBox* box = d_->layout.FindButton(d_->hotButton)) ShowHintFor(*box);
}

void TdxRibbon::ShowHintFor(const ButtonBox& box) {
    if (!d_->hint) d_->hint = new HintWindow(this);
    // Under the ribbon at the button's left edge, so it never covers the captions.
    const QRect anchor(mapToGlobal(box.rect.topLeft()), box.rect.size());
    d_->hint->ShowHint(box.button->Hint(), *d_->scheme, RibbonFont(), anchor, mapToGlobal(QPoint(0, d_->layout.height + 2)).y());
}

void TdxRibbon::HideHint() {
    d_->hintTimer.stop();
    if (d_->hint) d_->hint->hide();
}

}  // namespace ribbon
