#pragma once
// The picture control: shows one picture at natural size from its top-left corner.
//
// Natural size is in logical pixels: one picture pixel per screen pixel at a
// device-pixel ratio of 1, whatever the form's font made of the rest of the layout,
// an exact block at a whole ratio, smoothed at a fractional one. It is never
// stretched, shrunk or centred to the control; where the control is larger
// nothing is painted, so the page behind shows. A picture that cannot be decoded
// is reported once (through the application's error box) and leaves the control blank.
//
// On a page that fills itself with one plain colour, the control paints that colour
// where the picture does not reach and counts as opaque, so that a repaint does not
// fill the whole page first only to cover it with the picture.

#include "forms/control.h"
#include "forms/pictures/graphic.h"

#include <QBrush>

class QPainter;

#include <memory>

namespace forms {

class TImage : public TControl {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);
    ~TImage() override;

    TGraphic* Picture() const { return picture_.get(); }
    void SetPicture(std::unique_ptr<TGraphic> picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The plain colour the page behind fills with, or no brush when it shows something else.
    QBrush pageBrush() const;
    // The keyboard's frame round what the picture shows, while F6 has brought the focus here.
    void drawFocusFrame(QPainter& painter) const;
    void updateOpacity();

    std::unique_ptr<TGraphic> picture_;
};

}  // namespace forms
