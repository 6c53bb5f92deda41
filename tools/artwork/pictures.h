#pragma once

#include "thin_details.h"

#include <QImage>

#include <vector>

// A screen picture as drawn, and the lines in it whose colour the coder would mix away.
struct ScreenPicture {
    QImage image;
    std::vector<ThinDetail> thinDetails;
};

// Each returns a freshly drawn picture; nothing depends on the clock, the
// environment or randomness, so reruns reproduce the committed files exactly.
ScreenPicture drawDesignView();  // 1013 x 713, opaque
ScreenPicture drawMsiView();  // 1011 x 714, opaque
QImage drawCommandIcons();  // 128 x 64 sheet of 32 x 32 cells, straight alpha
QImage drawAppIcon(int size);  // square, straight alpha
