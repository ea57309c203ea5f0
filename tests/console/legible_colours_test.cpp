#include <gtest/gtest.h>

#include <string>

#include "support/test_device.h"
#include "support/text_screens.h"
#include "console/legible_colours.h"
#include "console/text_screen.h"

namespace kova {

namespace {

constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kRed = 4, kBrown = 6, kGrey = 7;

TEST(ContrastRatio, ByTheVgaPalette) {
    EXPECT_NEAR(contrastRatio(0, 15), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(5, 5), 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(contrastRatio(7, 2), contrastRatio(2, 7));
    // The pairs that are hard to read as the game draws them.
    EXPECT_NEAR(contrastRatio(kBlack, kBlue), 1.58, 0.01);
    EXPECT_NEAR(contrastRatio(kGrey, kGreen), 1.34, 0.01);
    EXPECT_NEAR(contrastRatio(kGrey, kBrown), 2.26, 0.01);
    EXPECT_NEAR(contrastRatio(kGrey, kBlue), 5.72, 0.01);
}

// Every pair the game prints text in, as legible text shows it.
TEST(LegibleForeground, TextReachesFourAndAHalfLabelsKeepInPlaceApart) {
    const struct {
        int foreground, background;
    } texts[] = {
        {7, 1}, {0, 1}, {14, 1}, {11, 1}, {15, 1}, {1, 7}, {1, 3},  // panels, menu, help, frame
        {0, 1}, {7, 1}, {0, 6}, {7, 6}, {0, 4}, {7, 4}, {0, 2}, {7, 2},  // labels in place and not
    };
    for (const auto& text : texts) {
        const int shown = legibleForeground('5', text.foreground, text.background);
        const double ratio = contrastRatio(shown, text.background);
        // On green nothing but black reaches 4.5:1; a label in place there is white, apart.
        if (text.foreground == kBlack && text.background == kGreen) {
            EXPECT_GT(ratio, 3.0);
            continue;
        }
        EXPECT_GE(ratio, 4.5) << text.foreground << " on " << text.background << " shown as " << shown;
    }
    for (int ground : {kBlue, kBrown, kRed, kGreen}) {
        EXPECT_NE(legibleForeground('5', kBlack, ground), legibleForeground('5', kGrey, ground)) << ground;
        EXPECT_EQ(legibleForeground('5', kBlack, ground), 15) << ground;  // in place: white everywhere
    }
    // Pairs that read well stay as they are.
    EXPECT_EQ(legibleForeground('K', 14, kBlue), 14);
    EXPECT_EQ(legibleForeground('K', kGrey, kBlue), kGrey);
    EXPECT_EQ(legibleForeground('K', kBlue, kGrey), kBlue);
    // Blanks, lines, shades and the card suits are no text.
    for (unsigned char character : {' ', '\xBA', '\xCD', '\xB1', '\xDB', '\x03', '\x06'})
        EXPECT_EQ(legibleForeground(character, kGrey, kGreen), kGrey) << int(character);
    EXPECT_EQ(legibleForeground('\xA2', kBlack, kBlue), 15);  // ó is a letter
}

struct LegibleScreenTest : ::testing::Test {
    TestDevice device;
    TextScreen screen{device};
    void SetUp() override {
        clearTextScreen(screen, 80);
    }
    void printAt(int row, int column, int foreground, int background, const std::string& text) {
        screen.setColours(foreground, background);
        screen.moveCursor(row, column);
        screen.printText(text);
    }
};

TEST_F(LegibleScreenTest, OnlyWhileOnAndOnlyText) {
    printAt(1, 1, kBlack, kBlue, "A");
    EXPECT_EQ(screen.cell(1, 1).foreground, kBlack);
    screen.setLegibleText(true);
    printAt(2, 1, kBlack, kBlue, "A");
    printAt(3, 1, kGrey, kGreen, "\xBA" "9 ");
    printAt(4, 1, 16 + kBlack, kBlue, "_");  // a blinking one keeps its blink
    EXPECT_EQ(screen.cell(1, 1).foreground, kBlack);  // what was printed before stays
    EXPECT_EQ(screen.cell(2, 1).foreground, 15);
    EXPECT_EQ(screen.cell(3, 1).foreground, kGrey);
    EXPECT_EQ(screen.cell(3, 2).foreground, kBlack);
    EXPECT_EQ(screen.cell(3, 3).foreground, kGrey);
    EXPECT_EQ(screen.cell(4, 1).foreground, 15);
    EXPECT_TRUE(screen.cell(4, 1).blink);
    EXPECT_EQ(screen.cell(3, 2).background, kGreen);
}

TEST_F(LegibleScreenTest, FocusIsKeptUntilTheScreenIsClearedAndShownWhenItMoves) {
    EXPECT_EQ(screen.focusRow(), 0);
    screen.setFocus(11, 16);
    EXPECT_EQ(screen.focusRow(), 11);
    EXPECT_EQ(screen.focusColumn(), 16);
    // A move of the focus alone is shown at the next wait, and only once.
    screen.pollKey();
    const int presents = device.presents();
    screen.setFocus(5, 22);
    screen.pollKey();
    EXPECT_EQ(device.presents(), presents + 1);
    screen.setFocus(5, 22);
    screen.pollKey();
    EXPECT_EQ(device.presents(), presents + 1);
    screen.clearScreen();
    EXPECT_EQ(screen.focusRow(), 0);
    EXPECT_EQ(screen.focusColumn(), 0);
    screen.setFocus(3, 80);
    screen.setWidth(40);
    EXPECT_EQ(screen.focusRow(), 0);
}

}  // namespace

}  // namespace kova
