#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "support/test_device.h"
#include "console/text_screen.h"
#include "screens/operator_record.h"
#include "support/program_modes.h"
#include "screens/study_mode.h"
#include "support/temp_directory.h"
#include "puzzle/layouts.h"
#include "puzzle/piece_styles.h"

namespace kova {

namespace {

const std::string kBlankListRow(10, ' ');

struct StudyTest : ::testing::Test {
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    Game& game = program.game;

    void SetUp() override { program.gameMode = GameMode::Estudio; }

    // Keys that arrive one at a time, as typed.
    void type(const std::vector<PcKey>& typed) {
        double at = device.now();
        for (const PcKey& key : typed) device.pushKeyAt(at += 0.01, key);
    }

    // Plays the study on the typed keys and stops it where it waits for the next one.
    void play(const std::vector<PcKey>& typed) {
        type(typed);
        device.stopWhenKeysRunOut(10);
        EXPECT_THROW(playStudy(program), TestDevice::KeysExhausted);
    }

    // Right and Left in turn: `count` legal moves from the ordered cross.
    std::vector<PcKey> moves(int count) {
        std::vector<PcKey> typed;
        typed.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) typed.push_back(i % 2 == 0 ? kKeyRight : kKeyLeft);
        return typed;
    }

    std::string listRow(int row) const { return screen.text(row, 59, 10); }

    void expectListRows(const std::vector<std::string>& rows) {
        for (int r = 0; r < 10; ++r) {
            const std::string expected = r < static_cast<int>(rows.size()) ? rows[r] : kBlankListRow;
            EXPECT_EQ(listRow(6 + r), expected) << "row " << 6 + r;
        }
    }

