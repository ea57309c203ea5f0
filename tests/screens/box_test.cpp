/*
 * Draws one box over a screen filled with x, so that a stray write outside the box or a cell left
 * unwritten inside it shows up.
 */
#include <gtest/gtest.h>

#include "support/test_device.h"
#include "console/text.h"
#include "console/text_screen.h"
#include "screens/box.h"

namespace kova {

namespace {

TEST(DrawBox, DrawsEdgesBlanksInteriorAndStaysOnBottomRow) {
    TestDevice device;
    TextScreen screen(device);
    screen.selectTextMode();
    screen.setWidth(40);
    screen.setColours(7, 1);
    screen.clearScreen();
    for (int row = 1; row <= 8; ++row) {
        screen.moveCursor(row, 1);
        screen.printText(std::string(40, 'x'));
    }

    screen.setColours(11, 1);
    // The box takes rows 3 to 6 and columns 4 to 10, edges included. Nine characters read from
    // column 3 therefore show its seven columns with an untouched x at each end.
    drawBox(screen, 3, 4, 6, 10);

    EXPECT_EQ(screen.text(2, 1, 40), std::string(40, 'x'));
    EXPECT_EQ(screen.text(3, 3, 9), "x\xDA\xC4\xC4\xC4\xC4\xC4\xBFx");
    EXPECT_EQ(screen.text(4, 3, 9), "x\xB3     \xB3x");
    EXPECT_EQ(screen.text(5, 3, 9), "x\xB3     \xB3x");
    EXPECT_EQ(screen.text(6, 3, 9), "x\xC0\xC4\xC4\xC4\xC4\xC4\xD9x");
    EXPECT_EQ(screen.text(7, 1, 40), std::string(40, 'x'));
    EXPECT_EQ(screen.cell(5, 6).foreground, 11);
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 11);
}

}  // namespace

}  // namespace kova
