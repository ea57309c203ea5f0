#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "console/pc_keys.h"
#include "console/text_screen.h"
#include "puzzle/deal_code.h"
#include "saved/game_history.h"
#include "saved/game_keeper.h"
#include "saved/kept_game.h"
#include "saved/state_check.h"
#include "puzzle/play_log.h"
#include "support/test_device.h"
#include "state/game_mode.h"

namespace kova {

namespace {

// The kept game in memory, as a front end's storage holds it.
struct MemoryStore final : KeptGameStore {
    std::optional<std::string> kept;
    std::optional<std::string> taken;
    std::optional<std::string> aside;
    // Why the game kept cannot be taken away, when it cannot.
    KeptGameRefusal refused = KeptGameRefusal::None;

    std::optional<std::string> take() override {
        if (refused != KeptGameRefusal::None) return std::nullopt;
        taken = std::exchange(kept, std::nullopt);
        return taken;
    }
    KeptGameRefusal refusal() const override { return kept ? refused : KeptGameRefusal::None; }
    std::string setAside() override {
        aside = std::exchange(taken, std::nullopt);
        return aside ? "aside" : "";
    }
    void discardTaken() override { taken.reset(); }
    bool keep(std::string_view text) override {
        kept = std::string(text);
        return true;
    }
    void removeIfKept(std::string_view text) override {
        if (kept == text) kept.reset();
    }
};

// Hints that answer at once, the same for the same position.
struct SteadyHints final : HintSource {
    Hint hintFor(Puzzle, const Board& position, const BarOffsets& offsets) override {
        Hint hint;
        hint.status = Hint::Status::Ready;
        hint.distance = position[3][1] + position[1][3] + offsets.xOffset;
        hint.move = offsets.xOffset > 0 ? Action::MoveLeft : Action::MoveRight;
        return hint;
    }
};

// A device whose program is ended, as a signal ends it, when the scripted input runs out:
// the game on screen is kept first. (A real end leaves no way back into the modes; here
// the unwinding tells the keeper that the game ended, which the run then undoes.)
struct EndingDevice final : TestDevice {
    GameKeeper* keeper = nullptr;
    MemoryStore* store = nullptr;
    const ProgramState* program = nullptr;
    std::optional<std::string> keptAtEnd;
    std::function<void()> atFirstWait;
    // When the keys have run out, the program ends at this clock of the day, also while it
    // waits with a deadline.
    std::optional<double> endAt;
    struct Ended {};
    InputEvent waitForInput(Instant deadline) override {
        if (atFirstWait) std::exchange(atFirstWait, nullptr)();
        if (keysWaiting() == 0 && (deadline == kNoDeadline || (endAt && now() >= *endAt))) {
            if (endAt && now() < *endAt)
                advanceTo(instant() + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::duration<double>(*endAt - now())));
            if (keeper && store && program) {
                keeper->keepNow(program->shown, program->game, program->score, program->screen.now());
                keptAtEnd = store->kept;
            }
            throw Ended{};
        }
        return TestDevice::waitForInput(deadline);
    }
};

struct NullRecords final : RecordFile {
    bool append(std::string_view) override { return true; }
};

// One run of the program on the keys typed, with or without the title and hints, ending
// when they run out, as a signal ends it.
struct ProgramRun {
    EndingDevice device;
    TextScreen screen{device};
    NullRecords records;
    ProgramState program{screen, device, records};
    GameKeeper keeper;
    SteadyHints hints;

    // `endAt`: the seconds after the start at which it ends, when the keys have run out.
    ProgramRun(MemoryStore& store, const std::vector<PcKey>& keys, Options options = {},
               std::optional<double> endAt = std::nullopt, HistoryKeeper* history = nullptr)
        : keeper(store) {
        options.showTitle = false;
        program.options = options;
        program.keeper = &keeper;
        program.history = history;
        program.hints = &hints;
        device.keeper = &keeper;
        device.store = &store;
        device.program = &program;
        if (endAt) device.endAt = device.now() + *endAt;
        double at = 0.5;
        for (const PcKey& key : keys) device.pushKeyAt(at += 0.05, key);
        try {
            runKova(program);
        } catch (const EndingDevice::Ended&) {
            store.kept = device.keptAtEnd;
        }
    }
};

std::string trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

// A file of tests/saved/fixtures, whole; empty when missing.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(KOVA_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::vector<Cell>> cellsOf(const TextScreen& screen) {
    std::vector<std::vector<Cell>> cells;
    for (int row = 1; row <= 25; ++row) {
        cells.emplace_back();
        for (int col = 1; col <= screen.width(); ++col) cells.back().push_back(screen.cell(row, col));
    }
    return cells;
}

