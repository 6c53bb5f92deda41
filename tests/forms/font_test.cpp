#include "forms/font.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace {

// A negative height is the character height, which is Qt's pixel size; a positive one is the
// whole cell, so the font that results must measure that tall and not taller.
TEST(storedFont, HeightSignChoosesCharacterOrCellHeight) {
    for (const int height : {8, 11, 13, 20, 32}) {
        SCOPED_TRACE(height);
        forms::TFont character;
        character.name = QStringLiteral("DejaVu Sans");
        character.height = -height;
        EXPECT_EQ(character.toQFont().pixelSize(), height);

        forms::TFont cell = character;
        cell.height = height;
        const QFont font = cell.toQFont();
        EXPECT_LT(font.pixelSize(), height);
        EXPECT_NEAR(QFontMetrics(font).height(), height, 1);
    }
}

TEST(storedFont, ScaleAppliesToBothForms) {
    forms::TFont cell;
    cell.name = QStringLiteral("DejaVu Sans");
    cell.height = 13;
    EXPECT_NEAR(QFontMetrics(cell.toQFont(2.0)).height(), 26, 1);
    cell.height = -13;
    EXPECT_EQ(cell.toQFont(2.0).pixelSize(), 26);
}

}  // namespace
