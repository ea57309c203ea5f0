/*
 * Checks the text record of a study, first as the bytes buildOperatorRecord returns and then as
 * saveOperatorRecord writes it to disk. expectedRecord joins the fixed head, the final picture and
 * the list of operators into the reference text. RecordTest starts each test on the ordered cross,
 * and play() adds moves to the history from there. Save tests queue their keys before the call,
 * because the comment prompt reads them from the device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_device.h"
#include "console/text_screen.h"
#include "screens/comment_prompt.h"
#include "screens/operator_record.h"
#include "support/program_modes.h"
#include "support/temp_directory.h"
#include "puzzle/layouts.h"
#include "puzzle/piece_styles.h"
#include "screens/game_screen.h"

namespace kova {

namespace {

std::string joinLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The parentheses matter: with braces the string would hold the two characters 37 and '-' instead
// of 37 dashes.
const std::string kRule(37, '-');

// Everything above the final picture, for the given comment.
std::vector<std::string> recordHead(const std::string& comment) {
    // The first picture is fixed: it shows the ordered cross whatever has been played. The comment
    // follows the colon without a blank, and an empty one leaves the bare label.
    return {kRule,
            "Operador:" + comment,
            kRule,
            "",
            "#####################",
            "#######       #######",
            "####### 01 02 #######",
            "#    03 04 05 06    #",
            "#    07 08 09 10    #",
            "####### 11 12 #######",
            "#######       #######",
            "#####################",
            "",
            "POSICION INICIAL",
            "",
            ""};
}

std::string expectedRecord(const std::string& comment, const std::vector<std::string>& finalRows,
                           const std::vector<std::string>& operators) {
    std::vector<std::string> lines = recordHead(comment);
    // finalRows holds just the six inner rows; the top and bottom borders are added here.
    lines.push_back("#####################");
    lines.insert(lines.end(), finalRows.begin(), finalRows.end());
    for (const char* line : {"#####################", "", "POSICION FINAL", "", "", "MOVIMIENTOS", "EJE"})
        lines.push_back(line);
    lines.insert(lines.end(), operators.begin(), operators.end());
    lines.push_back("");
    lines.push_back(kRule);
    return joinLines(lines);
}

const std::vector<std::string> kOrderedRows = {
    "#######       #######", "####### 01 02 #######", "#    03 04 05 06    #",
    "#    07 08 09 10    #", "####### 11 12 #######", "#######       #######",
};

// The position after "x+" and "y+" from the ordered cross.
const std::vector<std::string> kWorkedExampleRows = {
    "####### 01 02 #######", "####### 03 04 #######", "#       07 08 05 06 #",
    "#       11 12 09 10 #", "#######       #######", "#######       #######",
};

// A study in progress: the ordered cross as entry 0, then the given moves.
struct RecordTest : ::testing::Test {
    // The order of these members matters: screen is built from device, program from all three
    // before it, and game refers into program.
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    Game& game = program.game;

    void SetUp() override {
        program.gameMode = GameMode::Estudio;
        setUpGameScreen(screen);
        // Starts from a given deal without menu or shuffle, so entry 0 is the ordered cross and no
        // random number affects the record.
        game.start(orderedDeal(Puzzle::Numbers), FullHistoryRule::DropMove);
    }

    void play(const std::vector<std::string_view>& ops) {
        for (std::string_view op : ops) {
            // A refused move ends play() and fails the test, but the calling test goes on, since a
            // fatal assertion leaves only its own function.
            ASSERT_EQ(game.apply(moveAction(op)).outcome, Outcome::Moved);
        }
    }

    std::string recordOfGame(const std::string& comment) {
        return buildOperatorRecord(comment, game.position(), kPieceStyles.fileLabels,
                                   game.history().operatorsToCurrent());
    }

    // Keys that arrive one at a time, as typed.
    void type(const std::vector<PcKey>& keys) {
        double at = device.now();
        for (const PcKey& key : keys) device.pushKeyAt(at += 0.01, key);
    }
};

TEST_F(RecordTest, WorkedExampleIsByteExact) {
    // x+ moves the horizontal band one cell right, so 03 04 05 06 ends at the right edge. y+ then
    // lifts the two middle columns, which puts 07 08 beside 05 06 and 11 12 beside 09 10. The
    // other order would give another picture.
    play({"x+", "y+"});
    const std::string bytes = recordOfGame("giro");
    EXPECT_EQ(bytes, expectedRecord("giro", kWorkedExampleRows, {"x+", "y+"}));
}

TEST_F(RecordTest, AtEntryZeroBothPicturesAreOrderedIn32Lines) {
    // The second pass rewinds after three moves and must give the same bytes as a fresh game, with
    // no operator listed.
    for (bool afterRewind : {false, true}) {
        if (afterRewind) {
            play({"x-", "y-", "x+"});
            game.apply(Action::Rewind);
        }
        const std::string bytes = recordOfGame("");
        EXPECT_EQ(bytes, expectedRecord("", kOrderedRows, {})) << afterRewind;
        std::size_t lines = 0;
        // Counts line ends, stepping over both characters of each. The sum is 16 head lines, a
        // border, 6 rows, 7 lines down to "EJE", no operators and 2 closing lines: 32.
        for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
        EXPECT_EQ(lines, 32u);
        // The first line feed must belong to the first CR LF pair, so a bare one before it would
        // fail.
        EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
    }
}

TEST_F(RecordTest, AfterStepsBackOnlyEntriesToCurrentAreWritten) {
    play({"x+", "y+", "x-", "y-"});
    ASSERT_EQ(game.apply(Action::StepBack).outcome, Outcome::SteppedBack);
    ASSERT_EQ(game.apply(Action::StepBack).outcome, Outcome::SteppedBack);
    // Two steps back from entry 4 leave entry 2 current, so the record equals the worked example
    // and "x-" and "y-" are missing.
    EXPECT_EQ(recordOfGame("giro"), expectedRecord("giro", kWorkedExampleRows, {"x+", "y+"}));
}

TEST_F(RecordTest, SaveAppendsRecordsAndEscCreatesNoFile) {
    const TempDirectory directory;
    play({"x+", "y+"});
    const Board position = game.position();
    const std::string first = expectedRecord("", kWorkedExampleRows, {"x+", "y+"});
    const std::string second = expectedRecord("a \xA4", kWorkedExampleRows, {"x+", "y+"});

    type({kKeyEsc});
    saveOperatorRecord(program);
    EXPECT_FALSE(std::filesystem::exists(kRecordFileName));

    type({kKeyEnter});
    saveOperatorRecord(program);
    // The byte above 127 must reach the file as typed, as a single byte.
    type({'a', ' ', '\xA4', kKeyEnter});
    saveOperatorRecord(program);
    // The second record follows the first without a separator, and the cancelled prompt has left
    // nothing.
    EXPECT_EQ(readFile(kRecordFileName), first + second);
    EXPECT_EQ(device.beeps(), 0);
    // Saving changes neither the position nor the history.
    EXPECT_EQ(game.history().current(), 2);
    EXPECT_EQ(game.history().last(), 2);
    EXPECT_EQ(game.position(), position);
}

TEST_F(RecordTest, FailedSaveBeepsOnceAndSaysSoUntilTheNextPrompt) {
    const TempDirectory directory;
    // A directory in the record file's place can be neither opened nor written, even as root.
    std::filesystem::create_directory(kRecordFileName);
    // A directory with something in it cannot be removed by a plain remove either, so the obstacle
    // survives the attempt to save.
    std::filesystem::create_directory(std::filesystem::path(kRecordFileName) / "keep");

    type({'x', kKeyEnter});
    saveOperatorRecord(program);
    EXPECT_EQ(device.beeps(), 1);
    const std::string notice = "No se pudo guardar KOVA.TXT";
    // 3 blanks, 27 characters of notice and 10 blanks fill the 40 columns, so nothing of the
    // prompt or the typed comment may remain.
    EXPECT_EQ(screen.text(23, 1, 40), "   " + notice + std::string(10, ' '));
    for (int col = 4; col < 4 + static_cast<int>(notice.size()); ++col) {
        EXPECT_EQ(screen.cell(23, col).foreground, 7);
        EXPECT_EQ(screen.cell(23, col).background, 1);
        EXPECT_FALSE(screen.cell(23, col).blink);
    }
    EXPECT_TRUE(std::filesystem::is_directory(kRecordFileName));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(kRecordFileName) / "keep"));

    // The next prompt starts on a clean row.
    device.stopWhenKeysRunOut(10);
    // No key is queued, so the prompt stops at its first wait and stays on the screen as first
    // drawn.
    EXPECT_THROW(saveOperatorRecord(program), TestDevice::KeysExhausted);
    // The prompt takes 11 characters from column 4; without a cleared row the longer notice would
    // still show from column 15.
    EXPECT_EQ(screen.text(23, 4, 35), "Operador: _" + std::string(24, ' '));
}

}  // namespace

}  // namespace kova
