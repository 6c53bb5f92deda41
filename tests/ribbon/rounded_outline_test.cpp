#include "ribbon/look/rounded_outline.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

namespace {

// The shortcut has to give the very pixels of Qt's antialiased pen, on every
// frame the schemes draw: any radius they use, opaque and translucent colours,
// inside a clip of the caller's, offset or scaled for a high-density screen.
TEST(strokeRoundedOutline, DrawsThePixelsOfTheAntialiasedPen) {
    struct Case {
        QRect rect;
        qreal radius;
        QColor color;
        QPoint offset;
        qreal scale;
        QRect clip;  // empty: none
    };
    const QColor frame(0x64, 0x78, 0x96), glow(255, 255, 255, 150);
    const std::vector<Case> cases = {
        {{0, 24, 300, 93}, 2.5, frame, {}, 1, {}},
        {{3, 3, 57, 70}, 3, glow, {}, 1, {}},
        {{5, 7, 40, 20}, 2, glow, {11, 4}, 1, {}},
        {{2, 2, 60, 50}, 2, frame, {}, 1, {0, 0, 30, 200}},
        {{4, 4, 7, 7}, 2.5, frame, {}, 1, {}},  // smaller than its four corners
        {{1, 1, 40, 30}, 3, glow, {}, 2, {}},
        {{1, 1, 40, 30}, 2, frame, {}, 1.5, {}},
        {{0, 24, 190, 93}, 2.5, frame, {}, 2, {}},
        {{5, 7, 40, 20}, 2, glow, {11, 4}, 2, {}},
        {{2, 2, 60, 50}, 2, frame, {}, 2, {0, 0, 30, 200}},
        {{1, 1, 40, 30}, 2, frame, {}, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rect " << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x"
                                        << c.rect.height() << " radius " << c.radius << " scale " << c.scale);
        const auto render = [&](bool shortcut) {
            QImage surface(QSize(400, 260), QImage::Format_ARGB32_Premultiplied);
            surface.fill(QColor(0xC8, 0xD2, 0xE6));
            QPainter painter(&surface);
            painter.scale(c.scale, c.scale);
            painter.translate(c.offset);
            if (!c.clip.isEmpty()) painter.setClipRect(c.clip);
            if (shortcut) {
                ribbon::strokeRoundedOutline(painter, c.rect, c.radius, c.color);
            } else {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(c.color, 1));
                painter.drawRoundedRect(ribbon::outline(c.rect), c.radius, c.radius);
            }
            return surface;
        };
        EXPECT_TRUE(render(true) == render(false));
    }
}

}  // namespace
