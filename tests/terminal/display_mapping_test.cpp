#include "terminal/display_mapping.h"

#include <gtest/gtest.h>

namespace kova {

namespace {

TEST(ScreenPlacement, CentresTheScreenAndFitsAt80By25) {
    const struct {
        int rows, columns;
        ScreenPlacement at;
        bool fits;
    } cases[] = {
        {25, 80, {0, 0}, true},   {26, 81, {0, 0}, true},   {27, 82, {1, 1}, true},
        {50, 200, {12, 60}, true}, {24, 80, {0, 0}, false}, {25, 79, {0, 0}, false},
        {10, 20, {0, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screenPlacement(c.rows, c.columns), c.at) << c.rows << "x" << c.columns;
        EXPECT_EQ(terminalFitsScreen(c.rows, c.columns), c.fits) << c.rows << "x" << c.columns;
    }
}

TEST(WideCell, LinesGoingRightStayUnbroken) {
    const struct {
        unsigned char character;
        WideCell halves;
    } cases[] = {
        {0xC4, {0xC4, 0xC4}}, {0xDA, {0xDA, 0xC4}}, {0xC0, {0xC0, 0xC4}}, {0xC3, {0xC3, 0xC4}},
        {0xC2, {0xC2, 0xC4}}, {0xC1, {0xC1, 0xC4}}, {0xC5, {0xC5, 0xC4}},
        {0xCD, {0xCD, 0xCD}}, {0xC9, {0xC9, 0xCD}}, {0xC8, {0xC8, 0xCD}}, {0xCC, {0xCC, 0xCD}},
        {0xCB, {0xCB, 0xCD}}, {0xCA, {0xCA, 0xCD}}, {0xCE, {0xCE, 0xCD}},
        // Lines that end at the cell, vertical lines and text get a blank.
        {0xBF, {0xBF, ' '}},  {0xD9, {0xD9, ' '}},  {0xB4, {0xB4, ' '}},  {0xB3, {0xB3, ' '}},
        {0xBB, {0xBB, ' '}},  {0xBC, {0xBC, ' '}},  {0xBA, {0xBA, ' '}},  {'K', {'K', ' '}},
        {' ', {' ', ' '}},    {0xA0, {0xA0, ' '}},
    };
    for (const auto& c : cases) EXPECT_EQ(wideCell(c.character), c.halves) << int(c.character);
}

TEST(TerminalColour, VgaNearestWith256AnsiOtherwise) {
    const int xterm256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(terminalColour(pc, 256), xterm256[pc]) << pc;
        EXPECT_EQ(terminalColour(pc, 16), ansi[pc]) << pc;
        EXPECT_EQ(terminalColour(pc, 8), ansi[pc] & 7) << pc;
    }
}

TEST(MonochromeReverse, OnlyDarkTextOnALighterGround) {
    EXPECT_TRUE(monochromeReverse(1, 7));   // the menu's highlighted entry
    EXPECT_FALSE(monochromeReverse(7, 1));  // ordinary menu text
    EXPECT_FALSE(monochromeReverse(7, 0));
    EXPECT_FALSE(monochromeReverse(15, 1));
}

TEST(NarrowGlyph, LineDrawingAndAsciiStandIns) {
    EXPECT_EQ(narrowGlyph(0xB3).line, LineGlyph::VLine);
    EXPECT_EQ(narrowGlyph(0xBA).line, LineGlyph::VLine);
    EXPECT_EQ(narrowGlyph(0xC4).line, LineGlyph::HLine);
    EXPECT_EQ(narrowGlyph(0xCD).line, LineGlyph::HLine);
    EXPECT_EQ(narrowGlyph(0xDA).line, LineGlyph::UpperLeft);
    EXPECT_EQ(narrowGlyph(0xBB).line, LineGlyph::UpperRight);
    EXPECT_EQ(narrowGlyph(0xC0).line, LineGlyph::LowerLeft);
    EXPECT_EQ(narrowGlyph(0xBC).line, LineGlyph::LowerRight);
    EXPECT_EQ(narrowGlyph(0xC3).line, LineGlyph::LeftTee);
    EXPECT_EQ(narrowGlyph(0xB4).line, LineGlyph::RightTee);
    const struct {
        unsigned char character;
        char ascii;
    } cases[] = {{'A', 'A'}, {' ', ' '}, {0, ' '}, {255, ' '}, {0xA0, 'a'}, {0xA2, 'o'}, {0xA3, 'u'},
                 {0xA4, 'n'}, {0x82, 'e'}, {0xC4, '-'}, {0xB3, '|'}, {0xDA, '+'}, {0xCD, '='}};
    for (const auto& c : cases) {
        EXPECT_EQ(narrowGlyph(c.character).ascii, c.ascii) << int(c.character);
        if (c.character < 128) {
            EXPECT_EQ(narrowGlyph(c.character).line, LineGlyph::None) << int(c.character);
        }
    }
}

TEST(WrapWords, FitsTheNoticeIntoNarrowWindows) {
    const std::u32string notice = tooSmallNotice(true);
    EXPECT_EQ(wrapWords(notice, 80), std::vector<std::u32string>{notice});
    EXPECT_EQ(wrapWords(notice, 20),
              (std::vector<std::u32string>{U"Amplíe la ventana a", U"80 x 25 como mínimo"}));
    EXPECT_EQ(wrapWords(U"Amplíe", 3), std::vector<std::u32string>{U"Amp"});
    EXPECT_TRUE(wrapWords(notice, 0).empty());
    for (int width = 1; width <= 40; ++width)
        for (const auto& line : wrapWords(notice, width)) EXPECT_LE(static_cast<int>(line.size()), width);
}

}  // namespace

}  // namespace kova
