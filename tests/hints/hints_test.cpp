#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/text_screen.h"
#include "hints/solver_hints.h"
#include "solve/bfs.h"
#include "solve/geometry.h"
#include "screens/ordering_game.h"
#include "support/program_modes.h"
#include "saved/record_file.h"
#include "puzzle/game.h"
#include "puzzle/layouts.h"
#include "support/deals.h"
#include "support/temp_directory.h"
#include "support/test_device.h"
#include "screens/game_screen.h"

namespace kova {

namespace {

// Small tables, as kova-solve's tests use: four pieces a pattern (a weaker bound, the same
// exact search), so that no test builds the large ones.
class SmallTables final : public HintTables {
public:
    // Read on each request for a solver, before a table is built, so it has to be set before the
    // object is handed to SolverHints.
    bool fail = false;

    // The static tables are built by the first call that gets this far and live until the process
    // ends, so they outlast each solver made from them. Progress is reported on later calls too,
    // although nothing is built then.
    std::unique_ptr<solve::NumberedSolver> numbered(const Progress& progress, const std::atomic<bool>&) override {
        if (fail) throw Unavailable("sin tablas de pistas");
        progress("tabla 1 de 2");
        static const std::vector<solve::PatternTable> tables = [] {
            std::vector<solve::PatternTable> built;
            built.push_back(solve::buildPatternTable({0, 1, 2, 3}, solve::workerCount()));
            built.push_back(solve::buildPatternTable({8, 9, 10, 11}, solve::workerCount()));
            return built;
        }();
        return std::make_unique<solve::NumberedSolver>(tables);
    }
    std::unique_ptr<solve::ColourSolver> colours(const Progress&, const std::atomic<bool>&) override {
        if (fail) throw Unavailable("sin tablas de pistas");
        static const std::vector<std::uint8_t> table = solve::buildColourTable(solve::workerCount());
        return std::make_unique<solve::ColourSolver>(table);
    }
};

// The flag is set before the move because ownership of the tables passes to SolverHints and the
// local pointer is empty afterwards.
std::unique_ptr<SolverHints> smallHints(bool fail = false) {
    auto tables = std::make_unique<SmallTables>();
    tables->fail = fail;
    return std::make_unique<SolverHints>(std::move(tables));
}

const Action kMoves[] = {Action::MoveLeft, Action::MoveRight, Action::MoveUp, Action::MoveDown};

// The exact distance of every position within `depth` moves of the ordered cross, by a
// plain breadth-first search over the game's own moves.
std::map<std::pair<Board, int>, int> distancesNearGoal(Puzzle mode, int depth) {
    // The key is the board together with both bar offsets packed into one number, since the same
    // board with other offsets allows other moves and is another position.
    std::map<std::pair<Board, int>, int> distances;
    Game start;
    start.start(orderedDeal(mode), FullHistoryRule::KeepMove);
    std::vector<Game> level = {start};
    // The packing is xOffset * 3 + yOffset, so 4 means both offsets are 1 (1 * 3 + 1). The tests
    // unpack it with solve::offsetsOf, and the two must agree.
    distances[{start.position(), 4}] = 0;
    for (int d = 1; d <= depth; ++d) {
        std::vector<Game> next;
        for (const Game& game : level)
            for (Action move : kMoves) {
                // apply changes the game, so each move is tried on a copy and the parent stays as
                // it was for the other moves.
                Game moved = game;
                if (moved.apply(move).outcome == Outcome::Refused) continue;
                const auto key = std::pair{moved.position(), moved.offsets().xOffset * 3 + moved.offsets().yOffset};
                // emplace inserts only a position not met before. Levels are searched in order of
                // depth, so the first arrival is the shortest one, and later arrivals neither
                // change its distance nor get expanded again.
                if (distances.emplace(key, d).second) next.push_back(moved);
            }
        level = std::move(next);
    }
    return distances;
}

TEST(SolverHints, DistancesAreExactAndEachHintedMoveLowersThemByOne) {
    const auto hints = smallHints();
    for (Puzzle mode : {Puzzle::Numbers, Puzzle::ColourGroups}) {
        SCOPED_TRACE("mode " + nameOf(mode));
        // Without this wait the first answers could still be Calculating, and the check for Ready
        // would fail.
        hints->waitUntilSettled(mode);
        const auto distances = distancesNearGoal(mode, 6);
        int checked = 0;
        for (const auto& [key, distance] : distances) {
            // The counter advances before the test, so entries 7, 14, 21 and so on are checked.
            // Distance 0 is let through whatever its place, because the goal is the one position
            // whose hint must name no move.
            if (++checked % 7 != 0 && distance != 0) continue;  // a sample of every depth
            const Board& position = key.first;
            const BarOffsets offsets = solve::offsetsOf(key.second);
            const Hint hint = hints->hintFor(mode, position, offsets);
            ASSERT_EQ(hint.status, Hint::Status::Ready);
            ASSERT_EQ(hint.distance, distance);
            if (distance == 0) {
                EXPECT_EQ(hint.move, Action::None);
                continue;
            }
            Board after = position;
            BarOffsets offsetsAfter = offsets;
            ASSERT_TRUE(isMoveAllowed(moveOperator(hint.move), offsetsAfter));
            applyMove(after, offsetsAfter, moveOperator(hint.move));
            // A legal move that leaves the shortest path fails here: from distance 6 the hinted
            // move has to land on a position whose own hint says 5.
            EXPECT_EQ(hints->hintFor(mode, after, offsetsAfter).distance, distance - 1);
        }
    }
}

// The game copies its cached tables when it loads them: a table file cut or written over
// while the game runs changes none of its hints (a mapped file, cut, would fault the game).
TEST(SolverHints, CachedTablesChangedOnDiskLeaveTheHintsAsTheyWere) {
    const TempDirectory cache;
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    // The value is copied because setenv may invalidate the pointer getenv returned. From here on
    // the pointer serves only to tell whether the variable was set at all.
    const std::string xdg = savedXdg ? savedXdg : "";
    setenv("XDG_CACHE_HOME", cache.path.c_str(), 1);
    // The temporary is destroyed at the end of this statement, so the object made below shares no
    // solver with it and has to get its tables anew, with the file already in the cache.
    SolverHints(cachedHintTables()).waitUntilSettled(Puzzle::ColourGroups);  // builds and stores the table
    const std::filesystem::path file = cache.path / "kova" / "colores.tbl";
    ASSERT_TRUE(std::filesystem::exists(file));

    SolverHints hints(cachedHintTables());
    hints.waitUntilSettled(Puzzle::ColourGroups);
    const auto distances = distancesNearGoal(Puzzle::ColourGroups, 5);
    // Returns a bool instead of asserting, so that the same comparison can run before the damage
    // and after each kind of it.
    const auto allExact = [&] {
        for (const auto& [key, distance] : distances) {
            const Hint hint = hints.hintFor(Puzzle::ColourGroups, key.first, solve::offsetsOf(key.second));
            if (hint.status != Hint::Status::Ready || hint.distance != distance) return false;
        }
        return true;
    };
    ASSERT_TRUE(allExact());
    const std::vector<char> zeros(std::filesystem::file_size(file), 0);
    // Opening for both input and output keeps the existing contents and length, so the zeros
    // replace the bytes in place. The temporary stream closes at the end of the statement, which
    // flushes them to the file before the hints are asked again.
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    EXPECT_TRUE(allExact()) << "after the file was written over";
    std::filesystem::resize_file(file, 0);
    EXPECT_TRUE(allExact()) << "after the file was cut";
    // The environment belongs to the whole process, so later tests would otherwise look for their
    // cache in the temporary directory. A variable that was not set is removed, not left empty.
    savedXdg ? setenv("XDG_CACHE_HOME", xdg.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
}

// A HintSource that keeps every answer it gave.
struct RecordingHints final : HintSource {
    // Only a reference is held, so the wrapped source must outlive this object.
    HintSource& inner;
    std::vector<Hint> given;
    explicit RecordingHints(HintSource& source) : inner(source) {}
    Hint hintFor(Puzzle mode, const Board& position, const BarOffsets& offsets) override {
        given.push_back(inner.hintFor(mode, position, offsets));
        return given.back();
    }
};

// A NUMEROS game of the same scrambled deal every time.
struct HintedRun {
    // The order of these members matters: they are built as declared, the screen needs the device,
    // and the program needs the screen, the device and the records.
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};

    HintedRun() {
        program.gameMode = GameMode::Numeros;
        // The random numbers are scripted so that the shuffle performs exactly the swaps that lead
        // to the scrambled cross, which makes distances and hints repeatable.
        device.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
    }
    // The caller's time is advanced before the key is queued, so successive calls are 0.05 apart:
    // starting from 0, two keys arrive at 0.05 and 0.10.
    void typeAt(double& at, const PcKey& key) { device.pushKeyAt(at += 0.05, key); }
    std::string panelRow(int row) const { return screen.text(row, 60, 21); }
};

// Inherits the run, so each test starts with its own device, screen and program and can name them
// directly.
struct HintedGameTest : ::testing::Test, HintedRun {};

// Anything but the first three moves becomes Down, Action::None included, so callers must not pass
// the hint given at the goal.
PcKey keyOf(Action move) {
    switch (move) {
        case Action::MoveLeft: return kKeyLeft;
        case Action::MoveRight: return kKeyRight;
        case Action::MoveUp: return kKeyUp;
        default: return kKeyDown;
    }
}

TEST_F(HintedGameTest, FollowingTheHintsReachesTheGoalInThePromisedMovesAndTheBanner) {
    const auto hints = smallHints();
    hints->waitUntilSettled(Puzzle::Numbers);
    // The game is given the recorder, while the loop below asks the solver directly. The recorded
    // answers are therefore only those the game itself asked for.
    RecordingHints recording(*hints);
    program.options.hints = true;
    program.hints = &recording;

    // The moves the hints will name, found beforehand on the same deal.
    Game twin;
    TestDevice twinRandom;
    // A second device with the same script deals the twin the same board without using up the
    // random numbers of the device being played.
    twinRandom.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
    twin.start(shuffledDeal(Puzzle::Numbers, twinRandom), FullHistoryRule::KeepMove);
    double at = device.now();
    int promised = -1;
    // Each pass queues P and the hinted move, then makes that move on the twin. A deal three moves
    // from the goal would queue six keys here, and the Enter after the loop makes seven.
    for (;;) {
        const Hint hint = hints->hintFor(Puzzle::Numbers, twin.position(), twin.offsets());
        if (promised < 0) promised = hint.distance;
        if (hint.distance == 0) break;
        typeAt(at, 'p');
        typeAt(at, keyOf(hint.move));
        twin.apply(hint.move);
    }
    ASSERT_GT(promised, 0);
    typeAt(at, kKeyEnter);

    // This game is played to its end, so the call returns normally and no stop for exhausted keys
    // is set. The check that no key is waiting shows that the final Enter was taken too.
    playOrderingGame(program, Puzzle::Numbers);
    EXPECT_EQ(device.keysWaiting(), 0u);
    ASSERT_EQ(static_cast<int>(recording.given.size()), promised);
    // The answers must count down without a gap, from the promised number at the first P to 1 at
    // the last, as no P is pressed at the goal.
    for (int i = 0; i < promised; ++i) EXPECT_EQ(recording.given[static_cast<std::size_t>(i)].distance, promised - i);
    EXPECT_TRUE(program.game.isSolved());
    // The history holds as many entries as moves, so pressing P before each of them added none.
    EXPECT_EQ(program.game.history().current(), promised);
    EXPECT_EQ(screen.text(18, 57, 15), "R E S U E L T O");
    EXPECT_EQ(device.beeps(), 0);
}

TEST_F(HintedGameTest, PanelShowsTheKeyTheDistanceAndTheArrowAndAMoveClearsThem) {
    const auto hints = smallHints();
    hints->waitUntilSettled(Puzzle::Numbers);
    program.options.hints = true;
    program.hints = hints.get();
    double at = device.now();
    typeAt(at, 'P');
    device.stopWhenKeysRunOut(10);
    // The game is unsolved and would go on waiting for keys. The exception ends it and leaves the
    // screen and the game as the last key left them, ready to be inspected.
    EXPECT_THROW(playOrderingGame(program, Puzzle::Numbers), TestDevice::KeysExhausted);

    EXPECT_EQ(screen.text(16, 60, 6), "Pista ");
    // The label starts at column 60, so this is its P, drawn in a different colour from the
    // letters after it.
    EXPECT_EQ(screen.cell(16, 60).foreground, 0);
    EXPECT_EQ(screen.cell(16, 61).foreground, 7);
    // P does not change the position, so asking the solver again here gives the answer the panel
    // should be showing.
    const Hint hint = hints->hintFor(Puzzle::Numbers, program.game.position(), program.game.offsets());
    EXPECT_EQ(panelRow(10).substr(0, 10), "faltan " + std::to_string(hint.distance) + "  ");
    // The answer has the focus (the cursor of --lector) until the next move.
    EXPECT_EQ((std::pair{screen.focusRow(), screen.focusColumn()}), (std::pair{10, 60}));
    // For each move, the arrow expected after "tecla" and the screen cell where the same arrow is
    // marked. Only the row of the hinted move is checked while the hint is shown, but all four
    // cells must be blank once it is cleared.
    const struct {
        Action move;
        char arrow;
        int row, column;
    } marks[] = {{Action::MoveLeft, '\x1B', 12, 4}, {Action::MoveRight, '\x1A', 12, 47},
                 {Action::MoveUp, '\x18', 2, 25}, {Action::MoveDown, '\x19', 23, 25}};
    for (const auto& mark : marks) {
        if (mark.move != hint.move) continue;
        EXPECT_EQ(panelRow(11).substr(0, 7), std::string("tecla ") + mark.arrow);
        EXPECT_EQ(screen.cell(mark.row, mark.column).character, static_cast<unsigned char>(mark.arrow));
        EXPECT_EQ(screen.cell(mark.row, mark.column).foreground, 14);
    }

    // A move clears the hint and its mark: the same game again, with the move after P.
    HintedRun moved;
    moved.program.options.hints = true;
    moved.program.hints = hints.get();
    double movedAt = moved.device.now();
    moved.typeAt(movedAt, 'P');
    moved.typeAt(movedAt, keyOf(hint.move));
    moved.device.stopWhenKeysRunOut(10);
    EXPECT_THROW(playOrderingGame(moved.program, Puzzle::Numbers), TestDevice::KeysExhausted);
    EXPECT_EQ(moved.program.game.history().current(), 1);
    EXPECT_EQ(moved.program.game.history().entry(1).opText(), moveOperator(hint.move));
    EXPECT_EQ(moved.panelRow(10), std::string(21, ' '));
    EXPECT_EQ(moved.panelRow(11), std::string(21, ' '));
    for (const auto& mark : marks) EXPECT_EQ(moved.screen.cell(mark.row, mark.column).character, ' ');
    // The focus has to leave the answer line and return to the place armFocus gives for the
    // position after the move.
    EXPECT_EQ((std::pair{moved.screen.focusRow(), moved.screen.focusColumn()}),
              (std::pair{armFocus(moved.program.game).row, armFocus(moved.program.game).column}));
    EXPECT_EQ(moved.device.beeps(), 0);
}

TEST_F(HintedGameTest, PAtTheGoalSaysNoMovesAreLeft) {
    const auto hints = smallHints();
    hints->waitUntilSettled(Puzzle::ColourGroups);
    Game game;
    game.start(orderedDeal(Puzzle::ColourGroups), FullHistoryRule::KeepMove);
    // The game gets a plain pointer. The hints are declared before the game, so they are destroyed
    // after it.
    game.setHintSource(hints.get());
    const ActionResult result = game.apply(Action::Hint);
    EXPECT_EQ(result.outcome, Outcome::Hinted);
    EXPECT_EQ(result.hint.distance, 0);
    EXPECT_EQ(result.hint.move, Action::None);
}

// Without --pistas every screen and every sound is as if P had not been pressed.
TEST_F(HintedGameTest, WithoutHintsPDoesNothing) {
    // Everything a run needs is local to the lambda, so the two runs compared below share no
    // state.
    auto playWith = [](const std::vector<PcKey>& keys) {
        TestDevice d;
        d.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
        TextScreen s{d};
        AppendingRecordFile r;
        ProgramState p{s, d, r};
        p.gameMode = GameMode::Numeros;
        double at = d.now();
        for (const PcKey& key : keys) d.pushKeyAt(at += 0.05, key);
        d.stopWhenKeysRunOut(10);
        EXPECT_THROW(playOrderingGame(p, Puzzle::Numbers), TestDevice::KeysExhausted);
        std::vector<std::string> rows;
        for (int row = 1; row <= 25; ++row) {
            std::string cells;
            for (int col = 1; col <= 80; ++col) {
                const Cell& cell = s.cell(row, col);
                // Colours and blinking are kept beside the character, four bytes a cell and 320 a
                // row, so a difference in attributes alone also fails the comparison.
                cells += {static_cast<char>(cell.character), static_cast<char>(cell.foreground),
                          static_cast<char>(cell.background), static_cast<char>(cell.blink)};
            }
            rows.push_back(cells);
        }
        return std::pair{rows, d.beeps()};
    };
    const auto plain = playWith({kKeyLeft, kKeyLeft, kKeyUp});
    // The same three moves with P before, between and after them, so an effect at any of these
    // points would show in the final screen or the beep count.
    const auto withP = playWith({'p', kKeyLeft, 'P', kKeyLeft, 'p', kKeyUp, 'P'});
    EXPECT_EQ(withP.first, plain.first);
    EXPECT_EQ(withP.second, plain.second);
    // A run with a beep in it makes the comparison of sounds above more than zero against zero.
    EXPECT_EQ(plain.second, 1);  // the second Left
}

TEST_F(HintedGameTest, TablesThatCannotBeHadBeepAndSaySoAndTheGameGoesOn) {
    const auto hints = smallHints(/*fail=*/true);
    // The wait has to end when the tables fail as well, not only when they are ready.
    hints->waitUntilSettled(Puzzle::Numbers);
    program.options.hints = true;
    program.hints = hints.get();
    double at = device.now();
    typeAt(at, 'P');
    typeAt(at, kKeyLeft);
    device.stopWhenKeysRunOut(10);
    EXPECT_THROW(playOrderingGame(program, Puzzle::Numbers), TestDevice::KeysExhausted);
    // The single beep belongs to P, since the Left after it is an allowed move.
    EXPECT_EQ(device.beeps(), 1);
    EXPECT_EQ(program.game.history().current(), 1);  // the move was made
    EXPECT_EQ(panelRow(10), std::string(21, ' '));    // and cleared the line
    // P again beeps again and says so.
    HintedRun again;
    again.program.options.hints = true;
    again.program.hints = hints.get();
    double againAt = again.device.now();
    for (const PcKey& key : {PcKey('P'), kKeyLeft, PcKey('P')}) again.typeAt(againAt, key);
    again.device.stopWhenKeysRunOut(10);
    EXPECT_THROW(playOrderingGame(again.program, Puzzle::Numbers), TestDevice::KeysExhausted);
    EXPECT_EQ(again.device.beeps(), 2);
    // The text thrown by the tables reaches the panel as it is: 20 characters and one blank to
    // fill the 21 columns.
    EXPECT_EQ(again.panelRow(10), "sin tablas de pistas ");
}

// A source whose tables take a while: "calculando..." with the progress, brought up to
// date without a key, then the hint itself.
struct SlowHints final : HintSource {
    int asks = 0;
    Hint hintFor(Puzzle, const Board&, const BarOffsets&) override {
        // The first two asks answer "tabla 1 de 2" and "tabla 2 de 2", and the third and later
        // ones are Ready.
        if (++asks < 3) return Hint{Hint::Status::Calculating, 0, Action::None, "tabla " + std::to_string(asks) + " de 2"};
        return Hint{Hint::Status::Ready, 5, Action::MoveUp, {}};
    }
};

TEST_F(HintedGameTest, WhileTheTablesAreGotReadyThePanelSaysHowFarThenShowsTheHint) {
    SlowHints slow;
    program.options.hints = true;
    program.hints = &slow;
    double at = device.now();
    typeAt(at, 'P');
    device.pushKeyAt(at + 5.0, 'x');  // an ignored key, well after the tables are ready
    device.stopWhenKeysRunOut(10);
    EXPECT_THROW(playOrderingGame(program, Puzzle::Numbers), TestDevice::KeysExhausted);
    // One P leads to three asks: the first comes from the key, the others from the game itself
    // while it waits. It must stop at the first Ready answer, and neither the remaining time nor
    // the ignored key may cause a fourth.
    EXPECT_EQ(slow.asks, 3);
    EXPECT_EQ(panelRow(10).substr(0, 9), "faltan 5 ");
    EXPECT_EQ(panelRow(11).substr(0, 7), "tecla \x18");
    EXPECT_EQ(device.beeps(), 0);
}

// Hints turned on and off in the middle of a game (the page's control): the front end wakes
// the game's wait (here an empty input) and the game looks again at once: the P key comes
// onto the panel and P hints in that game; turned off, the key goes with the hint shown, and
// P is ignored again.
TEST_F(HintedGameTest, HintsTurnedOnAndOffInTheMiddleOfAGameCountAtOnce) {
    struct ReadyHints final : HintSource {
        Hint hintFor(Puzzle, const Board&, const BarOffsets&) override { return Hint{Hint::Status::Ready, 5, Action::MoveUp, {}}; }
    } ready;
    double at = device.now();
    const double onAt = at + 1, offAt = at + 2;
    OrderingSettings settings;
    // Tied to the device's clock, so hints come and go at set times without a call from the test.
    // The source is present from onAt itself and gone from offAt itself.
    settings.hintsNow = [&]() -> HintSource* { return device.now() >= onAt && device.now() < offAt ? &ready : nullptr; };
    const auto playUntil = [&](double end) {
        // The empty input at the end keeps the game running up to that time, so what is checked
        // afterwards is the state at that moment and not just after the last key.
        device.pushInputAt(end, InputEvent{});
        device.stopWhenKeysRunOut(10);
        // Sets what the game starts with: no source in the first game, which begins before onAt,
        // and the ready one in the second, which begins between the two times.
        settings.hints = settings.hintsNow();
        EXPECT_THROW(playOrderingGame(screen, program.game, program.shown, Puzzle::Numbers, program.random, {}, settings),
                     TestDevice::KeysExhausted);
    };

    typeAt(at, 'P');  // hints off: nothing
    // Nothing is typed at this moment, so this wake is what lets the game notice the change before
    // the next P arrives 0.05 later.
    device.pushInputAt(onAt, InputEvent{});
    at = onAt;
    typeAt(at, 'P');
    playUntil(onAt + 0.5);
    EXPECT_EQ(panelRow(16).substr(0, 6), "Pista ");
    EXPECT_EQ(panelRow(10).substr(0, 9), "faltan 5 ");
    EXPECT_EQ(screen.cell(2, 25).character, '\x18');  // the mark of the move
    EXPECT_EQ(device.beeps(), 0);

    // The next game starts with them, and they go.
    at = offAt - 0.5;
    // This P comes at offAt - 0.45, while hints are still on, so there is a hint on the panel for
    // the switch to remove. The one queued after the wake comes too late and must do nothing.
    typeAt(at, 'P');
    device.pushInputAt(offAt, InputEvent{});
    at = offAt;
    typeAt(at, 'P');
    playUntil(offAt + 0.5);
    // Row 16 is checked with the two answer rows because the label of the P key has to disappear
    // too.
    for (int row : {10, 11, 16}) EXPECT_EQ(panelRow(row), std::string(21, ' ')) << "row " << row;
    EXPECT_EQ(screen.cell(2, 25).character, ' ');
    EXPECT_EQ(device.beeps(), 0);
}

// What the panel says while the tables are got ready fits its 21 columns, level 44 included.
TEST(HintNotes, TablesAndLevelsFitThePanel) {
    std::vector<std::string> notes;
    PanelTableEvents events([&notes](const std::string& note) { notes.push_back(note); });
    const solve::TableJob numbered{"patron", 1, 1, {}};
    const solve::TableJob colours{"colores", 0, 0, {}};
    const solve::TableJob second{"patron", 2, 2, {}};
    // The three jobs cover a single table, one with no numbering (0 and 0) and one of several.
    // Only the last gets a "2/2" in its notes.
    for (const solve::TableJob& job : {numbered, colours, second}) {
        events.loading(job, {});
        events.building(job, solve::BuildReason::NotCached, {}, {});
        events.level(job, 44);
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"cargando NUMEROS", "tabla NUMEROS", "NUMEROS, nivel 44",
                                               "cargando COLORES", "tabla COLORES", "COLORES, nivel 44",
                                               "cargando NUMEROS 2/2", "tabla NUMEROS 2/2", "NUMEROS 2/2, nivel 44"}));
    // The longest note, "NUMEROS 2/2, nivel 44", has exactly 21 characters, so one more letter in
    // the wording or a third digit in the level would no longer fit.
    for (const std::string& note : notes) EXPECT_LE(note.size(), 21u) << note;
}

}  // namespace

}  // namespace kova