void expectSameHistory(const Game& kept, const Game& taken) {
    EXPECT_EQ(taken.puzzle(), kept.puzzle());
    EXPECT_EQ(taken.deal(), kept.deal());
    EXPECT_EQ(taken.position(), kept.position());
    EXPECT_EQ(taken.offsets(), kept.offsets());
    const MoveHistory& a = kept.history();
    const MoveHistory& b = taken.history();
    ASSERT_EQ(b.current(), a.current());
    ASSERT_EQ(b.last(), a.last());
    for (int entry = 0; entry <= a.last(); ++entry) {
        EXPECT_EQ(b.entry(entry).board, a.entry(entry).board) << entry;
        EXPECT_EQ(b.entry(entry).xOffset, a.entry(entry).xOffset) << entry;
        EXPECT_EQ(b.entry(entry).yOffset, a.entry(entry).yOffset) << entry;
        if (entry > 0) {
            EXPECT_EQ(b.entry(entry).opText(), a.entry(entry).opText()) << entry;
        }
    }
}

// The keys that choose a menu entry from the top.
std::vector<PcKey> choose(GameMode mode, std::vector<PcKey> then) {
    std::vector<PcKey> keys(static_cast<std::size_t>(static_cast<int>(mode) - 1), kKeyDown);
    keys.push_back(kKeyEnter);
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}

TEST(KeptGame, RandomGamesComeBackWhole) {
    std::mt19937 random(27);
    for (int round = 0; round < 60; ++round) {
        const GameMode mode = std::array{GameMode::Numeros, GameMode::Colores, GameMode::Estudio}[round % 3];
        const Puzzle puzzle = puzzleOf(mode);
        Game game;
        SeededRandom dealing;
        dealing.seed(round);
        game.start(mode == GameMode::Estudio ? orderedDeal(puzzle) : shuffledDeal(puzzle, dealing),
                   mode == GameMode::Estudio ? FullHistoryRule::DropMove : FullHistoryRule::KeepMove);
        // Some games run past a full history, so that entry 0 is no longer the deal.
        const int actions = round % 10 == 0 ? 900 : static_cast<int>(random() % 200);
        const Action choices[] = {Action::MoveLeft, Action::MoveRight, Action::MoveUp,  Action::MoveDown,
                                  Action::MoveLeft, Action::MoveUp,    Action::StepBack, Action::StepForward,
                                  Action::Rewind};
        for (int i = 0; i < actions; ++i) {
            const Action action = choices[random() % (mode == GameMode::Estudio ? 9 : 8)];
            game.apply(action);
        }
        KeptGame kept = keptGameOf(GameShown(mode), game);
        kept.movesMade = actions + 5;
        kept.playedMilliseconds = 1000LL * round;
        if (mode == GameMode::Estudio && round % 4 == 0) kept.shown.promptRow.openPrompt(std::string("ab \x80\xFF", 5));
        if (mode == GameMode::Estudio && round % 4 == 2) kept.shown.promptRow.show(PromptRow::Shows::SaveFailure);
        if (mode != GameMode::Estudio && round % 2 == 0) kept.shown.hint = Hint{};
        if (mode != GameMode::Estudio) {
            kept.origin = static_cast<DealOrigin>(round % 4);
            kept.hintsAsked = round % 3 == 0 ? 0 : round;
        }
        const std::optional<KeptGame> read = readKeptGame(keptGameText(kept));
        ASSERT_TRUE(read) << keptGameText(kept);
        EXPECT_EQ(*read, kept);
        Game taken;
        restoreGame(*read, taken);
        expectSameHistory(game, taken);
    }
}

