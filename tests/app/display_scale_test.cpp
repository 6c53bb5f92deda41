/*
 * Checks app::displayScaleRefusal over one table of QT_SCALE_FACTOR and QT_FONT_DPI values. Each
 * refused value must give exactly one newline-ended line naming the variable, its value and the
 * allowed range, and every other value must give an empty array.
 */
#include "app/display_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayScale, WhatCannotBeShownIsRefusedInOneLine) {
    struct Case {
        const char* name;
        const char* value;
        // When range is set, the expected line is assembled from the name, the value and this
        // range text.
        const char* range;  // null: shown
    };
    const char* const scale = "the scale must be a number from 0.01 to 1000";
    const char* const dpi = "the font resolution must be at most 285966";
    // Text that is not a number and the empty value are not refused. For QT_FONT_DPI only values
    // from 285967 up are refused: zero, a negative value and 99999999999 all pass.
    for (const Case& c : {Case{"QT_SCALE_FACTOR", "1", nullptr},       Case{"QT_SCALE_FACTOR", "0.01", nullptr},
                          Case{"QT_SCALE_FACTOR", "1.5", nullptr},     Case{"QT_SCALE_FACTOR", "1000", nullptr},
                          Case{"QT_SCALE_FACTOR", "abc", nullptr},     Case{"QT_SCALE_FACTOR", "", nullptr},
                          Case{"QT_SCALE_FACTOR", "0", scale},         Case{"QT_SCALE_FACTOR", "-1", scale},
                          Case{"QT_SCALE_FACTOR", "1e9", scale},       Case{"QT_SCALE_FACTOR", "nan", scale},
                          Case{"QT_SCALE_FACTOR", "NaN", scale},       Case{"QT_SCALE_FACTOR", "inf", scale},
                          Case{"QT_SCALE_FACTOR", "-Inf", scale},      Case{"QT_SCALE_FACTOR", "0.0001", scale},
                          Case{"QT_SCALE_FACTOR", "1000.5", scale},    Case{"QT_FONT_DPI", "1", nullptr},
                          Case{"QT_FONT_DPI", "0", nullptr},           Case{"QT_FONT_DPI", "-96", nullptr},
                          Case{"QT_FONT_DPI", "100000", nullptr},      Case{"QT_FONT_DPI", "285966", nullptr},
                          Case{"QT_FONT_DPI", "99999999999", nullptr}, Case{"QT_FONT_DPI", "285967", dpi},
                          Case{"QT_FONT_DPI", "0x7fffffff", dpi}}) {
        // The fixed order is prefix, name=value, "cannot be shown", range, then the advice and a
        // newline. A shown value expects an empty QByteArray.
        const QByteArray expected = c.range ? QByteArray("installer-ribbon: ") + c.name + '=' + c.value +
                                                  " cannot be shown: " + c.range +
                                                  "; unset it or choose one in that range\n"
                                            : QByteArray();
        // The streamed name=value identifies the failing row.
        EXPECT_EQ(app::displayScaleRefusal(c.name, c.value), expected) << c.name << '=' << c.value;
    }
}

}  // namespace
