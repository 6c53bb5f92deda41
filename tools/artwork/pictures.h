#pragma once

#include <QImage>

// Each returns a freshly drawn picture; nothing depends on the clock, the
// environment or randomness, so reruns reproduce the committed files exactly.
QImage drawDesignView();         // 1013 x 713, opaque
QImage drawMsiView();            // 1011 x 714, opaque
QImage drawCommandIcons();       // 128 x 64 sheet of 32 x 32 cells, straight alpha
QImage drawAppIcon(int size);    // square, straight alpha
