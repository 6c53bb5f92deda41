#include "ribbon/ribbon.h"

#include "forms/exception.h"
#include "forms/milestone.h"
#include "forms/pictures/image_list.h"
#include "ribbon/desktop_contrast.h"
#include "ribbon/group_popup.h"
#include "ribbon/hint_window.h"
#include "ribbon/key_tips.h"
#include "ribbon/look/color_scheme.h"
#include "ribbon/look/high_contrast_scheme.h"
#include "ribbon/look/ribbon_layout.h"
#include "ribbon/model/bar_manager.h"
#include "ribbon/model/large_button.h"
#include "ribbon/model/ribbon_tab.h"
#include "ribbon/ribbon_surface.h"

#include <QApplication>
#include <QChildEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWheelEvent>

#include <memory>
#include <optional>
#include <utility>

namespace ribbon {

namespace {

// The minimised ribbon's drop-down: the group area alone, as tall as its groups.
RibbonLayout minimizedDropDownLayout(RibbonLayoutInput input, int scrollOffset) {
    input.minimized = false;
    input.showTabHeaders = false;
    input.windowHeight = -1;
    input.scrollOffset = scrollOffset;
    return computeRibbonLayout(input);
}

// The ribbon's own surface: the tab row and the group area, which every drop-down starts from.
class GroupAreaSurface final : public RibbonSurface {
public:
    explicit GroupAreaSurface(TdxRibbon* ribbon) : RibbonSurface(ribbon, ribbon, nullptr), ribbon_(ribbon) {}

    const RibbonLayout& shownLayout() const override { return ribbon_->shownLayout(); }
    void scrollBy(int direction) override { ribbon_->scrollGroups(direction); }
    void scrollIntoView(const QRect& rect) override { ribbon_->scrollIntoView(rect); }

private:
    TdxRibbon* ribbon_;
};

}  // namespace

// What the tab row shows, as far as a layout pass decides it; hover, the keyboard's frame and
// the drop-downs repaint their own changes.
struct TabRowLook {
    const ColorScheme* scheme = nullptr;
    QFont font;
    const TdxRibbonTab* activeTab = nullptr;
    bool minimized = false;
    int height = 0;
    QRect row;
    QList<std::pair<const TdxRibbonTab*, QRect>> tabs;
    QStringList captions;
    bool operator==(const TabRowLook&) const = default;
};

struct TdxRibbon::State {
    QPointer<TdxBarManager> manager;
    QList<QMetaObject::Connection> managerConnections;
    const ColorScheme* scheme = &ColorSchemes::first();
    // Kept once made: hints and badges hold the scheme they show with.
    std::unique_ptr<HighContrastScheme> highContrast;
    bool highContrastOn = false;
    QPointer<TdxRibbonTab> activeTab;
    bool tabStop = false;
    bool showTabHeaders = true;
    bool showTabGroups = true;
    bool supportNonClientDrawing = false;

    int updateCount = 0;
    bool destroying = false;
    bool layoutPending = false;  // asked for while it could not be done

    RibbonLayout layout;
    // Minimised, the active tab's groups as the drop-down would show them: laid out from this pass's
    // input when first asked for, and dropped by the next pass.
    mutable std::optional<RibbonLayout> groupsLayout;
    // What the last layout pass read; a resize reads its sizes and settings instead of measuring again.
    RibbonLayoutInput layoutInput;
    int layoutWidth = -1;
    quint64 layoutRevision = 0;  // the manager's revision the layout shows
    TabRowLook tabRowLook;  // as the last pass left it
    // What a bracket held back from the screen, repainted when the last one closes.
    QRegion heldBack;
    bool heldBackAll = false;

