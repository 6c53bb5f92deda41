#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

// A coloured line one to three pixels across. The coder keeps colour (not
// brightness) at half resolution, averaged over 2 x 2 pixels, so such a line's
// colour would decode mixed with its surroundings.
struct ThinDetail {
    QRect rect;
    QColor colour;
};

// `image` with each detail redrawn in the colour that, once coded and decoded as
// the program does, shows the detail's own colour; the rest stays as drawn.
QImage withThinDetailsKept(const QImage& image, const std::vector<ThinDetail>& details);
