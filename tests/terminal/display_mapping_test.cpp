#include "terminal/display_mapping.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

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

TEST(MonochromeLook, ColourGroupsApartOtherScreensAsBefore) {
    const struct {
        int foreground, background;
        MonochromeLook look;  // bold, underline, reverse
    } cases[] = {
        // The screens: text on blue and black, the highlight, the game frame on cyan.
        {7, 1, {false, false, false}}, {11, 1, {true, false, false}}, {0, 1, {false, false, true}},
        {1, 7, {false, false, true}},  {1, 3, {false, false, true}},  {15, 0, {true, false, false}},
        // The pieces' boxes (light grey lines) of the four groups: blue, brown, red, green.
        {7, 1, {false, false, false}}, {7, 6, {true, false, false}},  {7, 4, {false, false, true}},
        {7, 2, {false, true, false}},
        // A label in place (black) stands out from its box in every group.
        {0, 6, {true, false, true}},   {0, 4, {false, false, false}}, {0, 2, {false, true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(monochromeLook(c.foreground, c.background), c.look) << c.foreground << " on " << c.background;
    // Four groups, four different looks of their boxes.
    EXPECT_NE(monochromeLook(7, 6), monochromeLook(7, 4));
    EXPECT_NE(monochromeLook(7, 4), monochromeLook(7, 2));
    EXPECT_NE(monochromeLook(7, 2), monochromeLook(7, 6));
}

// What COLORES puts on its board, as each kind of cell shows without colours.
TEST(MonochromeCell, ColourGroupsEmptyCellsAndPatchesAllApart) {
    constexpr unsigned char kBoxSide = 0xBA;
    constexpr int kGroupGrounds[] = {1, 6, 4, 2};  // blue, brown, red, green
    struct Look {
        MonochromeCell box, centre;
        bool operator==(const Look&) const = default;
    };
    std::vector<Look> looks;
    std::vector<MonochromeCell> patches;
    for (int ground : kGroupGrounds) {
        // The centre is a blank label, black in place and grey elsewhere: the same either way.
        const MonochromeCell centre = monochromeCell(' ', 0, ground);
        EXPECT_EQ(monochromeCell(' ', 7, ground), centre) << ground;
        // The box keeps its glyph and its look from before.
        const MonochromeCell box = monochromeCell(kBoxSide, 7, ground);
        EXPECT_EQ(box, (MonochromeCell{kBoxSide, monochromeLook(7, ground)})) << ground;
        looks.push_back({box, centre});
        // The reference patch (blanks in blue) shows what the group's centre shows.
        patches.push_back(monochromeCell(' ', 1, ground));
        EXPECT_EQ(patches.back(), centre) << ground;
    }
    // The empty cell, light grey on light grey: a reversed outline round a solid blank
    // label, whatever the label's colour; the field around it is solid too.
    const MonochromeLook reversed{false, false, true};
    const MonochromeCell emptyBox = monochromeCell(kBoxSide, 7, 7);
    EXPECT_EQ(emptyBox, (MonochromeCell{kBoxSide, reversed}));
    EXPECT_EQ(monochromeCell(0xCD, 7, 7), (MonochromeCell{0xCD, reversed}));
    const MonochromeCell emptyCentre = monochromeCell(' ', 0, 7);
    EXPECT_EQ(monochromeCell(' ', 7, 7), emptyCentre);
    EXPECT_EQ(emptyCentre, (MonochromeCell{' ', reversed}));
    looks.push_back({emptyBox, emptyCentre});
    for (std::size_t a = 0; a < looks.size(); ++a)
        for (std::size_t b = a + 1; b < looks.size(); ++b) EXPECT_NE(looks[a], looks[b]) << a << " " << b;
    // The patches differ from each other and from the cyan field around them.
    const MonochromeCell field = monochromeCell(' ', 1, 3);
    for (std::size_t a = 0; a < patches.size(); ++a) {
        EXPECT_NE(patches[a], field) << a;
        for (std::size_t b = a + 1; b < patches.size(); ++b) EXPECT_NE(patches[a], patches[b]) << a << " " << b;
    }
}

TEST(MonochromeCell, OtherScreensKeepTheirLook) {
    // Text keeps its glyph and monochromeLook; blanks on the screens' own grounds as before.
    for (const auto& [foreground, background] : {std::pair{7, 1}, {0, 1}, {1, 7}, {11, 1}, {14, 1}, {0, 6}, {1, 3}})
        EXPECT_EQ(monochromeCell('K', foreground, background),
                  (MonochromeCell{'K', monochromeLook(foreground, background)}));
    EXPECT_EQ(monochromeCell(' ', 7, 1), (MonochromeCell{' ', {}}));
    EXPECT_EQ(monochromeCell(' ', 7, 0), (MonochromeCell{' ', {}}));
    EXPECT_EQ(monochromeCell(' ', 1, 7), (MonochromeCell{' ', {false, false, true}}));  // the menu's highlight
    EXPECT_EQ(monochromeCell(' ', 1, 3), (MonochromeCell{' ', {false, false, true}}));  // the game's field
    // The shades fill both halves of a 40-column cell, and stay apart in ASCII.
    EXPECT_EQ(wideCell(0xB0), (WideCell{0xB0, 0xB0}));
    EXPECT_NE(narrowGlyph(0xB0).ascii, narrowGlyph(0xB2).ascii);
    EXPECT_EQ(narrowGlyph(0xB0).line, LineGlyph::None);
    EXPECT_EQ(narrowGlyph(0xB1).line, LineGlyph::Board);
    EXPECT_EQ(narrowGlyph(0xB2).line, LineGlyph::None);
    // So do the four card suits, the colour groups' marks.
    std::set<std::pair<LineGlyph, char>> suits;
    for (unsigned char suit = 3; suit <= 6; ++suit) suits.insert({narrowGlyph(suit).line, narrowGlyph(suit).ascii});
    EXPECT_EQ(suits.size(), 4u);
}

TEST(TerminalCellOf, OneColumnACellAt80TwoAt40) {
    EXPECT_EQ(terminalCellOf({0, 0}, 80, 1, 1), (TerminalCell{0, 0}));
    EXPECT_EQ(terminalCellOf({2, 10}, 80, 11, 16), (TerminalCell{12, 25}));
    EXPECT_EQ(terminalCellOf({2, 10}, 40, 10, 17), (TerminalCell{11, 42}));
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