    RibbonSurface* surface = nullptr;
    QPointer<HintWindow> hint;
    QPointer<QMenu> contextMenu;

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
    SetAlign(forms::TAlign::alTop);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    d_->keyTips = new KeyTipController(this);
    d_->surface = new GroupAreaSurface(this);
    connect(&DesktopContrast::instance(), &DesktopContrast::changed, this, [this] { followContrast(); });
    followContrast();
}

TdxRibbon::~TdxRibbon() {
    d_->destroying = true;
    for (const auto& connection : d_->managerConnections) disconnect(connection);
    if (d_->manager) d_->manager->removeBarArea(this);
    delete d_->groupPopup;
    delete d_->minimizedPopup;
    delete d_->surface;
    delete d_->keyTips;
    d_->keyTips = nullptr;
    delete d_->hint;
    delete d_->contextMenu;
}

TdxBarManager* TdxRibbon::BarManager() const { return d_->manager; }

void TdxRibbon::SetBarManager(TdxBarManager* manager) {
    if (manager == d_->manager) return;
    for (const auto& connection : d_->managerConnections) disconnect(connection);
    d_->managerConnections.clear();
    if (d_->manager) d_->manager->removeBarArea(this);
    d_->manager = manager;
    if (manager) {
        manager->addBarArea(this);
        d_->managerConnections = {
            connect(manager, &TdxBarManager::barRecalculated, this, [this] { barRecalculated(); }),
            connect(manager, &TdxBarManager::barAreasRepaintRequested, this, [this] { barAreasRepaint(); }),
            connect(manager, &TdxBarManager::itemRepaintRequested, this,
                    [this](TdxBarLargeButton* item) {
                        invalidateButton(item);
                        emit buttonChanged(item);
                    }),
            connect(manager, &TdxBarManager::fontChanged, this, [this] { recalculateLayout(); }),
            connect(manager, &TdxBarManager::loadingFinished, this,
                    [this] {
                        if (d_->layoutPending) recalculateLayout();
                    }),
            connect(manager, &QObject::destroyed, this, [this] { recalculateLayout(); }),
        };
    }
    for (TdxRibbonTab* tab : Tabs())
        if (!tab->isLoading()) tab->resolveGroups();
    recalculateLayout();
}

QString TdxRibbon::ColorSchemeName() const { return d_->scheme->Name(); }

void TdxRibbon::SetColorSchemeName(const QString& name) {
    const ColorScheme* scheme = ColorSchemes::find(name);
    if (!scheme || scheme == d_->scheme) return;
    d_->scheme = scheme;
    recalculateLayout();
    emit colorSchemeChanged();
}

const ColorScheme& TdxRibbon::scheme() const { return d_->highContrastOn ? *d_->highContrast : *d_->scheme; }

void TdxRibbon::followContrast() {
    const QPalette palette = QApplication::palette();
    const bool on = DesktopContrast::instance().requested() || isHighContrastPalette(palette);
    if (!on && !d_->highContrastOn) return;
    d_->highContrastOn = on;
    if (on && d_->highContrast)
        *d_->highContrast = HighContrastScheme(palette);
    else if (on)
        d_->highContrast = std::make_unique<HighContrastScheme>(palette);
    recalculateLayout();
    update();
    emit colorSchemeChanged();
}

bool TdxRibbon::TabStop() const { return d_->tabStop; }
void TdxRibbon::SetTabStop(bool tabStop) { d_->tabStop = tabStop; }
bool TdxRibbon::ShowTabHeaders() const { return d_->showTabHeaders; }

void TdxRibbon::SetShowTabHeaders(bool show) {
    if (show == d_->showTabHeaders) return;
    d_->showTabHeaders = show;
    recalculateLayout();
}

bool TdxRibbon::ShowTabGroups() const { return d_->showTabGroups; }

void TdxRibbon::SetShowTabGroups(bool show) {
    if (show == d_->showTabGroups) return;
    d_->showTabGroups = show;
    recalculateLayout();
}

bool TdxRibbon::SupportNonClientDrawing() const { return d_->supportNonClientDrawing; }
void TdxRibbon::SetSupportNonClientDrawing(bool support) { d_->supportNonClientDrawing = support; }

QList<TdxRibbonTab*> TdxRibbon::Tabs() const { return findChildren<TdxRibbonTab*>(Qt::FindDirectChildrenOnly); }

int TdxRibbon::tabCount() const { return int(Tabs().size()); }

TdxRibbonTab* TdxRibbon::tab(int index) const {
    const QList<TdxRibbonTab*> tabs = Tabs();
    if (index < 0 || index >= tabs.size())
        throw forms::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return tabs[index];
}

TdxRibbonTab* TdxRibbon::activeTab() const { return d_->activeTab; }

void TdxRibbon::setActiveTab(TdxRibbonTab* tab) {
    if (!tab || tab == d_->activeTab || tab->parent() != this) return;
    d_->activeTab = tab;
    if (isLoading()) return;
    hideHint();
    d_->scrollOffset = 0;
    // A drop-down shows the groups of the tab it was opened for.
    if (d_->groupPopup) d_->groupPopup->close();
    if (d_->minimizedPopup) d_->minimizedPopup->close();
    recalculateLayout();
    emit activeTabChanged(tab);
}

void TdxRibbon::beginUpdate() { ++d_->updateCount; }

void TdxRibbon::endUpdate() {
    if (d_->updateCount == 0) return;
    if (--d_->updateCount > 0) return;
    if (isLoading() || d_->destroying) return;
    recalculateLayout();
}

bool TdxRibbon::isUpdating() const { return d_->updateCount > 0; }

QFont TdxRibbon::ribbonFont() const { return d_->manager ? d_->manager->Font() : font(); }

const RibbonLayout& TdxRibbon::shownLayout() const { return d_->layout; }
RibbonSurface& TdxRibbon::surface() const { return *d_->surface; }
TdxBarLargeButton* TdxRibbon::hotButton() const { return d_->surface->hotButton(); }
TdxBarLargeButton* TdxRibbon::pressedButton() const { return d_->surface->pressedButton(); }
HintWindow* TdxRibbon::hintWindow() const { return d_->hint; }
KeyTipController* TdxRibbon::keyTips() const { return d_->keyTips; }

bool TdxRibbon::minimized() const { return d_->minimized; }

void TdxRibbon::setMinimized(bool minimized) {
    if (minimized == d_->minimized) return;
    d_->minimized = minimized;
    closeDropDowns();
    hideHint();
    recalculateLayout();
    emit minimizedChanged(minimized);
}

QList<RibbonSurface*> TdxRibbon::dropDowns() const {
    QList<RibbonSurface*> open;
    for (GroupPopup* popup : {d_->groupPopup.data(), d_->minimizedPopup.data()})
        if (popup && popup->isVisible()) open << &popup->surface();
    return open;
}

RibbonSurface* TdxRibbon::dropDown() const { return dropDowns().value(0); }

RibbonSurface* TdxRibbon::openGroupDropDown(TdxBar* bar, RibbonSurface* from) {
    if (!from) from = d_->surface;
    const GroupBox* group = from->shownLayout().findGroup(bar);
    if (!group || !group->collapsed) return nullptr;
    hideHint();
    if (d_->groupPopup) d_->groupPopup->close();
    QWidget* host = from->widget();
    from->scrollIntoView(group->dropDown);
    // Scrolling lays out again and the old layout, with the group it held, is gone.
    group = from->shownLayout().findGroup(bar);
    auto* popup = new GroupPopup(this, bar, from);
    if (popup->shownLayout().groups.isEmpty()) {
        delete popup;
        return nullptr;
    }
    d_->groupPopup = popup;
    popup->showUnder(QRect(host->mapToGlobal(group->rect.topLeft()), group->rect.size()));
    host->update();
    emit dropDownShown(&popup->surface());
    return &popup->surface();
}

RibbonSurface* TdxRibbon::openMinimizedDropDown() {
    if (!d_->minimized || d_->layout.tabRow.isEmpty()) return nullptr;
    hideHint();
    closeDropDowns();
    auto* popup = new GroupPopup(this, nullptr, d_->surface);
    if (popup->shownLayout().groupArea.isEmpty()) {
        delete popup;
        return nullptr;
    }
    d_->minimizedPopup = popup;
    popup->showUnder(QRect(mapToGlobal(QPoint(0, 0)), QSize(width(), d_->layout.tabRow.height())));
    update();
    emit dropDownShown(&popup->surface());
    return &popup->surface();
}

void TdxRibbon::closeDropDowns() {
    if (d_->groupPopup) d_->groupPopup->close();
    if (d_->minimizedPopup) d_->minimizedPopup->close();
}

RibbonSurface* TdxRibbon::dropDownFrom(const RibbonSurface* surface) const {
    GroupPopup* popup = d_->groupPopup;
    return popup && popup->isVisible() && popup->surface().openedFrom() == surface ? &popup->surface() : nullptr;
}

void TdxRibbon::dropDownClosed(GroupPopup* popup) {
    if (d_->destroying) return;
    // The pointer may have left while the drop-down held it: the ribbon's hover is what it is now,
    // unless the drop-down it came from is still up to take it.
    const RibbonSurface* from = popup->surface().openedFrom();
    if (!from || from == d_->surface) d_->surface->hoverFromCursor();
    update();
}

RibbonLayout TdxRibbon::dropDownLayout(const TdxBar* bar, int scrollOffset) const {
    RibbonLayoutInput input = layoutInput();
    if (bar) {
        const TdxRibbonTabGroups* groups = d_->activeTab ? d_->activeTab->Groups() : nullptr;
        for (int i = 0; groups && i < groups->Count(); ++i)
            if (groups->item(i)->ToolBar() == bar) return computeGroupDropDownLayout(input, i);
        return {};
    }
    return d_->minimized ? minimizedDropDownLayout(input, scrollOffset) : RibbonLayout();
}

const RibbonLayout& TdxRibbon::groupsLayout() const {
    if (d_->minimizedPopup && d_->minimizedPopup->isVisible()) return d_->minimizedPopup->shownLayout();
    if (!d_->layoutInput.minimized) return d_->layout;
    if (!d_->groupsLayout) d_->groupsLayout = minimizedDropDownLayout(d_->layoutInput, 0);
    return *d_->groupsLayout;
}

void TdxRibbon::scrollGroups(int direction) {
    const int offset = scrolledOffset(d_->layout, direction);
    if (offset == d_->layout.scrollOffset) return;
    d_->scrollOffset = offset;
    recalculateLayout();
}

void TdxRibbon::scrollIntoView(const QRect& rect) {
    const int offset = offsetShowing(d_->layout, rect);
    if (offset == d_->layout.scrollOffset) return;
    d_->scrollOffset = offset;
    recalculateLayout();
}

QSize TdxRibbon::sizeHint() const { return QSize(width(), d_->layout.height); }

void TdxRibbon::loaded() {
    // The stored Active flags count only until the ribbon itself has loaded.
    TdxRibbonTab* active = nullptr;
    for (TdxRibbonTab* tab : Tabs())
        if (!active && tab->Active()) active = tab;
    TControl::loaded();
    SetAlign(forms::TAlign::alTop);
    if (active) d_->activeTab = active;
    recalculateLayout();
}

void TdxRibbon::tabChanged(TdxRibbonTab*) { recalculateLayout(); }

RibbonLayoutInput TdxRibbon::layoutInput() const {
    RibbonLayoutInput input;
    input.tabs = Tabs();
    input.activeTab = d_->activeTab;
    input.barManager = d_->manager;
    input.font = ribbonFont();
    const forms::TCustomImageList* images = d_->manager ? d_->manager->LargeImages() : nullptr;
    input.metrics =
        d_->scheme->measure(QFontMetrics(input.font), images ? QSize(images->Width(), images->Height()) : QSize());
    input.width = width();
    input.showTabHeaders = d_->showTabHeaders;
    input.showTabGroups = d_->showTabGroups;
    input.minimized = d_->minimized;
    input.windowHeight = window() != this ? window()->height() : -1;
    input.scrollOffset = d_->scrollOffset;
    input.keyTips = tabKeyTips(*this);
    if (d_->activeTab) input.keyTips.insert(itemKeyTips(*d_->activeTab, d_->manager));
    return input;
}

void TdxRibbon::recalculateLayout() {
    // Until the manager and its bars have loaded, neither the font nor the groups are final;
    // the manager's font and the last bar to load each ask again.
    const bool managerLoading = d_->manager && d_->manager->contentLoading();
    if (d_->updateCount > 0 || isLoading() || managerLoading || d_->destroying) {
        d_->layoutPending = true;
        return;
    }
    d_->layoutPending = false;
    const QList<TdxRibbonTab*> tabs = Tabs();
    if (!d_->activeTab && !tabs.isEmpty()) d_->activeTab = tabs.first();

    d_->layoutInput = layoutInput();
    const RibbonLayoutInput& input = d_->layoutInput;
    const QRect oldGroupArea = d_->layout.groupArea;
    d_->layout = computeRibbonLayout(input);
    forms::milestone("ribbon laid out");
    d_->groupsLayout.reset();
    d_->layoutWidth = input.width;
    d_->scrollOffset = d_->layout.scrollOffset;
    d_->layoutRevision = d_->manager ? d_->manager->revision() : 0;

    d_->surface->relaid();

    // SetHeight asks the parent to arrange its children again.
    if (d_->layout.height != height()) SetHeight(d_->layout.height);
    emit layoutRecalculated();

    // A pass that leaves the tab row as it was repaints the group area alone: at a view switch
    // the tabs are a good part of what the ribbon would otherwise draw again unchanged.
    TabRowLook look{d_->scheme, input.font, d_->activeTab, d_->minimized, d_->layout.height, d_->layout.tabRow, {}, {}};
    for (const TabBox& box : d_->layout.tabs) {
        look.tabs.append({box.tab, box.rect});
        look.captions.append(box.tab->Caption());
    }
    const QRect groups = oldGroupArea.united(d_->layout.groupArea);
    const bool tabsAsTheyWere = look == d_->tabRowLook && !groups.isEmpty();
    d_->tabRowLook = std::move(look);
    invalidate(tabsAsTheyWere ? groups : QRect());
}

void TdxRibbon::invalidate(const QRect& rect) {
    if (rect.isNull())
        d_->heldBackAll = true;
    else
        d_->heldBack += rect;
    // Held back, not lost: the last bracket to close repaints it (see ribbon.h).
    if (d_->updateCount > 0 || (d_->manager && d_->manager->isUpdating())) return;
    repaintHeldBack();
}

void TdxRibbon::repaintHeldBack() {
    if (std::exchange(d_->heldBackAll, false))
        update();
    else
        update(d_->heldBack);
    d_->heldBack = QRegion();
}

void TdxRibbon::invalidateButton(const TdxBarLargeButton* button) {
    for (const GroupBox& group : d_->layout.groups)
        for (const ButtonBox& box : group.buttons)
            if (box.button == button) invalidate(box.rect);
}

void TdxRibbon::barRecalculated() {
    // Already laid out since the change (an outer ribbon bracket closed first): nothing to redo.
    if (d_->manager && d_->manager->revision() == d_->layoutRevision && !d_->layoutPending) return;
    recalculateLayout();
}

void TdxRibbon::barAreasRepaint() {
    if (d_->updateCount > 0) return;
    // The bars show in the group area; anything else a change touched has been held back.
    d_->heldBack += d_->layout.groupArea;
    repaintHeldBack();
}

bool TdxRibbon::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ApplicationFontChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ThemeChange:
        // The manager follows the system font; without one the ribbon's own font counts.
        if (d_->manager) d_->manager->refreshFont();
        recalculateLayout();
        break;
    case QEvent::ParentChange:
    case QEvent::Show: watchWindow(); break;
    default: break;
    }
    return TControl::event(event);
}

