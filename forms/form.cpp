#include "form.h"

#include "application.h"

#include <QFontMetrics>
#include <QShowEvent>

namespace forms {

namespace {

TForm::TextHeightMeasure& Measure() {
    static TForm::TextHeightMeasure measure;
    return measure;
}

}  // namespace

TForm::TForm(QWidget* parent) : TControl(parent) {
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose, false);
    ApplyFont();
}

void TForm::SetColor(const QColor& color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(true);
}

void TForm::SetTextHeightMeasure(TextHeightMeasure measure) { Measure() = std::move(measure); }

int TForm::MeasureTextHeight(const QFont& font) {
    if (Measure()) return Measure()(font);
    return QFontMetrics(font).height();
}

void TForm::Loaded() {
    const int actual = MeasureTextHeight(font());
    if (textHeight_ > 0 && actual != textHeight_) ScaleLayout(static_cast<double>(actual) / textHeight_);
    TControl::Loaded();
}

void TForm::ScaleLayout(double factor) {
    scale_ = factor;
    const auto scaled = [factor](const QRect& r) {
        return QRect(qRound(r.x() * factor), qRound(r.y() * factor), qRound(r.width() * factor),
                     qRound(r.height() * factor));
    };
    for (TControl* control : findChildren<TControl*>()) control->setGeometry(scaled(control->geometry()));
    resize(qRound(width() * factor), qRound(height() * factor));
}

void TForm::showEvent(QShowEvent* event) {
    TControl::showEvent(event);
    // A restore from minimised arrives as a spontaneous show; only a real hidden-to-shown change counts.
    if (event->spontaneous() || !onShow_) return;
    if (TApplication* app = TApplication::Instance())
        app->Guard([this] { onShow_(this); });
    else
        onShow_(this);
}

}  // namespace forms