// A small study kept with its prompt open: three moves, one step back.
std::string keptStudyText() {
    Game game;
    game.start(orderedDeal(Puzzle::Numbers), FullHistoryRule::DropMove);
    for (Action action : {Action::MoveRight, Action::MoveUp, Action::MoveLeft, Action::StepBack}) game.apply(action);
    KeptGame kept = keptGameOf(GameShown(GameMode::Estudio), game);
    kept.movesMade = 3;
    kept.shown.promptRow.openPrompt("giro");
    return keptGameText(kept);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The same game as version 1 wrote it, without the check line, so that each field's own
// checks are seen to refuse it.
std::string uncheckedText(const std::string& text) {
    std::string body = text.substr(0, text.rfind("CHECK:8:"));
    return replaced(body, "VERSION:1:3", "VERSION:1:1");
}

TEST(KeptGame, DamagedOrImpossibleFilesAreRefused) {
    const std::string checked = keptStudyText();
    const std::string good = uncheckedText(checked);
    ASSERT_TRUE(readKeptGame(good)) << good;
    const std::string ordered = "0000000012000345600789A000BC00000000/11";
    ASSERT_NE(good.find(ordered), std::string::npos) << good;
    // The ordered numbered cross with pieces 1 and 2 swapped: the other parity.
    const std::string swapped = "0000000021000345600789A000BC00000000/11";
    // A game of NUMEROS from the same deal, with no moves.
    const std::string numbers = "SAVEFILE:12:kova-partida\nVERSION:1:1\nMODE:7:NUMEROS\nDEAL:39:" + ordered +
                                "\nSTART:39:" + ordered + "\nMOVES:0:\nCURRENT:1:0\nLAST:1:0\nMADE:1:0\nPLAYED:1:0\n";
    ASSERT_TRUE(readKeptGame(numbers));
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 1)},
        {"cut at a line", good.substr(0, good.find("CURRENT"))},
        {"another magic line", replaced(good, "kova-partida", "kova-partidb")},
        {"another version", replaced(good, "VERSION:1:1", "VERSION:1:3")},
        {"version 2 without its check line", replaced(good, "VERSION:1:1", "VERSION:1:2")},
        {"version 1 with a check line", withCheckLine(good, "CHECK:8:")},
        {"a check line that checks nothing", replaced(checked, "CHECK:8:", "CHECK:8:0")},
        {"a check line not at the end", replaced(checked, "MOVES", checked.substr(checked.rfind("CHECK")) + "MOVES")},
        {"an unknown mode", replaced(good, "MODE:7:ESTUDIO", "MODE:7:AYUDAXX")},
        {"a length that lies", replaced(good, "MODE:7:", "MODE:8:")},
        {"a field out of place", replaced(numbers, "MADE:1:0\nPLAYED:1:0\n", "PLAYED:1:0\nMADE:1:0\n")},
        {"an unknown field", good + "EXTRA:1:1\n"},
        {"text after the end", good + "x"},
        {"carriage returns", replaced(good, "\n", "\r\n")},
        {"the wrong parity", replaced(replaced(numbers, ordered, swapped), ordered, swapped)},
        {"a piece off the arms", replaced(numbers, "START:39:0", "START:39:1")},
        {"an offset past the end", replaced(numbers, ordered + "\nMOVES", ordered.substr(0, 37) + "31\nMOVES")},
        {"a study not from the ordered cross", replaced(numbers, "MODE:7:NUMEROS", "MODE:7:ESTUDIO") + "x"},
        {"a move past the end of travel", replaced(replaced(replaced(numbers, "MOVES:0:", "MOVES:4:x-x-"),
                                                            "LAST:1:0", "LAST:1:2"), "MADE:1:0", "MADE:1:2")},
        {"no operator", replaced(replaced(replaced(numbers, "MOVES:0:", "MOVES:2:xx"), "LAST:1:0", "LAST:1:1"),
                                 "MADE:1:0", "MADE:1:1")},
        {"current past last", replaced(good, "CURRENT:1:2", "CURRENT:1:4")},
        {"last not the moves", replaced(good, "LAST:1:3", "LAST:1:2")},
        {"fewer moves made than entries", replaced(good, "MADE:1:3", "MADE:1:2")},
        {"a number with a leading zero", replaced(good, "MADE:1:3", "MADE:2:03")},
        {"a negative time", replaced(good, "PLAYED:1:0", "PLAYED:2:-1")},
        {"a comment in lower-case hexadecimal", replaced(good, "6769726F", "6769726f")},
        {"a control character in the comment", replaced(good, "6769726F", "6769720A")},
        {"a comment too long", replaced(good, "PROMPT:8:6769726F", "PROMPT:52:" + std::string(52, '4'))},
        {"a hint in the study", replaced(good, "PROMPT", "HINT:1:1\nPROMPT")},
        {"a prompt in NUMEROS", numbers + "PROMPT:2:41\n"},
        {"an unknown origin", numbers + "ORIGIN:5:otros\n"},
        {"an origin in the study", replaced(good, "PROMPT", "ORIGIN:4:azar\nPROMPT")},
        {"no hint asked, written", numbers + "ORIGIN:4:azar\nHINTS:1:0\n"},
        {"the hints before the origin", numbers + "HINTS:1:2\nORIGIN:4:azar\n"},
        {"the origin after the hint rows", numbers + "HINT:1:1\nORIGIN:4:azar\n"},
    };
    for (const auto& c : cases) EXPECT_FALSE(readKeptGame(c.text)) << c.what << "\n" << c.text;
}

