/*
 * Places a control's aligned children and passes size and Align changes up to the parent control.
 * The setters change geometry and then ask the parent control to arrange its children again,
 * except while loading. loaded() and every resize run alignControls, which guards against re-entry
 * and repeats alignOnce while a child asks for another pass. alignOnce cuts the remaining
 * rectangle edge by edge: top, then bottom, left and right, and gives what is left to
 * client-aligned children. controlsAligned runs after each complete arrangement.
 */
#include "forms/control.h"

#include <QResizeEvent>

namespace forms {

TControl::TControl(QWidget* parent) : QWidget(parent) {}

void TControl::SetAlign(TAlign align) {
    // An unchanged Align returns early, so the parent is not arranged again for nothing.
    if (align_ == align) return;
    align_ = align;
    requestParentAlign();
}

void TControl::SetLeft(int left) { move(left, y()); }
void TControl::SetTop(int top) { move(x(), top); }

void TControl::SetWidth(int width) { setSize(QSize(width, height())); }
void TControl::SetHeight(int height) { setSize(QSize(width(), height)); }

void TControl::setSize(QSize size) {
    // An unchanged size returns here, before it can trigger a parent arrangement.
    if (size == this->size()) return;
    resize(size);
    // While loading, only the size is stored; loaded() arranges everything once the layout is
    // read.
    if (isLoading()) return;
    // A hidden widget gets its resize event only when shown; the children are placed now.
    if (!testAttribute(Qt::WA_WState_Visible)) alignControls();
    requestParentAlign();
}

void TControl::requestParentAlign() {
    if (isLoading()) return;
    // Only a TControl parent arranges its children; a plain QWidget parent, or none, leaves this
    // as a no-op.
    if (auto* parent = qobject_cast<TControl*>(parentWidget())) parent->alignControls();
}

void TControl::alignControls() {
    // A child may change its own size while it is placed (the ribbon measures its height for
    // its width); it then asks for another pass, which runs once this one is done.
    if (aligning_) {
        realignPending_ = true;
        return;
    }
    aligning_ = true;
    constexpr int kMaxPasses = 4;
    // At most four passes; a child that keeps asking is left as the fourth pass placed it.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        realignPending_ = false;
        alignOnce();
        if (!realignPending_) break;
    }
    aligning_ = false;
    // Only the outermost call reaches here, so the hook runs once per arrangement.
    controlsAligned();
}

QList<TControl*> TControl::alignedChildren() const {
    QList<TControl*> controls;
    for (QObject* child : children()) {
        auto* control = qobject_cast<TControl*>(child);
        // Windows, hidden children and alNone children take no part in alignment.
        if (control && !control->isWindow() && !control->isHidden() && control->align_ != TAlign::alNone)
            controls << control;
    }
    return controls;
}

QSize TControl::alignedMinimumSize() const {
    // Top 30 and bottom 20 give a height of 50, and left 100 gives a width of 100; client children
    // add nothing.
    QSize minimum(0, 0);
    for (const TControl* control : alignedChildren()) {
        if (control->align_ == TAlign::alTop || control->align_ == TAlign::alBottom)
            minimum.rheight() += control->height();
        else if (control->align_ == TAlign::alLeft || control->align_ == TAlign::alRight)
            minimum.rwidth() += control->width();
    }
    return minimum;
}

void TControl::alignOnce() {
    const QList<TControl*> controls = alignedChildren();
    QRect rest = rect();
    // Each edge is cut by the size the control has once placed, not the size it had before.
    const auto place = [&](TAlign align, auto geometryFor, auto cut) {
        for (TControl* control : std::as_const(controls))
            if (control->align_ == align) {
                control->setGeometry(geometryFor(control));
                cut(control);
            }
    };
    place(
        TAlign::alTop, [&](TControl* c) { return QRect(rest.left(), rest.top(), rest.width(), c->height()); },
        [&](TControl* c) { rest.setTop(c->geometry().bottom() + 1); });
    place(
        TAlign::alBottom,
        [&](TControl* c) { return QRect(rest.left(), rest.bottom() + 1 - c->height(), rest.width(), c->height()); },
        [&](TControl* c) { rest.setBottom(c->geometry().top() - 1); });
    place(
        TAlign::alLeft, [&](TControl* c) { return QRect(rest.left(), rest.top(), c->width(), rest.height()); },
        [&](TControl* c) { rest.setLeft(c->geometry().right() + 1); });
    place(
        TAlign::alRight,
        [&](TControl* c) { return QRect(rest.right() + 1 - c->width(), rest.top(), c->width(), rest.height()); },
        [&](TControl* c) { rest.setRight(c->geometry().left() - 1); });
    place(
        TAlign::alClient, [&](TControl*) { return QRect(rest.topLeft(), rest.size().expandedTo(QSize(0, 0))); },
        [](TControl*) {});
}

void TControl::loaded() {
    // The base call clears the loading flag first, so sizes set during this arrangement take their
    // usual effects.
    TComponent::loaded();
    alignControls();
}

void TControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize arranges the children for the new size.
    alignControls();
}

}  // namespace forms
