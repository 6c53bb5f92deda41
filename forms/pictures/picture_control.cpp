#include "forms/pictures/picture_control.h"

#include "forms/application.h"
#include "forms/exception.h"
#include "forms/pictures/banded_fill.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <exception>

namespace forms {

TImage::TImage(QWidget* parent) : TControl(parent) {
    // The page behind shows wherever the picture does not reach.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TImage::~TImage() = default;

void TImage::SetPicture(std::unique_ptr<TGraphic> picture) {
    picture_ = std::move(picture);
    updateOpacity();
    update();
}

QBrush TImage::pageBrush() const {
    const QWidget* page = parentWidget();
    if (!page || !page->autoFillBackground()) return Qt::NoBrush;
    const QBrush brush = page->palette().brush(page->backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) return Qt::NoBrush;
    return brush;
}

void TImage::updateOpacity() { setAttribute(Qt::WA_OpaquePaintEvent, picture_ && pageBrush().style() != Qt::NoBrush); }

bool TImage::event(QEvent* event) {
    // What the page fills with may have changed; a page's own switch of its fill sends
    // nothing, so the check is repeated whenever the control is shown again.
    const QEvent::Type type = event->type();
    if (type == QEvent::ParentChange || type == QEvent::PaletteChange || type == QEvent::Show) updateOpacity();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) update();
    return TControl::event(event);
}

void TImage::paintEvent(QPaintEvent* event) {
    if (!picture_) return;
    std::exception_ptr error;
    {
        QPainter painter(this);
        // Nothing may unwind through Qt's paint machinery.
        try {
            picture_->draw(painter, rect());
        } catch (...) {
            error = std::current_exception();
        }
        if (testAttribute(Qt::WA_OpaquePaintEvent)) {
            const QRect shown =
                picture_->ready() ? QRect(0, 0, picture_->Width(), picture_->Height()) & rect() : QRect();
            QBrush brush = pageBrush();
            if (brush.style() == Qt::NoBrush) brush = palette().brush(backgroundRole());  // the page changed since
            for (const QRect& r : event->region().subtracted(shown)) fillInBands(painter, r, brush);
        }
        if (hasFocus()) drawFocusFrame(painter);
    }
    // Reported with the painter closed; the picture has marked itself failed, so
    // the paints that follow (the error box uncovering the page, say) stay quiet.
    if (!error) return;
    TApplication* app = TApplication::current();
    if (!app) return;  // no one to tell: the blank control is all that shows
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        app->handleException(e);
    } catch (...) {
        app->handleException(Exception(QStringLiteral("An unknown error occurred while drawing a picture.")));
    }
}

void TImage::drawFocusFrame(QPainter& painter) const {
    // Over a picture any colour meets its own kind somewhere: two bands of the palette's selection
    // colours, which differ from each other as text from its ground, so one always stands out.
    const QRect shown =
        picture_ && picture_->ready() ? QRect(0, 0, picture_->Width(), picture_->Height()) & rect() : rect();
    const QRect outer = shown.adjusted(0, 0, -1, -1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(outer).adjusted(1, 1, 0, 0));
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(outer).adjusted(3, 3, -2, -2));
    painter.restore();
}

}  // namespace forms
