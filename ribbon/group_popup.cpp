#include "ribbon/group_popup.h"

#include "ribbon/frame_focus.h"
#include "ribbon/key_tips.h"
#include "ribbon/look/color_scheme.h"
#include "ribbon/ribbon.h"
#include "ribbon/ribbon_surface.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace ribbon {

namespace {

class DropDownSurface final : public RibbonSurface {
public:
    DropDownSurface(GroupPopup* popup, RibbonSurface* from)
        : RibbonSurface(popup, popup->ribbon(), from), popup_(popup) {}

    const RibbonLayout& shownLayout() const override { return popup_->shownLayout(); }
    void scrollBy(int direction) override { popup_->scrollBy(direction); }
    void scrollIntoView(const QRect& rect) override { popup_->scrollIntoView(rect); }
    TdxBar* groupBar() const override { return popup_->bar(); }
    void close() override { popup_->close(); }

private:
    GroupPopup* popup_;
};

}  // namespace

GroupPopup::GroupPopup(TdxRibbon* ribbon, TdxBar* bar, RibbonSurface* from)
    // Shown without the keyboard and pointer grab a pop-up takes, so that the window manager's keys
    // (Alt+Tab, its window menu) still reach it; what a grab did, the application filter does below.
    : QWidget(ribbon,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus),
      ribbon_(ribbon),
      bar_(bar),
      surface_(new DropDownSurface(this, from)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    connect(ribbon, &TdxRibbon::layoutRecalculated, this, [this] {
        // Widened so far that the group is no longer collapsed: nothing left to drop down.
        const bool stillCollapsed = !bar_ || opener() || [this] {
            const GroupBox* group = ribbon_->shownLayout().findGroup(bar_);
            return group && group->collapsed;
        }();
        if (!stillCollapsed || !relayout()) close();
    });
    // A click on the frame the window manager draws round the ribbon's window, which is already the
    // active one: a request while it is becoming active is the activation itself, and one with the
    // pointer over the window's own area is for a press the window is about to get.
    connect(&FrameFocus::instance(), &FrameFocus::requested, this, [this](WId window) {
        QWidget* top = ribbon_ ? ribbon_->window() : nullptr;
        if (top && window == top->internalWinId() && top->isActiveWindow() && !top->geometry().contains(QCursor::pos()))
            ribbon_->closeDropDowns();
    });
    relayout();
}

GroupPopup::~GroupPopup() {
    // Before the layout it reads goes, and before the hide that closing the window sends it.
    delete surface_;
    surface_ = nullptr;
}

bool GroupPopup::relayout() {
    if (!ribbon_) return false;
    layout_ = ribbon_->dropDownLayout(bar_, scrollOffset_);
    scrollOffset_ = layout_.scrollOffset;
    if (layout_.groupArea.isEmpty()) return false;
    surface_->relaid();
    if (size() != layout_.groupArea.size()) resize(layout_.groupArea.size());
    update();
    return true;
}

void GroupPopup::showUnder(const QRect& anchor) {
    QRect rect(QPoint(anchor.left(), anchor.bottom() + 1), size());
    if (const QScreen* screen = QGuiApplication::screenAt(anchor.center())) {
        const QRect area = screen->availableGeometry();
        if (rect.right() > area.right()) rect.moveRight(area.right());
        if (rect.left() < area.left()) rect.moveLeft(area.left());
        if (rect.bottom() > area.bottom() && anchor.top() - rect.height() >= area.top())
            rect.moveBottom(anchor.top() - 1);
    }
    move(rect.topLeft());
    show();
    shown_.start();
    qApp->installEventFilter(this);
    // Opened while another program has the keyboard (through the accessibility tree): its window
    // takes it, or it would have none to lose when the user goes on elsewhere.
    if (QWidget* window = ribbon_->window(); !window->isActiveWindow()) window->activateWindow();
}

void GroupPopup::scrollBy(int direction) {
    scrollOffset_ = scrolledOffset(layout_, direction);
    relayout();
}

void GroupPopup::scrollIntoView(const QRect& rect) {
    const int offset = offsetShowing(layout_, rect);
    if (offset == scrollOffset_) return;
    scrollOffset_ = offset;
    relayout();
}

void GroupPopup::paintEvent(QPaintEvent* event) {
    if (!ribbon_) return;
    QPainter painter(this);
    // At a fractional scale the last device row and column lie partly past the last logical pixel;
    // painted over this, what blends into them is the area's own edge colour, never the black
    // of a buffer nobody filled.
    painter.fillRect(QRectF(rect()).adjusted(0, 0, 1, 1), ribbon_->scheme().colors().tabRow);
    surface_->paint(painter, event->rect(), nullptr);
}

bool GroupPopup::eventFilter(QObject* watched, QEvent* event) {
    if (!ribbon_ || !watched->isWidgetType()) return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    const RibbonSurface* surface = RibbonSurface::of(window);
    const bool ours = window == ribbon_->window() || (surface && surface->ribbon() == ribbon_);
    // Only the drop-down over all the others answers, as the one a grab would have given the input.
    if (!ours || window == this || ribbon_->dropDown() != surface_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Taken here, so the press that closes a drop-down never lands twice.
        pressOutside(static_cast<QMouseEvent*>(event)->globalPosition().toPoint(),
                     static_cast<QMouseEvent*>(event)->button());
        return true;
    case QEvent::KeyPress:
        // With key tips on, Esc is theirs: one level back.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || ribbon_->keyTips()->isActive()) return false;
        close();
        return true;
    case QEvent::WindowDeactivate:
    case QEvent::Move:
    case QEvent::Hide:
        // Left behind by its window: another window took the keyboard, or the window moved or went.
        if (watched == ribbon_->window()) ribbon_->closeDropDowns();
        return false;
    default: return false;
    }
}

void GroupPopup::pressOutside(QPoint global, Qt::MouseButton button) {
    QPointer<TdxRibbon> ribbon = ribbon_;
    QPointer<GroupPopup> parent = opener();
    TdxBar* bar = bar_;
    const qint64 age = this->age();
    close();
    // The press lands where it was aimed: the drop-down this one came from, or the ribbon.
    if (parent && parent->isVisible()) {
        if (parent->geometry().contains(global))
            parent->surface().press(parent->mapFromGlobal(global), button);
        else
            parent->pressOutside(global, button);
        return;
    }
    if (ribbon) ribbon->pressFromDropDown(ribbon->mapFromGlobal(global), button, bar, age);
}

GroupPopup* GroupPopup::opener() const {
    const RibbonSurface* from = surface_ ? surface_->openedFrom() : nullptr;
    return from ? qobject_cast<GroupPopup*>(from->widget()) : nullptr;
}

void GroupPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    qApp->removeEventFilter(this);
    if (GroupPopup* parent = opener()) {
        parent->surface().hoverFromCursor();
        parent->update();
    }
    if (ribbon_) ribbon_->dropDownClosed(this);
}

}  // namespace ribbon