void TdxRibbon::watchWindow() {
    QWidget* top = window();
    QWidget* parent = parentWidget();
    if (top == this || (top == d_->watchedWindow && parent == d_->watchedParent)) return;
    for (QWidget* old : {d_->watchedWindow.data(), d_->watchedParent.data()})
        if (old) old->removeEventFilter(this);
    d_->watchedWindow = top;
    d_->watchedParent = parent;
    top->installEventFilter(this);
    if (parent && parent != top) parent->installEventFilter(this);
    // On the first show the layout was made for this very window already, while it was built.
    if (d_->layoutPending || d_->layoutWidth != width() || d_->layoutInput.windowHeight != top->height())
        recalculateLayout();
}

bool TdxRibbon::eventFilter(QObject* watched, QEvent* event) {
    // The hint stands at a place on the screen: a window that moves leaves it behind.
    if (event->type() == QEvent::Move && watched == d_->watchedWindow) hideHint();
    // Seen before the parent arranges its children: a new height is in place before they are placed,
    // so the view area is never placed for the height the ribbon had at the old width.
    if (event->type() == QEvent::Resize && !isLoading() &&
        (watched == d_->watchedParent || watched == d_->watchedWindow)) {
        if (watched == d_->watchedParent && width() != d_->watchedParent->width()) {
            resize(d_->watchedParent->width(), height());
        } else {
            // A window too small for a ribbon has none; only crossing that line lays out again.
            RibbonLayoutInput input = d_->layoutInput;
            input.width = width();
            input.windowHeight = window() != this ? window()->height() : -1;
            if (ribbonTooSmall(input) != d_->layout.tooSmall) recalculateLayout();
        }
    }
    return TControl::eventFilter(watched, event);
}

