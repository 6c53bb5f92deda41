#pragma once
// A picture a control can show: a size and a way to paint itself.

class QPainter;
class QRect;

namespace forms {

class TGraphic {
public:
    TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;
    virtual ~TGraphic();

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool empty() const { return Width() <= 0 || Height() <= 0; }
    // A picture that could not be made ready; it draws nothing from then on.
    virtual bool failed() const { return false; }
    // Whether draw() paints the picture now: not once it failed, nor while it could not yet be made ready.
    virtual bool ready() const { return !failed(); }

    // Paints at natural size, one picture pixel per unit of the painter's coordinates,
    // with the top-left pixel at rect's top-left corner; whatever lies outside `rect`
    // is left out.
    // May throw forms::Exception when the picture cannot be made ready.
    virtual void draw(QPainter& painter, const QRect& rect) = 0;
};

}  // namespace forms