    Board ordered() const { return boardFromGrid(layoutsOf(Puzzle::Numbers).start); }
};

// Cells of a text on a row: foreground and background of each.
void expectColours(const TextScreen& screen, int row, int column, int count, int foreground, int background) {
    for (int col = column; col < column + count; ++col) {
        EXPECT_EQ(screen.cell(row, col).foreground, foreground) << row << "," << col;
        EXPECT_EQ(screen.cell(row, col).background, background) << row << "," << col;
    }
}

TEST_F(StudyTest, SetUpShowsPanelOrderedBoardAndAnEmptyList) {
    play({});
    EXPECT_EQ(screen.width(), 80);
    EXPECT_EQ(screen.text(3, 60, 7), "K O V A");
    expectColours(screen, 3, 60, 7, 14, 1);
    EXPECT_EQ(screen.text(4, 60, 7), "estudio");
    expectColours(screen, 4, 60, 7, 0, 1);
    EXPECT_EQ(screen.text(5, 60, 7), "MOV EJE");
    expectColours(screen, 5, 60, 7, 0, 1);
    const struct {
        int row;
        std::string text;
    } hotKeys[] = {{17, "Anterior "}, {18, "Siguiente"}, {19, "Ordenar"}, {20, "Guardar"}};
    for (const auto& hot : hotKeys) {
        EXPECT_EQ(screen.text(hot.row, 60, 10), hot.text + std::string(10 - hot.text.size(), ' '));
        expectColours(screen, hot.row, 60, 1, 0, 1);
        expectColours(screen, hot.row, 61, static_cast<int>(hot.text.size()) - 1, 7, 1);
    }
    EXPECT_EQ(screen.text(21, 60, 4), "ESC ");
    expectColours(screen, 21, 60, 3, 0, 1);
    expectListRows({});
    EXPECT_EQ(game.position(), ordered());
    EXPECT_EQ(game.goal(), ordered());
    // The ordered cross, drawn with the number tables: piece 1 at (2, 3), black on blue.
    EXPECT_EQ(screen.text(8, 22, 2), " 1");
    EXPECT_EQ(screen.cell(8, 23).foreground, 0);
    EXPECT_EQ(screen.cell(8, 23).background, 1);
    EXPECT_EQ(device.beeps(), 0);
}

TEST_F(StudyTest, AAndSBeepAtTheEndsAndOClearsWithoutABeep) {
    play({'A', 'S', 'O'});
    EXPECT_EQ(device.beeps(), 2);
    expectListRows({});
    EXPECT_EQ(game.position(), ordered());
}

TEST_F(StudyTest, MoveListShowsPagesOfTen) {
    play(moves(10));
    expectListRows({" 1    x+  ", " 2    x-  ", " 3    x+  ", " 4    x-  ", " 5    x+  ",
                    " 6    x-  ", " 7    x+  ", " 8    x-  ", " 9    x+  ", " 10   x-  "});
    expectColours(screen, 6, 59, 10, 7, 1);

    std::vector<PcKey> typed = moves(12);
    play(typed);
    expectListRows({" 11   x+  ", " 12   x-  "});

    // A from entry 11 goes back to the first page, all ten shown.
    typed.pop_back();
    typed.push_back('a');
    play(typed);
    EXPECT_EQ(game.history().current(), 10);
    EXPECT_EQ(listRow(6), " 1    x+  ");
    EXPECT_EQ(listRow(15), " 10   x-  ");
}

TEST_F(StudyTest, ListEndsAtTheEntryOnScreen) {
    play({kKeyRight, kKeyUp, kKeyDown, 'A'});
    expectListRows({" 1    x+  ", " 2    y+  "});
    play({kKeyRight, kKeyUp, kKeyDown, 'A', 's'});
    expectListRows({" 1    x+  ", " 2    y+  ", " 3    y-  "});

    // A new move after a step back replaces the later entries, and S has nothing to reach.
    device.resetBeeps();
    play({kKeyRight, kKeyUp, kKeyDown, 'A', 'A', kKeyLeft, 'S'});
    expectListRows({" 1    x+  ", " 2    x-  "});
    EXPECT_EQ(device.beeps(), 1);
    EXPECT_EQ(game.history().last(), 2);
}

TEST_F(StudyTest, OStartsOverFromTheOrderedCross) {
    std::vector<PcKey> typed = moves(13);
    typed.push_back(kKeyUp);
    typed.push_back('o');
    typed.push_back('A');
    typed.push_back('S');
    play(typed);
    EXPECT_EQ(game.position(), ordered());
    EXPECT_EQ(game.offsets(), (BarOffsets{1, 1}));
    expectListRows({});
    EXPECT_EQ(device.beeps(), 2);

    typed.push_back(kKeyDown);
    play(typed);
    expectListRows({" 1    y-  "});
}

TEST_F(StudyTest, RefusedArrowsBeepAndUnhandledKeysAreIgnored) {
    // Left twice: the second finds the arm at the end of its travel.
    play({kKeyLeft, kKeyLeft, kKeyUp, kKeyUp, 'x', '\r', PcKey::extended(59)});
    EXPECT_EQ(device.beeps(), 2);
    expectListRows({" 1    x-  ", " 2    y+  "});
}

TEST_F(StudyTest, ExtendedKeysWithLetterScanCodesDoNothing) {
    // Their scan codes are the lower-case forms of the arrows' (H, K, M, P).
    play({PcKey::extended(104), PcKey::extended(107), PcKey::extended(109), PcKey::extended(112)});
    EXPECT_EQ(device.beeps(), 0);
    EXPECT_EQ(game.position(), ordered());
    EXPECT_EQ(game.history().current(), 0);
    expectListRows({});
}

TEST_F(StudyTest, TheMoveAfterAFullHistoryStartsOver) {
    std::vector<PcKey> typed = moves(600);
    play(typed);
    EXPECT_EQ(game.history().current(), 600);
    EXPECT_EQ(listRow(6), " 591  x+  ");
    EXPECT_EQ(listRow(15), " 600  x-  ");
    EXPECT_EQ(device.beeps(), 0);

    typed.push_back(kKeyUp);
    play(typed);
    EXPECT_EQ(device.beeps(), 3);
    EXPECT_EQ(game.history().current(), 0);
    EXPECT_EQ(game.history().last(), 0);
    EXPECT_EQ(game.position(), ordered());
    EXPECT_EQ(game.offsets(), (BarOffsets{1, 1}));
    expectListRows({});
}

TEST_F(StudyTest, SolvingProducesNoBannerAndTheModeGoesOn) {
    play({kKeyRight, kKeyLeft, kKeyUp});
    expectListRows({" 1    x+  ", " 2    x-  ", " 3    y+  "});
    EXPECT_EQ(device.beeps(), 0);
}

TEST_F(StudyTest, EscEndsTheModeAndLeavesTheScreen) {
    type({kKeyRight, kKeyEsc});
    playStudy(program);
    expectListRows({" 1    x+  "});
    EXPECT_EQ(game.history().current(), 1);
}

TEST_F(StudyTest, GSavesTheOperatorOnScreenAndTheModeGoesOn) {
    const TempDirectory directory;
    // Three moves and a step back; then a saved comment, a cancelled save and a further move.
    play({kKeyRight, kKeyUp, kKeyDown, 'A', 'g', 'o', 'k', kKeyEnter, 'G', kKeyEsc,
          kKeyDown});
    Board saved = ordered();
    BarOffsets offsets;
    applyMove(saved, offsets, "x+");
    applyMove(saved, offsets, "y+");
    EXPECT_EQ(readFile(kRecordFileName), buildOperatorRecord("ok", saved, kPieceStyles.fileLabels, {"x+", "y+"}));
    expectListRows({" 1    x+  ", " 2    y+  ", " 3    y-  "});
    EXPECT_EQ(screen.text(23, 1, 80), std::string(80, ' '));
    EXPECT_EQ(device.beeps(), 0);
}

// A failed save's notice stays until the next key, which takes it away and still acts:
// an arrow moves, a further G opens the prompt on a clean row.
TEST_F(StudyTest, AFailedSavesNoticeGoesWithTheNextKey) {
    const TempDirectory directory;
    std::filesystem::create_directory(kRecordFileName);
    const std::string notice = "No se pudo guardar KOVA.TXT";
    play({'G', kKeyEnter});
    EXPECT_EQ(screen.text(23, 4, 35), notice + std::string(35 - notice.size(), ' '));
    EXPECT_EQ(device.beeps(), 1);

    play({'G', kKeyEnter, kKeyRight, kKeyLeft});
    EXPECT_EQ(screen.text(23, 1, 80), std::string(80, ' '));
    expectListRows({" 1    x+  ", " 2    x-  "});
    EXPECT_EQ(device.beeps(), 2);
}

TEST(StudyFromTheMenu, EstudioEntryRunsTheStudy) {
    const TempDirectory directory;
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    // Typed well after the start, once whatever plays before the menu is over.
    double at = device.now() + 10.0;
    for (const PcKey& key : {kKeyDown, kKeyDown, kKeyEnter, PcKey::ordinary('G'), kKeyEnter, kKeyEsc, kKeyEsc})
        device.pushKeyAt(at += 0.01, key);
    EXPECT_EQ(runKova(program), 0);
    const Board ordered = boardFromGrid(layoutsOf(Puzzle::Numbers).start);
    EXPECT_EQ(readFile(kRecordFileName), buildOperatorRecord("", ordered, kPieceStyles.fileLabels, {}));
}

// Keys that come in bursts, all waiting at once as a fast typist or a terminal's unmarked
// paste gives them, each reach the prompt in order, and the keys after its Enter or Esc
// reach the study: a comment typed whole, one mended with Backspace, one cancelled with Esc
// and the move after it.
TEST(StudyFromTheMenu, EveryKeyOfABurstReachesThePrompt) {
    const TempDirectory directory;
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    program.options.showTitle = false;
    const auto burst = [&](const std::string& keys) {
        for (char key : keys) device.pushKey(key == '\r' ? kKeyEnter : key == '\b' ? kKeyBackspace : PcKey::ordinary(key));
    };
    device.pushKeys({kKeyDown, kKeyDown, kKeyEnter});
    // "prueba ñandú" as the terminal gives it, in code page 437.
    burst("Gprueba \xA4" "and\xA3\r" "Gabx\bc\r" "Gno\x1B");
    device.pushKeys({kKeyRight, 'G', kKeyEnter, kKeyEsc, kKeyEsc});
    EXPECT_EQ(runKova(program), 0);
    const Board ordered = boardFromGrid(layoutsOf(Puzzle::Numbers).start);
    Board moved = ordered;
    BarOffsets offsets;
    applyMove(moved, offsets, "x+");
    const auto& labels = kPieceStyles.fileLabels;
    EXPECT_EQ(readFile(kRecordFileName), buildOperatorRecord("prueba \xA4" "and\xA3", ordered, labels, {}) +
                                             buildOperatorRecord("abc", ordered, labels, {}) +
                                             buildOperatorRecord("", moved, labels, {"x+"}));
    EXPECT_EQ(device.beeps(), 0);
}

}  // namespace

}  // namespace kova