void TdxRibbon::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Minimised, a tab shows as selected only while its groups are dropped down.
    d_->surface->paint(painter, event->rect(), !d_->minimized || dropDown() ? d_->activeTab.data() : nullptr);
}

void TdxRibbon::resizeEvent(QResizeEvent* event) {
    TControl::resizeEvent(event);
    if (width() != d_->layoutWidth) recalculateLayout();
}

void TdxRibbon::tabPressed(TdxRibbonTab* tab) {
    d_->swallowDoubleClick = false;
    setActiveTab(tab);
    if (d_->minimized) openMinimizedDropDown();
}

void TdxRibbon::pressFromDropDown(QPoint pos, Qt::MouseButton button, const TdxBar* bar, qint64 age) {
    if (button == Qt::RightButton) {
        if (d_->layout.tabRow.contains(pos) || d_->layout.groupArea.contains(pos)) showContextMenu(mapToGlobal(pos));
        return;
    }
    if (button != Qt::LeftButton) return;
    // The minimised ribbon's tab pressed again: at double-click speed it restores the ribbon, else it only closes.
    if (const TabBox* tab = d_->layout.tabAt(pos); tab && d_->minimized && !bar) {
        if (tab->tab != d_->activeTab) {
            setActiveTab(tab->tab);
            openMinimizedDropDown();
        } else if (age < QApplication::doubleClickInterval()) {
            setMinimized(false);
            d_->swallowDoubleClick = true;
        }
        return;
    }
    if (const GroupBox* group = d_->layout.collapsedGroupAt(pos); group && group->bar == bar) return;  // toggled shut
    // Anything else of the ribbon gets the press it was aimed at.
    if (rect().contains(pos)) d_->surface->press(pos, Qt::LeftButton);
}