// ESTUDIO's prompt row as kova 1.3.0 kept it, ended by SIGTERM: its prompt open ("giro é",
// five moves, one step back), and the notice of a record that could not be written.
TEST(KeptGame, TheStudiesThatTheLastReleaseKeptAreReadWithTheirPromptRow) {
    const struct {
        const char* fixture;
        PromptRow row;
        int current;
    } cases[] = {
        {"partida-1.3.0-estudio-prompt.txt", {PromptRow::Shows::Prompt, "giro \x82"}, 4},
        {"partida-1.3.0-estudio-aviso.txt", {PromptRow::Shows::SaveFailure, {}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string text = readFixture(c.fixture);
        const std::optional<KeptGame> kept = readKeptGame(text);
        ASSERT_TRUE(kept) << text;
        EXPECT_EQ(kept->shown.mode, GameMode::Estudio);
        EXPECT_EQ(kept->shown.promptRow, c.row);
        EXPECT_EQ(kept->current, c.current);
        EXPECT_EQ(readKeptGame(keptGameText(*kept)), kept);
    }
}

struct Resume : ::testing::Test {
    MemoryStore store;

    // Plays `keys` in one run ended abruptly, then takes the game up in a second run that
    // is ended at once: both leave the same screen and game.
    void expectSameScreen(const std::vector<PcKey>& keys, const Options& options = {}) {
        ProgramRun first(store, keys, options);
        ASSERT_TRUE(store.kept);
        ProgramRun second(store, {}, options);
        EXPECT_EQ(cellsOf(second.screen), cellsOf(first.screen));
        expectSameHistory(first.program.game, second.program.game);
        EXPECT_EQ(second.program.gameMode, first.program.gameMode);
        ASSERT_TRUE(store.kept) << "kept again at the second end";
        EXPECT_FALSE(store.taken);
    }
};

TEST_F(Resume, EveryModeComesBackOnTheSameScreen) {
    const PcKey a('a'), s('S'), g('g'), o('O');
    // NUMEROS after moves and steps back.
    expectSameScreen(choose(GameMode::Numeros, {kKeyLeft, kKeyUp, kKeyUp, kKeyRight, a, a, s}));
    // COLORES with a hint on the panel.
    Options hints;
    hints.hints = true;
    expectSameScreen(choose(GameMode::Colores, {kKeyDown, kKeyRight, PcKey('p')}), hints);
    // ESTUDIO with a list of two pages, stepped back, and its comment prompt open.
    std::vector<PcKey> study;
    study.reserve(20);
    for (int i = 0; i < 13; ++i) study.push_back(i % 2 ? kKeyUp : kKeyLeft);
    study.insert(study.end(), {a, a, a, g, PcKey('x'), PcKey('+'), PcKey::ordinary(0x82)});
    expectSameScreen(choose(GameMode::Estudio, study));
    // ESTUDIO just after O: the list drawn blank.
    expectSameScreen(choose(GameMode::Estudio, {kKeyRight, o}));
}

TEST_F(Resume, AGameThatTheLastReleaseKeptComesBackOnItsScreen) {
    Options hints;
    hints.hints = true;
    store.kept = readFixture("partida-1.3.0.txt");
    const ProgramRun colores(store, {}, hints);
    EXPECT_EQ(colores.screen.text(8, 60, 7), "COLORES");
    EXPECT_EQ(colores.screen.text(10, 60, 7), "faltan ");
    EXPECT_EQ(colores.program.game.history().current(), 4);
    store.kept = readFixture("partida-1.3.0-estudio-prompt.txt");
    const ProgramRun prompt(store, {});
    EXPECT_EQ(prompt.screen.text(23, 4, 17), "Operador: giro \x82_");
    EXPECT_EQ(prompt.screen.text(9, 59, 8), " 4    y-");  // the list up to the entry on screen
    store.kept = readFixture("partida-1.3.0-estudio-aviso.txt");
    const ProgramRun notice(store, {});
    EXPECT_EQ(notice.screen.text(23, 4, 27), "No se pudo guardar KOVA.TXT");
}

TEST_F(Resume, ATakenUpGameGoesOnAsTheFirstWouldHave) {
    const std::vector<PcKey> played = choose(GameMode::Numeros, {kKeyLeft, kKeyUp, kKeyUp, PcKey('a')});
    const std::vector<PcKey> next = {PcKey('a'), PcKey('s'), PcKey('s'), PcKey('s'), kKeyDown};
    std::vector<PcKey> whole = played;
    whole.insert(whole.end(), next.begin(), next.end());
    ProgramRun uninterrupted(store, whole);
    store.kept.reset();
    ProgramRun first(store, played);
    ProgramRun second(store, next);
    EXPECT_EQ(cellsOf(second.screen), cellsOf(uninterrupted.screen));
    expectSameHistory(uninterrupted.program.game, second.program.game);
    // The second S beeps at the last entry in both.
    EXPECT_EQ(second.device.beeps(), 1);
}

TEST_F(Resume, GamesThatEndedAreNotKeptAndATakenUpGameIsGone) {
    {
        ProgramRun left(store, choose(GameMode::Numeros, {kKeyLeft, kKeyEsc}));  // Esc, then ended at the menu
        EXPECT_FALSE(store.kept);
    }
    {
        ProgramRun kept(store, choose(GameMode::Estudio, {kKeyLeft}));
        ASSERT_TRUE(store.kept);
        ProgramRun tookUp(store, {kKeyEsc, kKeyDown});  // Esc from the study taken up, then at the menu
        EXPECT_FALSE(store.kept);
        EXPECT_FALSE(store.taken);
        EXPECT_EQ(tookUp.program.gameMode, GameMode::Estudio);
        EXPECT_EQ(tookUp.screen.width(), 40);
    }
    {
        ProgramRun kept(store, choose(GameMode::Estudio, {kKeyLeft}));
        Options fresh;
        fresh.newGame = true;
        ProgramRun started(store, {}, fresh);
        EXPECT_FALSE(store.kept);
        EXPECT_EQ(started.screen.width(), 40);  // the menu
    }
    for (const bool another : {false, true}) {
        // A page hidden in the middle of the study keeps it, comes back and leaves it with
        // Esc: its game is gone, but not one that another page kept since.
        ProgramRun kept(store, choose(GameMode::Estudio, {kKeyLeft}));
        EndingDevice device;
        TextScreen screen{device};
        NullRecords records;
        ProgramState program{screen, device, records};
        GameKeeper keeper(store);
        program.keeper = &keeper;
        program.options.showTitle = false;
        device.atFirstWait = [&] {
            EXPECT_TRUE(keeper.keepNow(program.shown, program.game, program.score, screen.now()));
            EXPECT_TRUE(store.kept);
            if (another) store.kept = "another";
        };
        device.pushKeyAt(0.5, kKeyRight);
        device.pushKeyAt(0.6, kKeyEsc);
        try {
            runKova(program);
        } catch (const EndingDevice::Ended&) {
        }
        EXPECT_EQ(store.kept, another ? std::optional<std::string>("another") : std::nullopt);
    }
}

TEST_F(Resume, ADamagedGameIsSetAsideWithANoticeAndTheMenuShown) {
    MemoryStore none;
    ProgramRun plain(none, {});
    store.kept = "SAVEFILE:12:kova-partida\nVERSION:1:9\n";
    ProgramRun run(store, {});
    EXPECT_EQ(store.aside, "SAVEFILE:12:kova-partida\nVERSION:1:9\n");
    EXPECT_FALSE(store.kept);
    EXPECT_EQ(run.screen.text(20, 2, 37), "Partida guardada no v\xA0lida; apartada.");
    // Otherwise the menu as ever.
    std::vector<std::vector<Cell>> cells = cellsOf(run.screen);
    std::vector<std::vector<Cell>> menu = cellsOf(plain.screen);
    cells[19] = menu[19];
    EXPECT_EQ(cells, menu);
}

TEST_F(Resume, WithNothingKeptTheMenuIsAsEver) {
    MemoryStore none;
    ProgramRun withKeeper(none, {kKeyDown});
    EndingDevice device;
    TextScreen screen{device};
    NullRecords records;
    ProgramState program{screen, device, records};
    program.options.showTitle = false;
    device.pushKeyAt(0.55, kKeyDown);
    try {
        runKova(program);
    } catch (const EndingDevice::Ended&) {
    }
    EXPECT_EQ(cellsOf(withKeeper.screen), cellsOf(screen));
}

// Any one byte of a kept game changed, and any cut (at a line end too), is refused whole:
// the check line catches what the fields alone would take for another game.
TEST(KeptGame, AnyDamageToAKeptGameIsRefusedWhole) {
    const std::string good = keptStudyText();
    ASSERT_TRUE(readKeptGame(good));
    ASSERT_TRUE(good.ends_with("\n") && good.find("\nCHECK:8:") != std::string::npos) << good;
    int changes = 0;
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const char other : {'0', '1', '9', 'A', 'F', '-', ':', '\n', static_cast<char>(good[at] ^ 1)}) {
            if (other == good[at]) continue;
            std::string damaged = good;
            damaged[at] = other;
            ++changes;
            EXPECT_FALSE(readKeptGame(damaged)) << "byte " << at << " made " << other << "\n" << damaged;
        }
        EXPECT_FALSE(readKeptGame(good.substr(0, at))) << "cut at " << at;
    }
    EXPECT_GT(changes, 2000);
}

