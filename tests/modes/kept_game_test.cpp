#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "console/pc_keys.h"
#include "console/text_screen.h"
#include "modes/game_keeper.h"
#include "modes/kept_game.h"
#include "support/test_device.h"
#include "ui/main_menu.h"

namespace kova {

namespace {

// The kept game in memory, as a front end's storage holds it.
struct MemoryStore final : KeptGameStore {
    std::optional<std::string> kept;
    std::optional<std::string> taken;
    std::optional<std::string> aside;

    std::optional<std::string> take() override {
        taken = std::exchange(kept, std::nullopt);
        return taken;
    }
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
    struct Ended {};
    InputEvent waitForInput(Instant deadline) override {
        if (atFirstWait) std::exchange(atFirstWait, nullptr)();
        if (keysWaiting() == 0 && deadline == kNoDeadline) {
            if (keeper && store && program) {
                keeper->keepNow(program->shown, program->game);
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

    ProgramRun(MemoryStore& store, const std::vector<PcKey>& keys, Options options = {}) : keeper(store) {
        options.showTitle = false;
        program.options = options;
        program.keeper = &keeper;
        program.hints = &hints;
        device.keeper = &keeper;
        device.store = &store;
        device.program = &program;
        double at = 0.5;
        for (const PcKey& key : keys) device.pushKeyAt(at += 0.05, key);
        try {
            runKova(program);
        } catch (const EndingDevice::Ended&) {
            store.kept = device.keptAtEnd;
        }
    }
};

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

TEST(KeptGame, DamagedOrImpossibleFilesAreRefused) {
    const std::string good = keptStudyText();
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
        {"another version", replaced(good, "VERSION:1:1", "VERSION:1:2")},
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
    };
    for (const auto& c : cases) EXPECT_FALSE(readKeptGame(c.text)) << c.what << "\n" << c.text;
}

// Kept games as kova 1.3.0 wrote them, ended by SIGTERM: COLORES with the score and a hint
// on the panel after a step back; ESTUDIO with its prompt open ("giro é"); ESTUDIO with the
// notice of a record that could not be written.
const std::string kKept130Colores =
    "SAVEFILE:12:kova-partida\nVERSION:1:1\nMODE:7:COLORES\nDEAL:39:000000001200001122003344003400000000/21\n"
    "START:39:000000001200001122003344003400000000/21\nMOVES:8:y+y-y-y+\nCURRENT:1:3\nLAST:1:4\nMADE:1:4\n"
    "PLAYED:4:1000\nHINT:1:1\n";
const std::string kKept130Prompt =
    "SAVEFILE:12:kova-partida\nVERSION:1:1\nMODE:7:ESTUDIO\nDEAL:39:0000000012000345600789A000BC00000000/11\n"
    "START:39:0000000012000345600789A000BC00000000/11\nMOVES:10:x-y+x+y-x-\nCURRENT:1:4\nLAST:1:5\nMADE:1:5\n"
    "PLAYED:1:0\nPROMPT:12:6769726F2082\n";
const std::string kKept130Notice =
    "SAVEFILE:12:kova-partida\nVERSION:1:1\nMODE:7:ESTUDIO\nDEAL:39:0000000012000345600789A000BC00000000/11\n"
    "START:39:0000000012000345600789A000BC00000000/11\nMOVES:2:y+\nCURRENT:1:1\nLAST:1:1\nMADE:1:1\nPLAYED:1:0\n"
    "NOTICE:1:1\n";

TEST(KeptGame, TheGamesThatVersion130KeptAreReadAndWrittenTheSame) {
    const struct {
        const std::string& text;
        GameMode mode;
        bool hint;
        PromptRow row;
    } cases[] = {
        {kKept130Colores, GameMode::Colores, true, {}},
        {kKept130Prompt, GameMode::Estudio, false, {PromptRow::Shows::Prompt, "giro \x82"}},
        {kKept130Notice, GameMode::Estudio, false, {PromptRow::Shows::SaveFailure, {}}},
    };
    for (const auto& c : cases) {
        const std::optional<KeptGame> kept = readKeptGame(c.text);
        ASSERT_TRUE(kept) << c.text;
        EXPECT_EQ(kept->shown.mode, c.mode);
        EXPECT_EQ(kept->shown.hint.has_value(), c.hint);
        EXPECT_EQ(kept->shown.promptRow, c.row);
        EXPECT_EQ(keptGameText(*kept), c.text);
    }
    EXPECT_EQ(readKeptGame(kKept130Colores)->playedMilliseconds, 1000);
    EXPECT_EQ(readKeptGame(kKept130Prompt)->current, 4);
}

struct Resume : ::testing::Test {
    MemoryStore store;

    // Plays `keys` in one run ended abruptly, then takes the game up in a second run that
    // is ended at once: both leave the same screen and game.
    void expectSameScreen(const std::vector<PcKey>& keys, Options options = {}) {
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
    for (int i = 0; i < 13; ++i) study.push_back(i % 2 ? kKeyUp : kKeyLeft);
    study.insert(study.end(), {a, a, a, g, PcKey('x'), PcKey('+'), PcKey::ordinary(0x82)});
    expectSameScreen(choose(GameMode::Estudio, study));
    // ESTUDIO just after O: the list drawn blank.
    expectSameScreen(choose(GameMode::Estudio, {kKeyRight, o}));
}

TEST_F(Resume, AGameThatVersion130KeptComesBackOnItsScreen) {
    Options hints;
    hints.hints = true;
    store.kept = kKept130Colores;
    const ProgramRun colores(store, {}, hints);
    EXPECT_EQ(colores.screen.text(8, 60, 7), "COLORES");
    EXPECT_EQ(colores.screen.text(10, 60, 7), "faltan ");
    EXPECT_EQ(colores.program.game.history().current(), 3);
    store.kept = kKept130Prompt;
    const ProgramRun prompt(store, {});
    EXPECT_EQ(prompt.screen.text(23, 4, 17), "Operador: giro \x82_");
    EXPECT_EQ(prompt.screen.text(9, 59, 8), " 4    y-");  // the list up to the entry on screen
    store.kept = kKept130Notice;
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
            EXPECT_TRUE(keeper.keepNow(program.shown, program.game));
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

}  // namespace

}  // namespace kova
