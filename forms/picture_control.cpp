#include "picture_control.h"

#include "application.h"
#include "exception.h"

#include <QPainter>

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
    update();
}

void TImage::paintEvent(QPaintEvent*) {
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

}  // namespace forms