void TdxRibbon::mouseDoubleClickEvent(QMouseEvent* event) {
    // Reached for a tab only: elsewhere the surface takes the second press of a fast pair as a press.
    if (event->button() != Qt::LeftButton) return TControl::mouseDoubleClickEvent(event);
    if (d_->swallowDoubleClick)
        d_->swallowDoubleClick = false;
    else
        setMinimized(!d_->minimized);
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
        if (at >= 0 && at < tabs.size()) setActiveTab(tabs[at]);
    }
    event->accept();
}

void TdxRibbon::childEvent(QChildEvent* event) {
    // A tab deleted at run time; at ChildRemoved it is no longer among the children.
    if (event->type() == QEvent::ChildRemoved && !d_->destroying && !isLoading()) recalculateLayout();
    TControl::childEvent(event);
}

void TdxRibbon::ShowHint(const QString& text, const QRect& anchor, int below) {
    if (!d_->hint) d_->hint = new HintWindow(this);
    d_->hint->ShowHint(text, scheme(), ribbonFont(), anchor, below);
}

void TdxRibbon::hideHint() {
    if (d_->hint) d_->hint->hide();
}

QMenu* TdxRibbon::contextMenu() const { return d_->contextMenu; }

void TdxRibbon::showContextMenu(QPoint global, bool fromKeyboard) {
    if (d_->layout.tabs.isEmpty() && d_->layout.groupArea.isEmpty()) return;
    hideHint();
    if (!fromKeyboard) {
        d_->keyTips->leave();
        closeDropDowns();
    }
    if (!d_->contextMenu) {
        d_->contextMenu = new QMenu(this);
        QAction* minimize = d_->contextMenu->addAction(QStringLiteral("Minimize the Ribbon"));
        minimize->setCheckable(true);
        connect(minimize, &QAction::triggered, this, [this](bool checked) {
            d_->keyTips->leave();
            setMinimized(checked);
        });
        // The pointer may have left while the menu held it; once the menu is gone, hover what is under it now.
        connect(
            d_->contextMenu, &QMenu::aboutToHide, this,
            [this] {
                d_->surface->hoverFromCursor();
                emit contextMenuClosed();
            },
            Qt::QueuedConnection);
    }
    QAction* minimize = d_->contextMenu->actions().constFirst();
    minimize->setChecked(d_->minimized);
    // From the keyboard the first item is the one it is on, as in any menu opened by a key.
    d_->contextMenu->popup(global);
    if (fromKeyboard) d_->contextMenu->setActiveAction(minimize);
    emit contextMenuShown();
}

}  // namespace ribbon
