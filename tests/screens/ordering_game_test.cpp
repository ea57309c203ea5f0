/*
 * Plays whole ordering games from scripted random numbers and keys, then checks the drawn board,
 * the history, the beeps and the solved banner. playOrderingGame keeps control until Esc, or until
 * Enter once the banner is up, so the deal and the keys must be set first; KeysExhausted stops a
 * game that is still waiting. Random key streams are judged by ExpectedGame, a second model of the
 * rules that runs beside the real game. Tests that need several fresh games build their own
 * device, screen, records and program, and the last test enters through the main menu.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/main_loop.h"
#include "support/test_device.h"
#include "saved/record_file.h"
#include "console/text_screen.h"
#include "screens/game_input.h"
#include "screens/ordering_game.h"
#include "support/program_modes.h"
#include "puzzle/board.h"
#include "puzzle/piece_styles.h"
#include "puzzle/layouts.h"
#include "puzzle/shuffle.h"
#include "support/cross_checks.h"
#include "support/deals.h"
#include "support/text_screens.h"

namespace kova {

namespace {

const PcKey kF1 = PcKey::extended(59);
const PcKey kF10 = PcKey::extended(68);
const PcKey kHome = PcKey::extended(71);
// Alt+F1, Alt+F4, Alt+F6, Alt+F9: 32 above Up, Left, Right and Down.
const std::vector<PcKey> kAltFunctionKeys = {PcKey::extended(104), PcKey::extended(107), PcKey::extended(109),
                                               PcKey::extended(112)};

// The cross is rows 3 and 4 together with columns 3 and 4 of a 6 x 6 grid: 12 + 12 - 4 = 20 cells,
// of which 12 hold pieces.
bool isBandCell(int row, int col) { return row == 3 || row == 4 || col == 3 || col == 4; }

// How a cell value shows, by the appearance tables of each mode.
std::string expectedLabel(Puzzle mode, int value) {
    // Colour groups and empty cells show two blanks, so in that mode the colour alone tells the
    // pieces apart.
    if (mode == Puzzle::ColourGroups || value == 0) return "  ";
    return value < 10 ? " " + std::to_string(value) : std::to_string(value);
}

int expectedColour(Puzzle mode, int value) {
    // Indexed by cell value, with 0 the empty cell. The values must lie in 0 to 12 here and in 0
    // to 4 for the groups. Each of the four piece colours belongs to three numbers, for example
    // colour 1 to pieces 1, 3 and 4.
    static const int numberColours[] = {7, 1, 6, 1, 1, 6, 6, 4, 4, 2, 2, 4, 2};
    static const int groupColours[] = {7, 1, 6, 4, 2};
    return mode == Puzzle::ColourGroups ? groupColours[value] : numberColours[value];
}

// Every cell of both bands shows `position`: its label, its colour, and a black label
// exactly where it holds its goal value.
void expectBoardShows(const TextScreen& screen, Puzzle mode, const Board& position, const Board& goal) {
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) {
            if (!isBandCell(row, col)) continue;
            const int value = position[row][col];
            // Cells lie 3 screen rows and 6 columns apart. Cell (3, 4) has its top left corner at
            // row 10, column 26, and its label at row 11, column 28.
            const int top = 1 + 3 * row;
            const int left = 2 + 6 * col;
            SCOPED_TRACE("cell (" + std::to_string(row) + ", " + std::to_string(col) + ")");
            EXPECT_EQ(screen.text(top, left, 6), "\xC9\xCD\xCD\xCD\xCD\xBB");
            EXPECT_EQ(screen.text(top + 1, left + 2, 2), expectedLabel(mode, value));
            EXPECT_EQ(screen.cell(top + 1, left + 2).background, expectedColour(mode, value));
            // Empty cells follow the same rule: one that is empty in the goal too has foreground
            // 0, though its label is blank.
            EXPECT_EQ(screen.cell(top + 1, left + 2).foreground, value == goal[row][col] ? 0 : 7);
        }
}

bool bannerShown(const TextScreen& screen) { return screen.text(18, 57, 15) == "R E S U E L T O"; }

struct OrderingGameTest : ::testing::Test {
    // Keep this order: screen is built from device, program from the three members above it, and
    // game is a reference into program.
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    Game& game = program.game;

    // Starts a game as the main menu does: from the 40-column menu screen, with the
    // game mode already set.
    void play(Puzzle mode) {
        // The 40-column start makes the game switch to its own 80 columns, as it has to after the
        // menu.
        clearTextScreen(screen, 40);
        playOrderingGame(program, mode);
    }

    // Plays until the scripted keys run out while the game still waits for one.
    void playUntilKeysRunOut(Puzzle mode) { EXPECT_THROW(play(mode), TestDevice::KeysExhausted); }

    // Scripts the random numbers so that the shuffle ends on the ordered cross. Both deal helpers
    // must run before play(), which deals as it starts.
    void dealOrderedCross() { device.setRandomSequence(shuffleScript({})); }
    void dealScrambledCross() { device.setRandomSequence(shuffleScript(swapsTo(scrambledCross()))); }

    Board entryBoard(int index) const { return game.history().entry(index).position(); }
};

// The second byte of Alt+F1, F4, F6 and F9 is 104, 107, 109 and 112, which are also the letters h,
// k, m and p. Upper-casing that byte would subtract 32 and give 72, 75, 77 and 80, the codes of
// Up, Left, Right and Down. Extended keys must therefore pass through unchanged.
TEST(GameKeys, OnlyOrdinaryKeysAreUpperCased) {
    EXPECT_EQ(PcKey('a').upperCased(), 'A');
    EXPECT_EQ(PcKey('s').upperCased(), 'S');
    EXPECT_EQ(PcKey('S').upperCased(), 'S');
    EXPECT_EQ(PcKey('\xA0').upperCased(), '\xA0');  // an accented letter stays
    EXPECT_EQ(PcKey().upperCased(), PcKey());
    for (const PcKey& key : kAltFunctionKeys) EXPECT_EQ(key.upperCased(), key);
    EXPECT_EQ(kKeyLeft.upperCased(), kKeyLeft);
}

TEST_F(OrderingGameTest, SidePanelTextsAndColours) {
    struct Text {
        int row;
        int column;
        std::string text;
        int foreground;
    };
    for (Puzzle mode : {Puzzle::Numbers, Puzzle::ColourGroups}) {
        SCOPED_TRACE("mode " + nameOf(mode));
        TestDevice d;
        TextScreen s{d};
        AppendingRecordFile r;
        ProgramState p{s, d, r};
        // With no keys queued the game throws at its first wait, when the panel has been drawn and
        // nothing has been played.
        EXPECT_THROW(playOrderingGame(p, mode), TestDevice::KeysExhausted);

        // The key letter and the rest of its word are separate entries because their colours
        // differ: "A" has foreground 0 and "nterior " has 7. Only row 8 depends on the mode.
        const std::vector<Text> panel = {
            {6, 60, "K O V A", 14},
            {7, 60, "ordenar", 0},
            {8, 60, mode == Puzzle::ColourGroups ? "COLORES" : "NUMEROS", 0},
            {13, 60, "A", 0},
            {13, 61, "nterior ", 7},
            {14, 60, "S", 0},
            {14, 61, "iguiente ", 7},
            {15, 60, "ESC", 0},
        };
        for (const Text& t : panel) {
            const int length = static_cast<int>(t.text.size());
            EXPECT_EQ(s.text(t.row, t.column, length), t.text) << "row " << t.row;
            for (int col = t.column; col < t.column + length; ++col) {
                EXPECT_EQ(s.cell(t.row, col).foreground, t.foreground) << t.row << "," << col;
                EXPECT_EQ(s.cell(t.row, col).background, 1) << t.row << "," << col;
                EXPECT_FALSE(s.cell(t.row, col).blink);
            }
        }
        // Nothing else on the panel side of the screen, and no banner.
        for (int row = 1; row <= 25; ++row) {
            // The check below covers columns 46 to 80 of the other rows. That includes row 18,
            // where the solved banner would stand.
            const bool panelRow = row == 6 || row == 7 || row == 8 || (row >= 13 && row <= 15);
            if (!panelRow) {
                EXPECT_EQ(s.text(row, 46, 35), std::string(35, ' ')) << "row " << row;
            }
        }
        EXPECT_EQ(s.width(), 80);
        EXPECT_EQ(d.beeps(), 0);
    }
}

TEST_F(OrderingGameTest, DealsAValidShuffleAndRecordsItAsEntryZero) {
    const Board ordered = orderedCross(Puzzle::Numbers);
    int unchangedCells = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TestDevice d;
        std::mt19937_64 generator(seed);
        std::vector<double> randoms(2000);
        // The shift leaves 53 random bits, as many as a double holds exactly, and the factor 2^-53
        // brings them into the range from 0 up to but not including 1.
        for (double& r : randoms) r = static_cast<double>(generator() >> 11) * 0x1.0p-53;
        d.setRandomSequence(randoms);
        TextScreen s{d};
        AppendingRecordFile r;
        ProgramState p{s, d, r};
        p.gameMode = GameMode::Numeros;
        EXPECT_THROW(playOrderingGame(p, Puzzle::Numbers), TestDevice::KeysExhausted);

        const Board& position = p.game.position();
        EXPECT_EQ(p.game.goal(), ordered);
        EXPECT_EQ(p.game.offsets(), BarOffsets{});
        std::vector<int> pieces;
        for (int row = 0; row <= 6; ++row)
            for (int col = 0; col <= 6; ++col) {
                // Cells that are empty in the ordered cross must be empty in the deal. The pieces
                // in the others are collected, and sorting them shows that each number from 1 to
                // 12 occurs once.
                if (ordered[row][col] == 0) {
                    EXPECT_EQ(position[row][col], 0);
                } else {
                    pieces.push_back(position[row][col]);
                }
                if (ordered[row][col] != 0 && position[row][col] == ordered[row][col]) ++unchangedCells;
            }
        std::sort(pieces.begin(), pieces.end());
        EXPECT_EQ(pieces, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        // Having the right pieces is not enough: the sorted list looks the same for an odd
        // arrangement, so the parity is checked on its own.
        EXPECT_TRUE(isEvenPermutation(position));
        expectBoardShows(s, Puzzle::Numbers, position, ordered);

        EXPECT_EQ(p.game.history().current(), 0);
        EXPECT_EQ(p.game.history().last(), 0);
        const Snapshot& entry = p.game.history().entry(0);
        EXPECT_EQ(entry.position(), position);
        // Offset 1 is the starting place of a bar; a move to the left takes xOffset to 0.
        EXPECT_EQ(entry.xOffset, 1);
        EXPECT_EQ(entry.yOffset, 1);
        EXPECT_EQ(d.beeps(), 0);
    }
    // The limit is 60 of the 240 pieces dealt. A fair shuffle leaves about one piece per deal in
    // place, or about 20 in all, so the margin is wide.
    EXPECT_LT(unchangedCells, 20 * 12 / 4);  // really scrambled
}

// An independent account of what the game must do with a stream of keys.
struct ExpectedGame {
    struct Entry {
        Board board;
        BarOffsets offsets;
        std::string op;
    };
    Board position;
    Board goal;
    BarOffsets offsets;
    // Index 0 holds the dealt position, and 600 moves fit after it.
    std::vector<Entry> entries = std::vector<Entry>(601);
    int current = 0;
    int last = 0;
    int beeps = 0;
    int moves = 0;
    bool bannerShown = false;
    bool ended = false;

    ExpectedGame(const Board& start, const Board& goalBoard) : position(start), goal(goalBoard) {
        entries[0] = {position, offsets, ""};
    }

    void press(const PcKey& key) {
        if (ended) return;
        if (bannerShown) {
            // While the banner is up, Enter is the one key that matters, and it ends the game. The
            // rest return here without a beep, Esc included.
            ended = key.text() == "\r";
            return;
        }
        if (key == 'a' || key == 'A') {
            // Stepping changes the position but never sets bannerShown, so walking back onto the
            // goal announces nothing.
            if (current == 0) ++beeps;
            else show(--current);
        } else if (key == 's' || key == 'S') {
            if (current == last) ++beeps;
            else show(++current);
        } else if (key.text() == "\x1B") {
            // arrowMove gives an empty view for a key that is not an arrow. Such a key falls
            // through this last branch and has no effect, not even a beep.
            ended = true;
        } else if (const std::string_view op = arrowMove(key); !op.empty()) {
            // Tested before the history is touched: a refused move costs one beep and records
            // nothing, even when the history is full.
            if (!isMoveAllowed(op, offsets)) {
                ++beeps;
                return;
            }
            // What counts is the current entry, not the last. At entry 600 the history restarts,
            // and the new move itself becomes entry 0.
            if (current == 600) {
                beeps += 3;
                current = last = 0;
            } else {
                // A move made after stepping back drops the entries that followed. With current 3
                // and last 5, both become 4.
                last = ++current;
            }
            applyMove(position, offsets, op);
            entries[static_cast<std::size_t>(current)] = {position, offsets, std::string(op)};
            ++moves;
            bannerShown = position == goal;
        }
    }

    static std::string_view arrowMove(const PcKey& key) {
        // The length 2 is needed because the text starts with a zero byte, which would otherwise
        // end it. Comparing raw bytes rather than kKeyLeft and the other constants means that a
        // wrong constant would show up as a difference.
        if (key.text() == std::string("\0K", 2)) return kMoveLeft;
        if (key.text() == std::string("\0M", 2)) return kMoveRight;
        if (key.text() == std::string("\0H", 2)) return kMoveUp;
        if (key.text() == std::string("\0P", 2)) return kMoveDown;
        return {};
    }

    // Position and offsets are restored together, because the offsets decide which moves are
    // allowed next.
    void show(int index) {
        position = entries[static_cast<std::size_t>(index)].board;
        offsets = entries[static_cast<std::size_t>(index)].offsets;
    }
};

TEST_F(OrderingGameTest, RandomKeyStreamsFollowTheRules) {
    // Enter belongs here too: until the banner is shown it must do nothing.
    const std::vector<PcKey> others = {'1', '7', '0', kKeyEnter, kF1, kF10, kHome, 'x', 'o', 'g', ' '};
    int totalMoves = 0;
    int restarts = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        for (Puzzle mode : {Puzzle::Numbers, Puzzle::ColourGroups}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", mode " + nameOf(mode));
            // Gives each of the 24 games its own generator seed: 8 and 9 for seed 1, up to 85 and
            // 86 for seed 12.
            std::mt19937 generator(seed * 7 + (mode == Puzzle::ColourGroups ? 2u : 1u));
            std::vector<double> randoms(2000);
            for (double& r : randoms) r = std::uniform_real_distribution<double>(0.0, 1.0)(generator);

            // The dealt position, from the shuffle alone.
            TestDevice twin;
            // The twin gets the same random numbers as the real game, so shuffling an ordered
            // board with it yields the same deal. This holds only while the game draws no random
            // number before its shuffle.
            twin.setRandomSequence(randoms);
            Board start = orderedCross(mode);
            shuffleBoard(twin, start);

            // Mostly arrows (many of them refused at the ends), then A and S in both cases,
            // then keys the game must ignore; long enough that some games fill the history.
            const int length = 300 + static_cast<int>(seed) * 120;
            std::vector<PcKey> stream;
            const std::vector<PcKey> arrows = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown};
            const std::vector<PcKey> steps = {'A', 'S', 'a', 's'};
            for (int i = 0; i < length; ++i) {
                // Of 20 equal chances, 12 give an arrow, 4 a step, 2 an Alt function key and 2 one
                // of the other keys.
                const auto kind = generator() % 20;
                if (kind < 12) stream.push_back(arrows[generator() % 4]);
                else if (kind < 16) stream.push_back(steps[generator() % 4]);
                else if (kind < 18) stream.push_back(kAltFunctionKeys[generator() % 4]);
                else stream.push_back(others[generator() % others.size()]);
            }
            // Esc ends the game; after a banner only Enter does.
            stream.push_back(kKeyEsc);
            // If no banner is up, the Esc before it ends the game and this Enter stays unread,
            // which the count of waiting keys takes into account.
            stream.push_back(kKeyEnter);

            ExpectedGame expected(start, orderedCross(mode));
            std::size_t consumed = 0;
            // The model plays first and counts the keys it needs until the game ends.
            for (const PcKey& key : stream) {
                if (expected.ended) break;
                expected.press(key);
                ++consumed;
            }
            // Once this holds, the stream is long enough for the real game to return by itself if
            // it follows the same rules.
            ASSERT_TRUE(expected.ended);
            totalMoves += expected.moves;
            if (expected.moves > 600) ++restarts;

            TestDevice d;
            d.setRandomSequence(randoms);
            d.pushKeys(stream);
            TextScreen s{d};
            AppendingRecordFile r;
            ProgramState p{s, d, r};
            playOrderingGame(p, mode);

            const Game& g = p.game;
            EXPECT_EQ(d.keysWaiting(), stream.size() - consumed);
            EXPECT_EQ(d.beeps(), expected.beeps);
            EXPECT_EQ(g.position(), expected.position);
            EXPECT_EQ(g.offsets(), expected.offsets);
            EXPECT_EQ(g.history().current(), expected.current);
            EXPECT_EQ(g.history().last(), expected.last);
            // Stops at last: slots beyond it may still hold moves that a later branch or a restart
            // has dropped.
            for (int i = 0; i <= expected.last; ++i) {
                const Snapshot& entry = g.history().entry(i);
                const ExpectedGame::Entry& want = expected.entries[static_cast<std::size_t>(i)];
                ASSERT_EQ(entry.position(), want.board) << "entry " << i;
                ASSERT_EQ(entry.xOffset, want.offsets.xOffset) << "entry " << i;
                ASSERT_EQ(entry.yOffset, want.offsets.yOffset) << "entry " << i;
                // The text of entry 0 is not compared. After a restart the model keeps the text of
                // the restarting move there.
                if (i > 0) {
                    ASSERT_EQ(std::string(entry.opText()), want.op) << "entry " << i;
                }
            }
            expectBoardShows(s, mode, expected.position, expected.goal);
            EXPECT_EQ(bannerShown(s), expected.bannerShown);
        }
    }
    // The streams really played: many moves, and some games ran past a full history.
    EXPECT_GT(totalMoves, 3000);
    EXPECT_GT(restarts, 0);
}

TEST_F(OrderingGameTest, AltFunctionKeysAreNotArrows) {
    dealOrderedCross();
    device.pushKeys(kAltFunctionKeys);
    device.pushKey(kKeyEsc);
    play(Puzzle::Numbers);
    // From the ordered cross with both bars in their starting place, a key mistaken for an arrow
    // would not be refused but played, so the history must be checked as well as the beeps.
    EXPECT_EQ(device.beeps(), 0);
    EXPECT_EQ(game.position(), game.goal());
    EXPECT_EQ(game.offsets(), BarOffsets{});
    EXPECT_EQ(game.history().last(), 0);
}

TEST_F(OrderingGameTest, UndoingTheScrambleShowsTheBannerAtOnce) {
    dealScrambledCross();
    device.pushKeys(kUnscrambleKeys);
    // The keys end with the move that solves the puzzle, so the game stops while waiting behind
    // the banner.
    playUntilKeysRunOut(Puzzle::Numbers);

    // Makes sure the deal was not the goal already; otherwise the final position would prove
    // nothing about the eight moves.
    ASSERT_EQ(entryBoard(0), scrambledCross());
    ASSERT_NE(entryBoard(0), game.goal());
    EXPECT_EQ(game.position(), game.goal());
    EXPECT_EQ(game.history().current(), 8);
    expectBoardShows(screen, Puzzle::Numbers, game.goal(), game.goal());
    EXPECT_EQ(device.beeps(), 0);

    struct BannerText {
        int row;
        std::string text;
        int foreground;
        bool blink;
    };
    // All three lines start at column 57, and leading blanks centre the shorter ones. Only the
    // first is bright and blinking.
    const BannerText banner[] = {
        {18, "R E S U E L T O", 15, true},
        {20, "     Pulsa", 7, false},
        {21, "  R E T U R N ", 7, false},
    };
    for (const BannerText& line : banner) {
        const int length = static_cast<int>(line.text.size());
        EXPECT_EQ(screen.text(line.row, 57, length), line.text);
        for (int col = 57; col < 57 + length; ++col) {
            EXPECT_EQ(screen.cell(line.row, col).foreground, line.foreground) << line.row << "," << col;
            EXPECT_EQ(screen.cell(line.row, col).background, 1) << line.row << "," << col;
            EXPECT_EQ(screen.cell(line.row, col).blink, line.blink) << line.row << "," << col;
        }
    }
}

TEST_F(OrderingGameTest, SolvedBannerSwallowsEveryKeyButEnter) {
    // Most of these would act in a running game: Esc would leave, the arrows would move or beep,
    // 'a' would step back. '\n' is included because Enter is '\r' and a line feed must not pass
    // for it.
    const std::vector<PcKey> swallowed = {kKeyEsc, kKeyLeft, kKeyDown, 'a', 'S', kF1, kAltFunctionKeys[1], '\n'};
    for (bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "then Enter" : "no Enter");
        TestDevice d;
        TextScreen s{d};
        AppendingRecordFile r;
        ProgramState p{s, d, r};
        d.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
        d.pushKeys(kUnscrambleKeys);
        d.pushKeys(swallowed);
        // The Left after Enter must remain unread, which shows that the game returns without
        // looking at the next key.
        if (enter) d.pushKeys({kKeyEnter, kKeyLeft});
        p.gameMode = GameMode::Numeros;
        if (enter) {
            playOrderingGame(p, Puzzle::Numbers);
            EXPECT_EQ(d.keysWaiting(), 1u);  // back to the caller right after Enter
        } else {
            EXPECT_THROW(playOrderingGame(p, Puzzle::Numbers), TestDevice::KeysExhausted);
        }
        EXPECT_EQ(d.beeps(), 0);
        EXPECT_EQ(p.game.position(), p.game.goal());
        // Still 8 after the swallowed keys, so neither the step back nor the arrows reached the
        // history.
        EXPECT_EQ(p.game.history().current(), 8);
        EXPECT_EQ(p.game.history().last(), 8);
        expectBoardShows(s, Puzzle::Numbers, p.game.goal(), p.game.goal());
        EXPECT_TRUE(bannerShown(s));
    }
}

TEST_F(OrderingGameTest, ReachingTheGoalWithoutAMoveIsNotAnnounced) {
    // The shuffle deals the ordered cross; Left then A steps back onto it, S and A again.
    dealOrderedCross();
    // Left makes entry 1, 'A' returns to the goal at entry 0, 's' goes to entry 1 again and 'a'
    // back once more. The goal is shown three times counting the deal, and never through a move.
    device.pushKeys({kKeyLeft, 'A', 's', 'a'});
    playUntilKeysRunOut(Puzzle::Numbers);
    EXPECT_EQ(game.position(), game.goal());
    EXPECT_EQ(game.history().current(), 0);
    // Stepping back keeps entry 1, so last stays 1 while current is 0.
    EXPECT_EQ(game.history().last(), 1);
    EXPECT_FALSE(bannerShown(screen));
    EXPECT_EQ(screen.text(20, 57, 20), std::string(20, ' '));
    expectBoardShows(screen, Puzzle::Numbers, game.goal(), game.goal());
    EXPECT_EQ(device.beeps(), 0);
}

TEST_F(OrderingGameTest, AMoveBackOntoTheDealtGoalIsAnnounced) {
    dealOrderedCross();
    // The same two positions as a step back would give, but Right is a move and is recorded as
    // entry 2, so the banner appears.
    device.pushKeys({kKeyLeft, kKeyRight});
    playUntilKeysRunOut(Puzzle::ColourGroups);
    EXPECT_TRUE(bannerShown(screen));
    EXPECT_EQ(game.history().current(), 2);
}

TEST_F(OrderingGameTest, TheSixHundredAndFirstMoveRestartsTheHistory) {
    const Board scrambled = scrambledCross();
    Board afterLeft = scrambled;
    BarOffsets leftOffsets;
    // The expected result is worked out on a copy of the board: offsets at their default, then one
    // move to the left.
    applyMove(afterLeft, leftOffsets, kMoveLeft);

    std::vector<PcKey> sixHundredMoves;
    // Each pair of moves returns to the scrambled position, so 300 pairs fill the history up to
    // entry 600 without a refused move, and the goal is never reached on the way.
    for (int i = 0; i < 300; ++i) {
        sixHundredMoves.push_back(kKeyLeft);
        sixHundredMoves.push_back(kKeyRight);
    }

    // The 601st move: three beeps, applied and drawn, the new entry 0; A and S refused.
    dealScrambledCross();
    device.pushKeys(sixHundredMoves);
    device.pushKeys({kKeyLeft, 'A', 'S'});
    playUntilKeysRunOut(Puzzle::Numbers);
    // Three beeps for the restart, then one each for 'A' and 'S', since the new entry 0 is both
    // the first and the last.
    EXPECT_EQ(device.beeps(), 5);
    EXPECT_EQ(game.history().current(), 0);
    EXPECT_EQ(game.history().last(), 0);
    EXPECT_EQ(game.position(), afterLeft);
    EXPECT_EQ(game.offsets(), leftOffsets);
    EXPECT_EQ(entryBoard(0), afterLeft);
    // Entry 0 holds the state after the move and not before it, so its offset is 0 and not the
    // usual 1.
    EXPECT_EQ(game.history().entry(0).xOffset, 0);
    expectBoardShows(screen, Puzzle::Numbers, afterLeft, game.goal());

    // The next move goes to entry 1, and A walks back to the new entry 0.
    TestDevice d;
    TextScreen s{d};
    AppendingRecordFile r;
    ProgramState p{s, d, r};
    d.setRandomSequence(shuffleScript(swapsTo(scrambled)));
    d.pushKeys(sixHundredMoves);
    // Left restarts the history with three beeps, Right becomes entry 1, the first 'A' returns to
    // entry 0 and the second is refused with the fourth beep. Entry 1 remains, so last is 1.
    d.pushKeys({kKeyLeft, kKeyRight, 'A', 'A', kKeyEsc});
    p.gameMode = GameMode::Numeros;
    playOrderingGame(p, Puzzle::Numbers);
    EXPECT_EQ(d.beeps(), 4);
    EXPECT_EQ(p.game.history().current(), 0);
    EXPECT_EQ(p.game.history().last(), 1);
    EXPECT_EQ(p.game.position(), afterLeft);
    EXPECT_FALSE(bannerShown(s));
}

TEST_F(OrderingGameTest, EscRightAfterSetUpReturnsSilently) {
    // The Left behind Esc must be left in the queue for the caller.
    device.pushKeys({kKeyEsc, kKeyLeft});
    play(Puzzle::Numbers);
    EXPECT_EQ(device.keysWaiting(), 1u);
    EXPECT_EQ(device.beeps(), 0);
    EXPECT_EQ(game.history().current(), 0);
    EXPECT_EQ(game.history().last(), 0);
    EXPECT_EQ(game.offsets(), BarOffsets{});
    EXPECT_FALSE(bannerShown(screen));
}

TEST_F(OrderingGameTest, EscLeavesAtOnceWhateverThePosition) {
    dealScrambledCross();
    // Two moves away from the deal, Esc still ends the game at once, without asking for a further
    // key or clearing the history.
    device.pushKeys({kKeyLeft, kKeyUp, kKeyEsc, kKeyDown});
    play(Puzzle::Numbers);
    EXPECT_EQ(device.keysWaiting(), 1u);
    EXPECT_EQ(game.history().current(), 2);
    EXPECT_EQ(device.beeps(), 0);
}

// The title throws away the keys typed while it plays, so the menu's keys come later.
void typeAfterTitle(TestDevice& device, const std::vector<PcKey>& keys) {
    // The 10.0 has to be longer than the title lasts, or the first keys would be thrown away with
    // it.
    double at = device.now() + 10.0;
    for (const PcKey& key : keys) device.pushKeyAt(at += 0.01, key);
}

TEST_F(OrderingGameTest, MainMenuStartsBothGames) {
    // Enter: NUMEROS; Esc: back to the menu, highlight on NUMEROS.
    typeAfterTitle(device, {kKeyEnter, kKeyEsc});
    EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
    // A width of 40 shows that the menu is back, as the game itself runs in 80 columns.
    EXPECT_EQ(screen.width(), 40);
    EXPECT_EQ(screen.text(10, 17, 7), "NUMEROS");
    // The highlighted entry has background 7, while the entry on the row below keeps the normal 1.
    EXPECT_EQ(screen.cell(10, 17).background, 7);
    EXPECT_EQ(screen.cell(11, 17).background, 1);
    EXPECT_EQ(device.beeps(), 0);
    EXPECT_EQ(program.gameMode, GameMode::Numeros);

    // Down Enter: COLORES, drawn in the colour groups.
    TestDevice d;
    TextScreen s{d};
    AppendingRecordFile r;
    ProgramState p{s, d, r};
    typeAfterTitle(d, {kKeyDown, kKeyEnter});
    // No Esc follows this time, so the keys run out inside the game and its screen can be checked.
    EXPECT_THROW(runKova(p), TestDevice::KeysExhausted);
    EXPECT_EQ(s.width(), 80);
    EXPECT_EQ(p.gameMode, GameMode::Colores);
    EXPECT_EQ(s.text(8, 60, 7), "COLORES");
    EXPECT_EQ(p.game.goal(), orderedCross(Puzzle::ColourGroups));
    // The deal is not scripted here, so the screen is compared with whatever position the game
    // holds.
    expectBoardShows(s, Puzzle::ColourGroups, p.game.position(), p.game.goal());
}

}  // namespace

}  // namespace kova
