/*
 * Checks that app::scaleFactorRefusal returns nothing for shown values, including non-numbers and
 * the empty string, and one exact line for zero, negatives, NaN, infinity and values outside 0.01
 * to 1000.
 */
#include "app/scale_factor.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleFactor, WhatCannotBeShownIsRefusedInOneLine) {
    for (const char* shown : {"1", "0.01", "1.5", "2", "1000", "abc", ""})
        EXPECT_TRUE(app::scaleFactorRefusal(shown).isEmpty()) << shown;
    for (const char* refused : {"0", "-1", "1e9", "nan", "NaN", "inf", "-Inf", "0.0001", "1000.5"}) {
        const QByteArray line = app::scaleFactorRefusal(refused);
        EXPECT_EQ(line, QByteArray("installer-ribbon: QT_SCALE_FACTOR=") + refused +
                            " cannot be shown: the scale must be a number from 0.01 to 1000; unset it or choose "
                            "one in that range\n")
            << refused;
    }
}

}  // namespace
