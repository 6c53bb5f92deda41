#include "ribbon.h"

#include "bar_manager.h"
#include "color_scheme.h"
#include "forms/exception.h"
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
    QPointer<HintWindow> hint;
};

TdxRibbon::TdxRibbon(QWidget* parent) : TControl(parent), d_(std::make_unique<State>()) {
    InstallRibbonAccessibility();
    SetAlign(forms::TAlign::alTop);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TdxRibbon::~TdxRibbon() {
    d_->destroying = true;
    for (const auto& connection : d_->managerConnections) disconnect(connection);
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

void TdxRibbon::RecalculateLayout() {
    if (d_->updateCount > 0 || IsLoading() || d_->destroying) {
        d_->layoutPending = true;
        return;
    }
    d_->layoutPending = false;
    const QList<TdxRibbonTab*> tabs = Tabs();
    if (!d_->activeTab && !tabs.isEmpty()) d_->activeTab = tabs.first();

    RibbonLayoutInput input;
    input.tabs = tabs;
    input.activeTab = d_->activeTab;
    input.barManager = d_->manager;
    input.font = RibbonFont();
    const forms::TCustomImageList* images = d_->manager ? d_->manager->LargeImages() : nullptr;
    input.metrics = d_->scheme->Measure(QFontMetrics(input.font),
                                        images ? QSize(images->Width(), images->Height()) : QSize(32, 32));
    input.width = width();
    input.showTabHeaders = d_->showTabHeaders;
    input.showTabGroups = d_->showTabGroups;
    d_->layout = ComputeRibbonLayout(input);
    d_->layoutWidth = input.width;
    d_->layoutRevision = d_->manager ? d_->manager->Revision() : 0;

    // Pointer state for buttons that are no longer shown goes with them.
    if (d_->hotButton && !d_->layout.FindButton(d_->hotButton)) d_->hotButton = nullptr;
    if (d_->pressedButton && !d_->layout.FindButton(d_->pressedButton)) d_->pressedButton = nullptr;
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
        const auto* help = static_cast<QHelpEvent*>(event);
        const ButtonBox* box = d_->layout.ButtonAt(help->pos());
        if (box && d_->manager && d_->manager->ShowHint() && !box->button->Hint().isEmpty()) {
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
    default:
        break;
    }
    return TControl::event(event);
}

void TdxRibbon::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setFont(RibbonFont());
    RibbonPaintState state;
    state.activeTab = d_->activeTab;
    state.hotTab = d_->hotTab;
    state.hotButton = d_->hotButton;
    state.pressedButton = d_->pressedButton;
    state.largeImages = d_->manager ? d_->manager->LargeImages() : nullptr;
    PaintRibbon(painter, d_->layout, *d_->scheme, state, event->rect());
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
    }
}

void TdxRibbon::mouseMoveEvent(QMouseEvent* event) {
    UpdateHot(event->position().toPoint());
    TControl::mouseMoveEvent(event);
}

void TdxRibbon::mousePressEvent(QMouseEvent* event) {
    HideHint();
    if (event->button() != Qt::LeftButton) return TControl::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    UpdateHot(pos);
    if (const TabBox* tab = d_->layout.TabAt(pos)) {
        SetActiveTab(tab->tab);
        return;
    }
    if (const ButtonBox* box = d_->layout.ButtonAt(pos); box && box->button->Enabled()) {
        d_->pressedButton = box->button;
        InvalidateButton(box->button);
        NotifyButtonStateChanged(box->button);
    }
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

void TdxRibbon::ShowHintFor(const ButtonBox& box) {
    if (!d_->hint) d_->hint = new HintWindow(this);
    // Under the ribbon at the button's left edge, so it never covers the captions.
    const QPoint at = mapToGlobal(QPoint(box.rect.left(), d_->layout.height + 2));
    d_->hint->ShowHint(box.button->Hint(), *d_->scheme, RibbonFont(), at);
}

void TdxRibbon::HideHint() {
    if (d_->hint) d_->hint->hide();
}

}  // namespace ribbon