// A game kept by 1.3.0 (version 1, no check line) is still taken up, score and hint and all.
// The same text with its check line made anew, so that each field's own checks are seen.
std::string rechecked(const std::string& text) { return withCheckLine(text.substr(0, text.rfind("CHECK:8:")), "CHECK:8:"); }

// The log of every change since the deal (the review's moves) is kept with the game, also
// past a full history; a log that does not end where the game stands, or that a file of
// its kind never holds, is refused whole.
TEST(KeptGame, TheLogOfEveryMoveComesBackWithTheGame) {
    Game game;
    SeededRandom dealing;
    dealing.seed(8);
    game.start(shuffledDeal(Puzzle::Numbers, dealing), FullHistoryRule::KeepMove);
    std::mt19937 random(3);
    const Action choices[] = {Action::MoveLeft, Action::MoveRight, Action::MoveUp, Action::MoveDown, Action::StepBack,
                              Action::StepForward};
    for (int i = 0; i < 300; ++i) game.apply(choices[random() % 6]);
    for (int i = 0; i < 610; ++i) game.apply(game.offsets().xOffset > 0 ? Action::MoveLeft : Action::MoveRight);
    for (int i = 0; i < 30; ++i) game.apply(choices[random() % 6]);
    ASSERT_NE(game.history().entry(0).position(), game.deal().position) << "the history restarted";
    KeptGame kept = keptGameOf(GameShown(GameMode::Numeros), game);
    kept.movesMade = game.log().moves();
    kept.origin = DealOrigin::Day;
    kept.hintsAsked = 7;
    const std::string text = keptGameText(kept);
    EXPECT_NE(text.find("ORIGIN:3:dia\nHINTS:1:7\nLOG:"), std::string::npos) << text;
    const std::optional<KeptGame> read = readKeptGame(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->origin, DealOrigin::Day);
    EXPECT_EQ(read->hintsAsked, 7);
    Game taken;
    restoreGame(*read, taken);
    EXPECT_EQ(taken.log(), game.log());
    EXPECT_FALSE(taken.log().cut());

    KeptGame elsewhere = kept;
    elsewhere.log->move(game.offsets().xOffset > 0 ? "x-" : "x+");
    KeptGame study = keptGameOf(GameShown(GameMode::Estudio), Game{});
    study.log = PlayLog{};
    const std::string version2 = rechecked(replaced(text, "VERSION:1:3", "VERSION:1:2"));
    const std::string log = "LOG:" + std::to_string(playLogText(game.log()).size()) + ":" + playLogText(game.log());
    const std::string unknownMove = rechecked(replaced(text, log, "LOG:2:z+"));
    for (const std::string& refused : {keptGameText(elsewhere), keptGameText(study), version2, unknownMove})
        EXPECT_FALSE(readKeptGame(refused)) << refused;
}

