#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "screens/title.h"
#include "console/legible_colours.h"
#include "console/text_screen.h"
#include "screens/ordering_game.h"
#include "support/program_modes.h"
#include "saved/record_file.h"
#include "screens/comment_prompt.h"
#include "puzzle/piece_styles.h"
#include "support/deals.h"
#include "support/test_device.h"

namespace kova {

namespace {

bool isBandCell(int row, int col) { return row == 3 || row == 4 || col == 3 || col == 4; }

struct AccessTest : ::testing::Test {
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};

    void play(Puzzle puzzle) { EXPECT_THROW(playOrderingGame(program, puzzle), TestDevice::KeysExhausted); }
    // From the start, title left out, until the scripted keys run out.
    void run(const std::vector<PcKey>& keys) {
        program.options.showTitle = false;
        device.pushKeys(keys);
        EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
    }
    std::vector<Cell> allCells() const {
        std::vector<Cell> cells;
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) cells.push_back(screen.cell(row, col));
        return cells;
    }
};

// The label cells of board cell (row, col): its two middle places.
std::string labelOf(const TextScreen& screen, int row, int col) { return screen.text(2 + 3 * row, 4 + 6 * col, 2); }
// The second of them, a digit in every numbered label.
const Cell& labelCell(const TextScreen& screen, int row, int col) { return screen.cell(2 + 3 * row, 5 + 6 * col); }

// Records the focus at each present, as a device that shows it would see it.
struct FocusWatch : TestDevice {
    std::pair<int, int> shown{0, 0};
    void present(const TextScreen& screen) override {
        shown = {screen.focusRow(), screen.focusColumn()};
        TestDevice::present(screen);
    }
};

TEST_F(AccessTest, MarkedGroupsLookTheSameWhereverTheyStand) {
    program.options.symbols = true;
    // Blue and brown swapped at the top, red and green at the bottom, the rest in place.
    device.setRandomSequence(shuffleScript({{{2, 3}, {2, 4}}, {{5, 3}, {5, 4}}}));
    device.pushKeys({kKeyLeft});
    play(Puzzle::ColourGroups);
    const Board& position = program.game.position();
    const Board& goal = program.game.goal();
    int inPlace = 0, away = 0;
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) {
            const int value = position[row][col];
            if (!isBandCell(row, col) || value == 0) continue;
            (value == goal[row][col] ? inPlace : away)++;
            const GroupMark& mark = kGroupMarks[static_cast<std::size_t>(value)];
            EXPECT_EQ(labelOf(screen, row, col), mark.label) << row << "," << col;
            EXPECT_EQ(labelCell(screen, row, col).foreground, mark.colour) << row << "," << col;
        }
    EXPECT_GT(inPlace, 0);
    EXPECT_GT(away, 0);
    // Every group's mark on its patch, the empty cells blank.
    const struct {
        int row, column, group;
    } patches[] = {{8, 16, 1}, {8, 34, 2}, {17, 16, 3}, {17, 34, 4}};
    for (const auto& patch : patches) {
        const GroupMark& mark = kGroupMarks[static_cast<std::size_t>(patch.group)];
        EXPECT_EQ(screen.text(patch.row, patch.column, 2), mark.label);
        EXPECT_EQ(screen.cell(patch.row, patch.column).foreground, mark.colour);
        EXPECT_EQ(screen.cell(patch.row, patch.column).background, kPieceStyles.groupColours[patch.group]);
    }
    EXPECT_EQ(labelOf(screen, 3, 5), "  ");  // left empty by Left
    // Four marks, each legible on its ground.
    for (int group = 1; group <= 4; ++group)
        EXPECT_GE(contrastRatio(kGroupMarks[group].colour, kPieceStyles.groupColours[group]), 4.5) << group;
}

TEST_F(AccessTest, MarksLeaveNumerosAsItIs) {
    const std::vector<PcKey> keys = {kKeyLeft, kKeyUp, kKeyLeft};
    device.pushKeys(keys);
    play(Puzzle::Numbers);
    const std::vector<Cell> plain = allCells();

    TestDevice otherDevice;
    TextScreen otherScreen{otherDevice};
    ProgramState marked{otherScreen, otherDevice, records};
    marked.options.symbols = true;
    otherDevice.pushKeys(keys);
    EXPECT_THROW(playOrderingGame(marked, Puzzle::Numbers), TestDevice::KeysExhausted);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) ASSERT_EQ(otherScreen.cell(row, col), screen.cell(row, col)) << row << "," << col;
    EXPECT_EQ(plain.size(), 25u * 80u);
}

