#include "group_popup.h"

#include "ribbon.h"
#include "ribbon_surface.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace ribbon {

namespace {

class DropDownSurface final : public RibbonSurface {
public:
    DropDownSurface(GroupPopup* popup, RibbonSurface* from)
        : RibbonSurface(popup, popup->Ribbon(), from), popup_(popup) {}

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
    : QWidget(ribbon, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      ribbon_(ribbon),
      bar_(bar),
      parent_(qobject_cast<GroupPopup*>(from ? from->widget() : nullptr)),
      surface_(new DropDownSurface(this, from)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A press outside is handled here, so the press that closes a drop-down never lands twice.
    setAttribute(Qt::WA_NoMouseReplay);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    connect(ribbon, &TdxRibbon::layoutRecalculated, this, [this] {
        // Widened so far that the group is no longer collapsed: nothing left to drop down.
        const bool stillCollapsed = !bar_ || parent_ || [this] {
            const GroupBox* group = ribbon_->shownLayout().findGroup(bar_);
            return group && group->collapsed;
        }();
        if (!stillCollapsed || !relayout()) close();
    });
    relayout();
}

GroupPopup::~GroupPopup() {
    // Before the layout it reads goes, and before the hide that closing the window sends it.
    delete surface_;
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
    surface_->paint(painter, event->rect(), nullptr);
}

void GroupPopup::mousePressEvent(QMouseEvent* event) {
    // Inside, the surface has seen it already.
    if (!rect().contains(event->position().toPoint())) pressOutside(event->globalPosition().toPoint(), event->button());
}

void GroupPopup::pressOutside(QPoint global, Qt::MouseButton button) {
    QPointer<TdxRibbon> ribbon = ribbon_;
    QPointer<GroupPopup> parent = parent_;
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

void GroupPopup::keyPressEvent(QKeyEvent* event) {
    // Reached only without key tips: they take every key while on.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GroupPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (parent_) {
        parent_->surface().hoverFromCursor();
        parent_->update();
    }
    if (ribbon_) ribbon_->dropDownClosed(this);
}

}  // namespace ribbon