// Kept games of the versions before, without a log: taken up, a game's log is its history
// replayed, whole when no move was ever dropped from it (1.3.0's fixture), else cut short,
// so that it is not reviewed (the fixture of version 2 lost a move to a step back).
TEST(KeptGame, TheGamesOfEarlierVersionsRebuildTheirLogFromTheirHistory) {
    const struct {
        const char* fixture;
        const char* log;
        bool cut;
    } cases[] = {
        {"partida-1.3.0.txt", "x-y+x+x-y-(y+)", false},
        {"partida-v2.txt", "x-y+y-y-", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::optional<KeptGame> kept = readKeptGame(readFixture(c.fixture));
        ASSERT_TRUE(kept);
        EXPECT_FALSE(kept->log);
        Game game;
        restoreGame(*kept, game);
        EXPECT_EQ(playLogText(game.log()), c.log);
        EXPECT_EQ(game.log().cut(), c.cut);
        EXPECT_EQ(game.log().from(), kept->deal);
        // Kept again, in this version, with its log.
        const std::string again = keptGameText(keptGameOf(GameShown(kept->shown.mode), game));
        EXPECT_EQ(again.find("LOG:") != std::string::npos, !c.cut) << again;
    }
}

TEST(KeptGame, AGameKeptByTheLastReleaseIsStillTakenUp) {
    const std::string text = readFixture("partida-1.3.0.txt");
    ASSERT_FALSE(text.empty());
    const std::optional<KeptGame> kept = readKeptGame(text);
    ASSERT_TRUE(kept) << text;
    EXPECT_EQ(kept->shown.mode, GameMode::Colores);
    EXPECT_EQ(kept->moves, "x-y+x+x-y-");
    EXPECT_EQ(kept->current, 4);
    EXPECT_EQ(kept->movesMade, 5);
    EXPECT_EQ(kept->playedMilliseconds, 5001);
    EXPECT_TRUE(kept->shown.hint);
    // 1.3.0 kept no origin: as far as the history knows, a deal of a code.
    EXPECT_EQ(kept->origin, DealOrigin::Code);
    EXPECT_EQ(kept->hintsAsked, 0);
    // Kept again, it is written in this version, with its check line.
    const std::string again = keptGameText(*kept);
    EXPECT_NE(again.find("VERSION:1:3\n"), std::string::npos);
    EXPECT_NE(again.find("PLAYED:4:5001\nORIGIN:6:codigo\nHINT:1:1\n"), std::string::npos) << again;
    EXPECT_EQ(readKeptGame(again), kept);
}

// A game taken up and kept again keeps its moves made and time played, and goes on counting
// them, with the score shown or not, and past a full history (601 moves, where the history
// has restarted and holds fewer entries than moves made).
TEST_F(Resume, AGameKeptAgainKeepsItsMovesMadeAndTimePlayed) {
    Game game;
    SeededRandom dealing;
    dealing.seed(5);
    game.start(shuffledDeal(Puzzle::Numbers, dealing), FullHistoryRule::KeepMove);
    for (int move = 0; move < 601; ++move) game.apply(move % 2 ? Action::MoveRight : Action::MoveLeft);
    ASSERT_LT(game.history().last(), 601);
    ASSERT_FALSE(game.isSolved());
    KeptGame kept = keptGameOf(GameShown(GameMode::Numeros), game);
    kept.movesMade = 601;
    kept.playedMilliseconds = (12 * 60 + 34) * 1000;
    const struct {
        const char* what;
        bool score;
        std::vector<PcKey> keys;  // played in the second run, at once
        double endAt;             // seconds after its start
        long long movesMade;
    } cases[] = {
        {"kept again at once", false, {}, 0.5, 601},
        {"kept again at once, with the score", true, {}, 0.5, 601},
        {"a move, kept 3 s later", false, {kKeyUp}, 3.5, 602},
        {"a move, kept 3 s later, with the score", true, {kKeyUp}, 3.5, 602},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store.kept = keptGameText(kept);
        Options options;
        options.score = c.score;
        ProgramRun again(store, c.keys, options, c.endAt);
        ASSERT_TRUE(store.kept);
        const std::optional<KeptGame> keptAgain = readKeptGame(*store.kept);
        ASSERT_TRUE(keptAgain);
        EXPECT_EQ(keptAgain->movesMade, c.movesMade);
        const long long played = keptAgain->playedMilliseconds - kept.playedMilliseconds;
        EXPECT_GE(played, static_cast<long long>(c.endAt * 1000)) << keptAgain->playedMilliseconds;
        EXPECT_LT(played, static_cast<long long>(c.endAt * 1000) + 1000) << keptAgain->playedMilliseconds;
        if (c.score) {
            EXPECT_EQ(trimmed(again.screen.text(2, 60, 21)), "movimientos " + std::to_string(c.movesMade));
        }
    }
}

// A game kept by a signal has not ended: no line in the history. Taken up and then left, it
// ends, and its line has the origin and the hints of the first run, and the moves and time
// of both.
TEST_F(Resume, AGameKeptBySignalWritesItsLineWhenItEnds) {
    struct History final : HistoryStore {
        std::string text;
        std::optional<std::string> read() override { return text.empty() ? std::nullopt : std::optional(text); }
        bool append(std::string_view line) override {
            text += textToAppend(text.empty() ? std::nullopt : std::optional<char>(text.back()), line);
            return true;
        }
    } history;
    HistoryKeeper keeper(history);
    Options options;
    options.score = true;
    options.hints = true;
    options.dealOfTheDay = true;
    ProgramRun first(store, choose(GameMode::Colores, {PcKey('P'), kKeyLeft, PcKey('p')}), options, 4.0, &keeper);
    ASSERT_TRUE(store.kept);
    EXPECT_EQ(history.text, "") << "kept, not ended";
    const std::string code = dealCode(first.program.game.deal()).value();
    Options scored;
    scored.score = true;
    ProgramRun second(store, {kKeyRight, kKeyEsc}, scored, 3.0, &keeper);
    const std::vector<PlayedGame> games = readHistory(history.text).games;
    ASSERT_EQ(games.size(), 1u) << history.text;
    EXPECT_EQ(games[0].puzzle, Puzzle::ColourGroups);
    EXPECT_EQ(games[0].code, code);
    EXPECT_EQ(games[0].origin, DealOrigin::Day);
    EXPECT_EQ(games[0].hints, 2);
    EXPECT_EQ(games[0].moves, 2);
    EXPECT_FALSE(games[0].solved);
    EXPECT_GT(games[0].milliseconds, 3000) << "the time of both runs";
    EXPECT_LT(games[0].milliseconds, 5000);
}

// A kept game that cannot be taken away stays where it was, and the menu says why in one
// line; so does --nueva.
TEST_F(Resume, AGameThatCannotBeTakenUpIsNamedUnderTheMenu) {
    const struct {
        KeptGameRefusal refusal;
        const char* notice;
    } cases[] = {
        {KeptGameRefusal::Unreadable, "Partida guardada ilegible; sin tocar."},
        {KeptGameRefusal::FolderNotWritable, "Partida guardada: carpeta sin permiso."},
        {KeptGameRefusal::Failed, "Partida guardada: error de la carpeta."},
    };
    for (const auto& c : cases) {
        for (const bool fresh : {false, true}) {
            SCOPED_TRACE(std::string(c.notice) + (fresh ? " (--nueva)" : ""));
            store.kept = keptStudyText();
            store.refused = c.refusal;
            Options options;
            options.newGame = fresh;
            ProgramRun run(store, {}, options);
            EXPECT_EQ(run.screen.width(), 40);
            const std::string notice = c.notice;
            const int column = (40 - static_cast<int>(notice.size())) / 2 + 1;
            EXPECT_EQ(run.screen.text(20, column, static_cast<int>(notice.size())), notice);
            EXPECT_EQ(store.kept, keptStudyText()) << "left where it was";
        }
    }
    store.refused = KeptGameRefusal::None;
}

}  // namespace

}  // namespace kova
