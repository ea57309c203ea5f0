#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "console/text_screen.h"
#include "screens/comment_prompt.h"
#include "screens/game_input.h"
#include "screens/ordering_game.h"
#include "support/program_modes.h"
#include "saved/record_file.h"
#include "screens/study_mode.h"
#include "puzzle/layouts.h"
#include "support/deals.h"
#include "support/program_modes.h"
#include "support/temp_directory.h"
#include "support/test_device.h"

namespace kova {

namespace {

// A screen cell inside each board cell: cell (r, c) spans rows 1 + 3r .. 3 + 3r and
// columns 2 + 6c .. 7 + 6c.
int rowOf(int boardRow) { return 2 + 3 * boardRow; }
int columnOf(int boardCol) { return 4 + 6 * boardCol; }

PointerClick clickOn(int boardRow, int boardCol) {
    return {rowOf(boardRow), columnOf(boardCol), rowOf(boardRow), columnOf(boardCol)};
}
PointerClick dragFrom(int boardRow, int boardCol, int toRow, int toCol) {
    return {rowOf(boardRow), columnOf(boardCol), rowOf(toRow), columnOf(toCol)};
}

// The moves the board pointer owes so far.
std::vector<Action> movesOwed(BoardPointer& pointer) {
    std::vector<Action> moves;
    for (Action move = pointer.nextMove(); move != Action::None; move = pointer.nextMove()) moves.push_back(move);
    return moves;
}

std::vector<Action> movesOf(const PointerClick& click) {
    BoardPointer pointer;
    pointer.press(click.pressRow, click.pressColumn);
    pointer.release(click.row, click.column);
    return movesOwed(pointer);
}

constexpr Action L = Action::MoveLeft, R = Action::MoveRight, U = Action::MoveUp, D = Action::MoveDown;

TEST(BoardClicks, GiveTheMoveOfTheSideClickedOrOneStepPerCellDragged) {
    struct Case {
        const char* what;
        PointerClick click;
        std::vector<Action> moves;
    };
    const Case cases[] = {
        {"left band, outer cell", clickOn(3, 1), {L}},
        {"left band, inner cell, lower row", clickOn(4, 2), {L}},
        {"right band", clickOn(3, 5), {R}},
        {"right band, outer cell", clickOn(4, 6), {R}},
        {"above the centre", clickOn(1, 3), {U}},
        {"above the centre, right column", clickOn(2, 4), {U}},
        {"below the centre", clickOn(5, 4), {D}},
        {"below the centre, bottom", clickOn(6, 3), {D}},
        {"the centre block", clickOn(3, 3), {}},
        {"the centre block, other corner", clickOn(4, 4), {}},
        {"an empty corner of the frame", clickOn(1, 1), {}},
        {"the left band's first cell, its corner", {10, 8, 10, 8}, {L}},
        {"just left of the band", {10, 7, 10, 7}, {}},
        {"off the board", {2, 70, 2, 70}, {}},
        {"drag left along the band", dragFrom(3, 6, 3, 2), {L, L, L, L}},
        {"drag right, released off the board", {rowOf(3), columnOf(1), rowOf(3), 79}, std::vector<Action>(11, R)},
        {"drag up the vertical band", dragFrom(6, 3, 1, 3), {U, U, U, U, U}},
        {"drag down from the centre", dragFrom(3, 4, 5, 4), {D, D}},
        {"drag right from the centre", dragFrom(4, 3, 4, 5), {R, R}},
        {"drag across the horizontal band off it", dragFrom(3, 1, 1, 1), {}},
        {"drag from off the bands", dragFrom(1, 1, 3, 3), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(movesOf(c.click), c.moves) << c.what;
}

// A drag moves the arm as the pointer crosses each cell, both ways, and not again on the
// release; one that came back to its cell is no click.
TEST(BoardClicks, ADragMovesAsItCrossesEachCell) {
    BoardPointer pointer;
    pointer.press(rowOf(3), columnOf(1));
    EXPECT_EQ(movesOwed(pointer), std::vector<Action>{});
    pointer.drag(rowOf(3), columnOf(1) + 1);  // within the cell pressed
    EXPECT_EQ(movesOwed(pointer), std::vector<Action>{});
    pointer.drag(rowOf(3), columnOf(2));
    EXPECT_EQ(movesOwed(pointer), std::vector<Action>{R});
    pointer.drag(rowOf(4), columnOf(4));  // two cells on, and down off the row: along the band still
    EXPECT_EQ(movesOwed(pointer), (std::vector<Action>{R, R}));
    pointer.drag(rowOf(3), columnOf(1));
    EXPECT_EQ(movesOwed(pointer), (std::vector<Action>{L, L, L}));
    pointer.release(rowOf(3), columnOf(1));
    EXPECT_EQ(movesOwed(pointer), std::vector<Action>{});

    // From the centre block the first cell crossed chooses the band.
    pointer.press(rowOf(3), columnOf(3));
    pointer.drag(rowOf(4), columnOf(3));
    pointer.drag(rowOf(4), columnOf(5));
    pointer.release(rowOf(5), columnOf(5));
    EXPECT_EQ(movesOwed(pointer), (std::vector<Action>{D, D}));
}

// The ordering game played once by keys and once by the pointer.
struct PointerGameTest : ::testing::Test {
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};

    void play(Puzzle mode) {
        screen.selectTextMode();
        screen.setWidth(40);
        playOrderingGame(program, mode);
    }

    // Plays NUMEROS until the input runs out with the solved banner still waiting, `moves`
    // moves made and not a beep.
    void expectBannerWaitingAfter(int moves) {
        device.stopWhenKeysRunOut(10);
        EXPECT_THROW(play(Puzzle::Numbers), TestDevice::KeysExhausted);
        EXPECT_TRUE(program.game.isSolved());
        EXPECT_EQ(program.game.history().last(), moves);
        EXPECT_EQ(screen.text(18, 57, 15), "R E S U E L T O");
        EXPECT_EQ(device.beeps(), 0);
    }
};

// Input that comes one event at a time, as a player gives it.
struct Script {
    TestDevice& device;
    double at = device.now();
    void push(const InputEvent& input) { device.pushInputAt(at += 0.01, input); }
    void keys(const std::vector<PcKey>& keys) {
        for (const PcKey& key : keys) push(keyEvent(key));
    }
    void click(const PointerClick& click) {
        push(pointerEvent(PointerAction::Press, click.pressRow, click.pressColumn));
        if (click.row != click.pressRow || click.column != click.pressColumn)
            push(pointerEvent(PointerAction::Drag, click.row, click.column));
        push(pointerEvent(PointerAction::Release, click.row, click.column));
    }
};

void pushClick(TestDevice& device, const PointerClick& click) { Script{device}.click(click); }

struct Played {
    std::vector<std::string> rows;
    int beeps;
    int historyLast;
    bool operator==(const Played&) const = default;
};

Played playScript(bool hints, const std::vector<PcKey>& keys, const std::vector<PointerClick>& clicks) {
    struct NoHints : HintSource {
        Hint hintFor(Puzzle, const Board&, const BarOffsets&) override { return Hint{}; }
    } noHints;
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    program.options.hints = hints;
    program.hints = &noHints;
    device.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
    Script script{device};
    script.keys(keys);
    for (const PointerClick& click : clicks) script.click(click);
    screen.selectTextMode();
    program.gameMode = GameMode::Numeros;
    EXPECT_THROW(playOrderingGame(program, Puzzle::Numbers), TestDevice::KeysExhausted);
    Played played{{}, device.beeps(), program.game.history().last()};
    for (int row = 1; row <= kScreenRows; ++row) {
        std::string cells;
        for (int column = 1; column <= 80; ++column) {
            const Cell& cell = screen.cell(row, column);
            cells += static_cast<char>(cell.character);
            cells += static_cast<char>('a' + cell.foreground);
            cells += static_cast<char>('a' + cell.background);
        }
        played.rows.push_back(cells);
    }
    return played;
}

// Each click or drag leaves the same screen, history and beeps as its keys: moves, steps
// past the end of travel (a beep each), A and S through the history, and clicks on
// nothing (no beep).
TEST(PointerGame, ClicksAndDragsPlayExactlyAsTheirKeys) {
    const PointerClick anterior{13, 60, 13, 67};
    const PointerClick siguiente{14, 68, 14, 61};
    struct Case {
        const char* what;
        std::vector<PcKey> keys;
        std::vector<PointerClick> clicks;
    };
    const Case cases[] = {
        {"clicks beside the arms", {kKeyLeft, kKeyUp, kKeyRight, kKeyDown},
         {clickOn(3, 2), clickOn(2, 3), clickOn(4, 5), clickOn(5, 4)}},
        {"a drag past the end of travel", {kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight},
         {dragFrom(3, 1, 3, 6)}},
        {"drags both ways", {kKeyUp, kKeyUp, kKeyDown}, {dragFrom(5, 3, 3, 3), dragFrom(1, 4, 2, 4)}},
        {"A and S on the panel", {kKeyLeft, kKeyLeft, 'A', 'A', 'S'},
         {clickOn(3, 1), clickOn(3, 1), anterior, anterior, siguiente}},
        {"P without hints is nothing", {kKeyLeft}, {clickOn(3, 1), {16, 60, 16, 64}}},
        {"clicks on nothing", {}, {clickOn(3, 3), clickOn(1, 1), {13, 68, 13, 68}, {1, 1, 1, 1}, {13, 60, 14, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(playScript(false, {}, c.clicks), playScript(false, c.keys, {}));
    }
    // With hints on, a click on "Pista" asks for one, as P does (these tables fail: a beep).
    EXPECT_EQ(playScript(true, {}, {{16, 60, 16, 64}}), playScript(true, {'P'}, {}));
    EXPECT_EQ(playScript(true, {'P'}, {}).beeps, 1);
}

TEST_F(PointerGameTest, EscOnThePanelLeavesAndAClickOnPulsaReturnAcknowledgesTheBanner) {
    device.setRandomSequence(shuffleScript({}));  // dealt solved: a move and back solves it
    pushClick(device, {15, 62, 15, 60});
    play(Puzzle::Numbers);
    EXPECT_EQ(device.keysWaiting(), 0u);

    for (const PointerClick& onText : {PointerClick{20, 62, 20, 66}, PointerClick{21, 69, 21, 59}}) {
        device.setRandomSequence(shuffleScript({}));
        Script script{device};
        script.click(clickOn(3, 1));
        script.click(clickOn(3, 6));
        script.click(onText);
        play(Puzzle::Numbers);
        EXPECT_EQ(screen.text(18, 57, 15), "R E S U E L T O");
        EXPECT_EQ(device.keysWaiting(), 0u);
        EXPECT_EQ(device.beeps(), 0);
    }
}

// A double click that makes the last move leaves the banner up: the second click is not on
// its text; neither is one on RESUELTO or beside the text, nor the release of a press that
// began before the banner, even on the text.
TEST_F(PointerGameTest, OnlyAClickOnPulsaReturnPressedAfterTheBannerAcknowledgesIt) {
    device.setRandomSequence(shuffleScript({}));
    double at = device.now();
    device.pushKeyAt(at += 0.1, kKeyUp);  // one move from solved
    for (int click = 0; click < 2; ++click) {  // a double click below the centre
        device.pushInputAt(at += 0.05, pointerEvent(PointerAction::Press, rowOf(5), columnOf(3)));
        device.pushInputAt(at += 0.05, pointerEvent(PointerAction::Release, rowOf(5), columnOf(3)));
        at += 0.05;
    }
    for (const PointerClick& off : {PointerClick{18, 60, 18, 60}, PointerClick{20, 61, 20, 61},
                                    PointerClick{21, 58, 21, 58}, PointerClick{21, 70, 21, 70},
                                    PointerClick{20, 62, 19, 62}}) {
        device.pushInputAt(at += 0.1, pointerEvent(PointerAction::Press, off.pressRow, off.pressColumn));
        device.pushInputAt(at += 0.1, pointerEvent(PointerAction::Release, off.row, off.column));
    }
    expectBannerWaitingAfter(2);

    // Pressed on the text before the last move, released there after it.
    TestDevice d;
    TextScreen s{d};
    AppendingRecordFile r;
    ProgramState p{s, d, r};
    d.setRandomSequence(shuffleScript({}));
    at = d.now();
    d.pushKeyAt(at += 0.1, kKeyUp);
    d.pushInputAt(at += 0.1, pointerEvent(PointerAction::Press, 21, 61));
    d.pushKeyAt(at += 0.1, kKeyDown);
    d.pushInputAt(at += 0.1, pointerEvent(PointerAction::Release, 21, 61));
    d.stopWhenKeysRunOut(10);
    EXPECT_THROW(playOrderingGame(p, Puzzle::Numbers), TestDevice::KeysExhausted);
    EXPECT_TRUE(p.game.isSolved());
    EXPECT_EQ(s.text(18, 57, 15), "R E S U E L T O");
}

// The arm follows a drag before the button comes up: each cell crossed is a move (or the
// refusal's beep), shown at once; after the move that solves the puzzle the drag does nothing.
TEST_F(PointerGameTest, ADragMovesTheArmAsItGoesAndStopsAtTheSolve) {
    device.setRandomSequence(shuffleScript({}));
    Script script{device};
    script.push(pointerEvent(PointerAction::Press, rowOf(3), columnOf(1)));
    script.push(pointerEvent(PointerAction::Drag, rowOf(3), columnOf(2)));
    script.push(pointerEvent(PointerAction::Drag, rowOf(3), columnOf(3)));
    script.push(pointerEvent(PointerAction::Drag, rowOf(3), columnOf(4)));
    device.stopWhenKeysRunOut(10);
    EXPECT_THROW(play(Puzzle::Numbers), TestDevice::KeysExhausted);
    EXPECT_EQ(program.game.history().last(), 1);  // x+, then the end of travel twice
    EXPECT_EQ(program.game.history().entry(1).opText(), "x+");
    EXPECT_EQ(device.beeps(), 2);
    EXPECT_EQ(screen.text(rowOf(3), columnOf(3), 2), " 3");  // the arm moved on screen
    EXPECT_FALSE(program.game.isSolved());

    device.setRandomSequence(shuffleScript({}));
    device.resetBeeps();
    Script solving{device};
    solving.keys({kKeyLeft});
    solving.push(pointerEvent(PointerAction::Press, rowOf(3), columnOf(2)));
    solving.push(pointerEvent(PointerAction::Drag, rowOf(3), columnOf(3)));  // solves it
    solving.push(pointerEvent(PointerAction::Drag, rowOf(3), columnOf(5)));
    solving.push(pointerEvent(PointerAction::Drag, rowOf(3), columnOf(1)));
    solving.push(pointerEvent(PointerAction::Release, rowOf(3), columnOf(1)));
    expectBannerWaitingAfter(2);
}

// Right and middle presses, and presses released off their hot key, do nothing.
TEST_F(PointerGameTest, OnlyALeftClickPressedAndReleasedOnItsTargetActs) {
    device.setRandomSequence(shuffleScript({}));
    Script script{device};
    script.push(pointerEvent(PointerAction::Press, 15, 60, PointerButton::Right));
    script.push(pointerEvent(PointerAction::Release, 15, 60, PointerButton::Right));
    script.push(pointerEvent(PointerAction::Press, 15, 60, PointerButton::Middle));
    script.push(pointerEvent(PointerAction::Release, 15, 60));
    script.click({15, 60, 16, 60});
    EXPECT_THROW(play(Puzzle::Numbers), TestDevice::KeysExhausted);
    EXPECT_EQ(program.game.history().last(), 0);
}

TEST_F(PointerGameTest, StudyHotKeysActAsTheirKeysAndThePromptIgnoresThePointer) {
    const TempDirectory directory;
    Script script{device};
    script.click(clickOn(3, 1));         // x-
    script.click({19, 60, 19, 66});      // Ordenar: back to the start
    script.click(clickOn(1, 4));         // y+
    script.click({20, 63, 20, 63});      // Guardar: the prompt
    script.click({kPromptRow, kCommentColumn, kPromptRow, kCommentColumn});
    script.keys({'o', 'k', kKeyEnter});
    script.click({21, 60, 21, 62});      // ESC
    screen.selectTextMode();
    program.gameMode = GameMode::Estudio;
    playStudy(program);
    EXPECT_EQ(device.keysWaiting(), 0u);
    EXPECT_EQ(program.game.history().last(), 1);
    EXPECT_EQ(program.game.history().entry(1).opText(), "y+");
    EXPECT_NE(readFile(kRecordFileName).find("Operador:ok"), std::string::npos);
    EXPECT_EQ(device.beeps(), 0);
}

// A whole NUMEROS game, from the menu back to it and out by FIN, by clicks alone.
TEST(PointerProgram, ClicksAlonePlayNumerosToTheBannerAndLeave) {
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    program.options.showTitle = false;
    device.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
    Script script{device};
    script.click({11, 20, 11, 20});  // NUMEROS
    // The scramble undone, last move first.
    const PointerClick up = clickOn(2, 3), down = clickOn(5, 3), left = clickOn(3, 2), right = clickOn(3, 5);
    for (const PointerClick& click : {up, right, down, left, up, left, down, right}) script.click(click);
    script.click({21, 63, 21, 63});  // the banner's RETURN
    script.click({14, 15, 14, 15});  // FIN
    EXPECT_EQ(runKova(program), 0);
    EXPECT_EQ(device.keysWaiting(), 0u);
    EXPECT_EQ(device.beeps(), 0);
    EXPECT_EQ(program.gameMode, GameMode::None);
}

}  // namespace

}  // namespace kova
