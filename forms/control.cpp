#include "control.h"

#include <QResizeEvent>

namespace forms {

TControl::TControl(QWidget* parent) : QWidget(parent) {}

void TControl::SetAlign(TAlign align) {
    if (align_ == align) return;
    align_ = align;
    RequestParentAlign();
}

void TControl::SetLeft(int left) { move(left, y()); }
void TControl::SetTop(int top) { move(x(), top); }

void TControl::SetWidth(int width) { SetSize(QSize(width, height())); }
void TControl::SetHeight(int height) { SetSize(QSize(width(), height)); }

void TControl::SetSize(QSize size) {
    if (size == this->size()) return;
    resize(size);
    if (IsLoading()) return;
    // A hidden widget gets its resize event only when shown; the children are placed now.
    if (!testAttribute(Qt::WA_WState_Visible)) AlignControls();
    RequestParentAlign();
}

void TControl::RequestParentAlign() {
    if (IsLoading()) return;
    if (auto* parent = qobject_cast<TControl*>(parentWidget())) parent->AlignControls();
}

void TControl::AlignControls() {
    QList<TControl*> controls;
    for (QObject* child : children()) {
        auto* control = qobject_cast<TControl*>(child);
        if (control && !control->isWindow() && !control->isHidden() && control->align_ != TAlign::alNone)
            controls << control;
    }
    QRect rest = rect();
    const auto place = [&](TAlign align, auto geometryFor) {
        for (TControl* control : std::as_const(controls))
            if (control->align_ == align) control->setGeometry(geometryFor(control));
    };
    place(TAlign::alTop, [&](TControl* c) {
        const QRect r(rest.left(), rest.top(), rest.width(), c->height());
        rest.setTop(rest.top() + c->height());
        return r;
    });
    place(TAlign::alBottom, [&](TControl* c) {
        const QRect r(rest.left(), rest.bottom() + 1 - c->height(), rest.width(), c->height());
        rest.setBottom(rest.bottom() - c->height());
        return r;
    });
    place(TAlign::alLeft, [&](TControl* c) {
        const QRect r(rest.left(), rest.top(), c->width(), rest.height());
        rest.setLeft(rest.left() + c->width());
        return r;
    });
    place(TAlign::alRight, [&](TControl* c) {
        const QRect r(rest.right() + 1 - c->width(), rest.top(), c->width(), rest.height());
        rest.setRight(rest.right() - c->width());
        return r;
    });
    place(TAlign::alClient, [&](TControl*) { return QRect(rest.topLeft(), rest.size().expandedTo(QSize(0, 0))); });
}

void TControl::Loaded() {
    TComponent::Loaded();
    AlignControls();
}

void TControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    AlignControls();
}

}  // namespace forms
