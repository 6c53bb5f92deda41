#pragma once
// The picture control: shows one picture at natural size from its top-left corner.
//
// Natural size is in the layout's units, like every other position of the window:
// where the form scaled its layout, or the screen has a device-pixel ratio, the
// picture covers the same part of the control as it would at 1. Beyond that it is
// never stretched, shrunk or centred to the control; where the control is larger
// nothing is painted, so the page behind shows. A picture that cannot be decoded
// is reported once (through the application's error box) and leaves the control blank.

#include "control.h"
#include "graphic.h"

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

private:
    double layoutScale() const;

    std::unique_ptr<TGraphic> picture_;
};

}  // namespace forms