// Legible text on the game screen: every letter and digit at 4.5:1 from its ground (but a
// label in place on green), labels in place apart from those not, the pieces' colours and
// boxes unchanged.
TEST_F(AccessTest, LegibleTextOnTheOrderingGame) {
    program.options.contrast = true;
    device.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
    run({kKeyEnter, kKeyLeft});
    ASSERT_EQ(screen.text(8, 60, 7), "NUMEROS");
    int text = 0;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const Cell& cell = screen.cell(row, col);
            if (legibleForeground(cell.character, 7, 2) == 7) continue;  // no text character
            ++text;
            const double ratio = contrastRatio(cell.foreground, cell.background);
            if (cell.background == 2 && cell.foreground == 15) EXPECT_GT(ratio, 3.0);
            else EXPECT_GE(ratio, 4.5) << row << "," << col << ": " << int(cell.foreground) << " on " << int(cell.background);
        }
    EXPECT_GT(text, 40);
    // The panel's hot keys white, their words grey, as the title and the subtitle.
    EXPECT_EQ(screen.cell(13, 60).foreground, 15);
    EXPECT_EQ(screen.cell(13, 61).foreground, 7);
    EXPECT_EQ(screen.cell(7, 60).foreground, 15);
    EXPECT_EQ(screen.cell(6, 60).foreground, 14);
    // In place or not: told apart on every ground; boxes and grounds as without the option.
    const Board& position = program.game.position();
    const Board& goal = program.game.goal();
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) {
            const int value = position[row][col];
            if (!isBandCell(row, col) || value == 0) continue;
            const int ground = kPieceStyles.numberColours[value];
            const bool home = value == goal[row][col];
            EXPECT_EQ(labelCell(screen, row, col).foreground, legibleForeground('1', home ? 0 : 7, ground));
            EXPECT_EQ(labelCell(screen, row, col).background, ground);
            EXPECT_EQ(screen.cell(1 + 3 * row, 2 + 6 * col).foreground, 7);  // the box
        }
}

TEST_F(AccessTest, LegibleTitleCaption) {
    screen.setLegibleText(true);
    playTitle(screen, TitleMotion::Still);
    const int captionRow = kTitleTop + static_cast<int>(kTitleFigure.size()) + 1;
    const int first = kTitleHoldColumn + static_cast<int>(kTitleCaption.find('K'));
    EXPECT_EQ(screen.text(captionRow, first, 7), "K O V A");
    EXPECT_EQ(screen.cell(captionRow, first).foreground, 15);
    EXPECT_EQ(screen.cell(kTitleTop, kTitleHoldColumn + 7).foreground, 7);  // the figure
}

// The focus, as --lector shows it: the menu's entry, the arm moved last, the prompt.
TEST_F(AccessTest, FocusFollowsMenuArmsAndPrompt) {
    run({kKeyDown});
    EXPECT_EQ((std::pair{screen.focusRow(), screen.focusColumn()}), (std::pair{11, 17}));  // COLORES in the menu box
    const std::vector<PcKey> study = {kKeyDown, kKeyDown, kKeyEnter};
    const struct {
        std::vector<PcKey> keys;
        std::pair<int, int> focus;
    } cases[] = {
        {{}, {11, 16}},                         // the horizontal arm's first piece
        {{kKeyUp}, {5, 22}},                       // the vertical arm, raised
        {{kKeyUp, kKeyLeft}, {11, 10}},               // the horizontal arm, to the left
        {{kKeyUp, kKeyLeft, 'A'}, {5, 22}},           // A shows the vertical arm's move again
        {{kKeyUp, kKeyDown, kKeyDown}, {11, 22}},        // the vertical arm, lowered
        {{'G'}, {kPromptRow, kCommentColumn}},  // the prompt's insertion point
        {{'G', 'x', 'y'}, {kPromptRow, kCommentColumn + 2}},
        {{kKeyUp, 'G', 'x', kKeyEsc}, {5, 22}},       // back on the arm once the prompt is gone
    };
    for (const auto& c : cases) {
        FocusWatch d;
        TextScreen s{d};
        ProgramState p{s, d, records};
        p.options.showTitle = false;
        std::vector<PcKey> keys = study;
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        // One at a time, as typed.
        for (std::size_t i = 0; i < keys.size(); ++i) d.pushKeyAt(d.now() + 0.1 * static_cast<double>(i + 1), keys[i]);
        EXPECT_THROW(runKova(p), TestDevice::KeysExhausted);
        EXPECT_EQ(d.shown, c.focus) << c.keys.size();
    }
}

}  // namespace

}  // namespace kova
