#include "group_popup.h"

#include "bar_manager.h"
#include "key_tips.h"
#include "large_button.h"
#include "ribbon.h"
#include "ribbon_painter.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace ribbon {

GroupPopup::GroupPopup(TdxRibbon* ribbon, TdxBar* bar, GroupPopup* parentPopup)
    : QWidget(ribbon, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      ribbon_(ribbon),
      bar_(bar),
      parent_(parentPopup) {
    setAttribute(Qt::WA_DeleteOnClose);
    // A press outside is handled here, so the press that closes a drop-down never lands twice.
    setAttribute(Qt::WA_NoMouseReplay);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    connect(ribbon, &TdxRibbon::LayoutRecalculated, this, [this] {
        // Widened so far that the group is no longer collapsed: nothing left to drop down.
        const bool stillCollapsed = !bar_ || parent_ || [this] {
            const GroupBox* group = ribbon_->Layout().FindGroup(bar_);
            return group && group->collapsed;
        }();
        if (!stillCollapsed || !Relayout()) close();
    });
    Relayout();
}

GroupPopup::~GroupPopup() = default;

bool GroupPopup::Relayout() {
    if (!ribbon_) return false;
    layout_ = ribbon_->DropDownLayout(bar_, scrollOffset_);
    scrollOffset_ = layout_.scrollOffset;
    if (layout_.groupArea.isEmpty()) return false;
    if (hot_ && !layout_.FindButton(hot_)) hot_ = nullptr;
    if (pressed_ && !layout_.FindButton(pressed_)) pressed_ = nullptr;
    if (size() != layout_.groupArea.size()) resize(layout_.groupArea.size());
    update();
    return true;
}

void GroupPopup::ShowUnder(const QRect& anchor) {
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

void GroupPopup::Scroll(int direction) {
    scrollOffset_ = ScrolledOffset(layout_, direction);
    Relayout();
}

void GroupPopup::ScrollIntoView(const QRect& rect) {
    const int offset = OffsetShowing(layout_, rect);
    if (offset == scrollOffset_) return;
    scrollOffset_ = offset;
    Relayout();
}

void GroupPopup::paintEvent(QPaintEvent* event) {
    if (!ribbon_) return;
    QPainter painter(this);
    painter.setFont(ribbon_->RibbonFont());
    RibbonPaintState state;
    state.hotButton = hot_;
    state.pressedButton = pressed_;
    state.hotGroup = hotGroup_;
    state.openGroup = child_ ? child_->Bar() : nullptr;
    state.hotScroll = hotScroll_;
    state.largeImages = ribbon_->BarManager() ? ribbon_->BarManager()->LargeImages() : nullptr;
    const KeyTipController* keys = ribbon_->KeyTips();
    if (keys->IsActive() && keys->Container() == this) {
        state.framed = keys->Framed();
        state.keyTips = &keys->Tips();
        state.typed = keys->Typed();
    }
    PaintRibbon(painter, layout_, ribbon_->Scheme(), state, event->rect());
    PaintKeyboard(painter, layout_, ribbon_->Scheme(), state, rect());
}

void GroupPopup::UpdateHot(QPoint pos) {
    TdxBarLargeButton* button = nullptr;
    if (const ButtonBox* box = layout_.ButtonAt(pos); box && box->button->Enabled()) button = box->button;
    TdxBar* group = nullptr;
    if (const GroupBox* box = layout_.CollapsedGroupAt(pos)) group = box->bar;
    const int scroll = layout_.ScrollAt(pos);
    if (button != hot_ || group != hotGroup_ || scroll != hotScroll_) {
        hot_ = button;
        hotGroup_ = group;
        hotScroll_ = scroll;
        update();
    }
}

void GroupPopup::mouseMoveEvent(QMouseEvent* event) { UpdateHot(event->position().toPoint()); }

void GroupPopup::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    if (!rect().contains(pos))
        PressOutside(event->globalPosition().toPoint());
    else
        PressInside(pos);
}

void GroupPopup::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a fast pair may come as this alone: it is a press like any other.
    mousePressEvent(event);
}

void GroupPopup::PressInside(QPoint pos) {
    UpdateHot(pos);
    if (const int scroll = layout_.ScrollAt(pos)) {
        Scroll(scroll);
        return;
    }
    if (const GroupBox* group = layout_.CollapsedGroupAt(pos)) {
        ribbon_->OpenGroupDropDown(group->bar, this);
        return;
    }
    if (const ButtonBox* box = layout_.ButtonAt(pos); box && box->button->Enabled()) {
        pressed_ = box->button;
        update();
    }
}

void GroupPopup::PressOutside(QPoint global) {
    QPointer<TdxRibbon> ribbon = ribbon_;
    QPointer<GroupPopup> parent = parent_;
    TdxBar* bar = bar_;
    const qint64 age = Age();
    close();
    // The press lands where it was aimed: the drop-down this one came from, or the ribbon.
    if (parent && parent->isVisible()) {
        if (parent->geometry().contains(global))
            parent->PressInside(parent->mapFromGlobal(global));
        else
            parent->PressOutside(global);
        return;
    }
    if (ribbon) ribbon->PressFromDropDown(ribbon->mapFromGlobal(global), bar, age);
}

void GroupPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    QPointer<TdxBarLargeButton> pressed = pressed_;
    pressed_ = nullptr;
    update();
    const ButtonBox* box = layout_.ButtonAt(event->position().toPoint());
    if (!box || box->button != pressed) return;
    QPointer<TdxRibbon> ribbon = ribbon_;
    pressed->Click();
    if (ribbon) ribbon->CloseDropDowns();
}

void GroupPopup::leaveEvent(QEvent*) { UpdateHot(QPoint(-1, -1)); }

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
        parent_->SetChildPopup(nullptr);
        parent_->update();
    }
    if (ribbon_) ribbon_->DropDownClosed(this);
}

}  // namespace ribbon
