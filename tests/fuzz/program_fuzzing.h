#pragma once

// The whole program on the test device under a stream of arbitrary keys typed after the
// title. At every key the program-wide state must be sound (the twelve pieces on the arms,
// offsets and history indices in range, every cell valid); once the stream has run out,
// Esc (Enter for the solved banner) must lead back to the menu, and Esc or FIN there must
// end the program with status 0, within a few keys; kova.txt must hold well-formed records
// only. Shared by the seeded random test (program_fuzz_test.cpp) and the libFuzzer target
// (program_fuzz.cpp). Runs in the working directory, which should be a scratch one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "support/test_device.h"
#include "console/text_screen.h"
#include "screens/comment_prompt.h"
#include "screens/operator_record.h"
#include "support/program_modes.h"
#include "support/temp_directory.h"
#include "puzzle/board.h"
#include "puzzle/layouts.h"
#include "puzzle/piece_styles.h"
#include "puzzle/shuffle.h"

namespace kova {

namespace fuzzing {

struct ProgramRun {
    std::vector<InputEvent> input;  // given one at a time once the title is over: keys, the pointer
    std::vector<double> randoms;  // the random source's first numbers (the shuffles draw them)
    bool leaveByFin = false;      // at the end, leave the menu by FIN instead of Esc
};

// A broken rule, thrown out of the program's key loops.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void addKeys(ProgramRun& run, const std::vector<PcKey>& keys) {
    for (const PcKey& key : keys) run.input.push_back(keyEvent(key));
}

// --- keys ----------------------------------------------------------------------------

// The keys the program reacts to, and a few it does not.
inline const std::vector<PcKey>& typicalKeys() {
    static const std::vector<PcKey> keys = {
        kKeyLeft, kKeyRight, kKeyUp, kKeyDown,
        'a', 'A', 's', 'S', 'o', 'O', 'g', 'G',
        kKeyEnter, kKeyEsc, kKeyBackspace,
        ' ', 'x', '\xA4' /* ñ */, '\xFF', PcKey::extended(59) /* F1 */,
    };
    return keys;
}

// The pointer on a cell: `kind` picks the action and button (a left press, drag or
// release, or a right press), the row and column bytes the cell.
inline InputEvent pointerFrom(std::uint8_t kind, std::uint8_t row, std::uint8_t column) {
    const PointerAction actions[] = {PointerAction::Press, PointerAction::Drag, PointerAction::Release,
                                     PointerAction::Press};
    return pointerEvent(actions[kind & 3], 1 + row % kScreenRows, 1 + column % kMaxColumns,
                        (kind & 3) == 3 ? PointerButton::Right : PointerButton::Left);
}

// Input from fuzzer bytes: most bytes pick a typical key; E0h-EFh make the next byte an
// ordinary key, F0h-F7h and FCh-FFh an extended key with the next byte as scan code,
// F8h-FBh the pointer on the cell of the next two bytes.
inline std::vector<InputEvent> inputFromBytes(const std::uint8_t* data, std::size_t size) {
    std::vector<InputEvent> input;
    std::vector<PcKey> keys;
    const auto flushKeys = [&] {
        for (const PcKey& key : keys) input.push_back(keyEvent(key));
        keys.clear();
    };
    const auto& typical = typicalKeys();
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        const bool hasNext = i + 1 < size;
        if (b < 0xE0 || !hasNext) {
            keys.push_back(typical[b % typical.size()]);
        } else if (b < 0xF0) {
            keys.push_back(PcKey::ordinary(data[++i]));
        } else if (b >= 0xF8 && b <= 0xFB && i + 2 < size) {
            flushKeys();
            input.push_back(pointerFrom(b, data[i + 1], data[i + 2]));
            i += 2;
        } else {
            keys.push_back(PcKey::extended(data[++i]));
        }
    }
    flushKeys();
    return input;
}


// Random keys: mostly the typical ones, arrows the most, some of anything.
inline std::vector<PcKey> randomKeys(std::mt19937& random, int count) {
    const auto& typical = typicalKeys();
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> pick(0, typical.size() - 1);
    std::uniform_int_distribution<std::size_t> arrow(0, 3);
    std::vector<PcKey> keys;
    for (int i = 0; i < count; ++i) {
        const int k = kind(random);
        if (k < 45) {
            keys.push_back(typical[arrow(random)]);
        } else if (k < 85) {
            PcKey key = typical[pick(random)];
            if (key == kKeyEsc && kind(random) < 70) key = 's';  // Esc rarely, so games last
            keys.push_back(key);
        } else if (k < 92) {
            keys.push_back(PcKey::ordinary(static_cast<unsigned char>(byte(random))));
        } else {
            keys.push_back(PcKey::extended(static_cast<unsigned char>(byte(random))));
        }
    }
    return keys;
}

// Random input: random keys, and now and then a click or a drag on a random cell, or a
// stray pointer event.
inline std::vector<InputEvent> randomInput(std::mt19937& random, int count) {
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<InputEvent> input;
    for (const PcKey& key : randomKeys(random, count)) {
        const int k = percent(random);
        if (k < 8) {
            const auto row = static_cast<std::uint8_t>(byte(random)), column = static_cast<std::uint8_t>(byte(random));
            input.push_back(pointerFrom(0, row, column));
            if (k < 3) input.push_back(pointerFrom(1, static_cast<std::uint8_t>(byte(random)), column));
            input.push_back(pointerFrom(2, k < 5 ? row : static_cast<std::uint8_t>(byte(random)), column));
        } else if (k < 10) {
            input.push_back(pointerFrom(static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                                        static_cast<std::uint8_t>(byte(random))));
        }
        input.push_back(keyEvent(key));
    }
    return input;
}

// A random source under which the first shuffle changes nothing: every swap exchanges
// cells (3, 3) and (3, 4), an even number of times, so the first game is dealt solved and
// any move and its reverse bring up the solved banner.
inline std::vector<double> easyDeal() {
    static_assert(kShuffleSwaps % 2 == 0, "the swaps must cancel out in pairs");
    std::vector<double> randoms;
    for (int swap = 0; swap < kShuffleSwaps; ++swap) randoms.insert(randoms.end(), {0.375, 0.375, 0.375, 0.625});
    return randoms;
}

// --- the rules -----------------------------------------------------------------------

inline void require(bool holds, std::string_view rule) {
    if (!holds) throw Broken(std::string(rule));
}

inline void checkScreen(const TextScreen& screen) {
    require(screen.width() == 40 || screen.width() == 80, "screen width neither 40 nor 80");
    require(screen.cursorRow() >= 1 && screen.cursorRow() <= kScreenRows, "cursor row out of range");
    require(screen.cursorColumn() >= 1 && screen.cursorColumn() <= screen.width() + 1, "cursor column out of range");
    require(screen.foreground() >= 0 && screen.foreground() <= 31, "current foreground out of range");
    require(screen.background() >= 0 && screen.background() <= 7, "current background out of range");
    require(screen.border() >= 0 && screen.border() <= 15, "border out of range");
    for (int row = 1; row <= kScreenRows; ++row)
        for (int column = 1; column <= kMaxColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            if (cell.foreground > 15 || cell.background > 7)
                throw Broken("cell (" + std::to_string(row) + ", " + std::to_string(column) + ") has colours out of range");
        }
}

inline bool onHorizontalArm(int row, int col, const BarOffsets& at) {
    return (row == 3 || row == 4) && col >= at.xOffset + 1 && col <= at.xOffset + 4;
}
inline bool onVerticalArm(int row, int col, const BarOffsets& at) {
    return (col == 3 || col == 4) && row >= at.yOffset + 1 && row <= at.yOffset + 4;
}

// The pieces of rows and columns 1..6, sorted; checks that exactly the arms' twelve cells
// hold pieces. `what` names the board in the message.
inline std::vector<int> piecesOnArms(const Board& board, const BarOffsets& at, const char* what) {
    const auto broken = [what](const char* rule) { return Broken(std::string(what) + ": " + rule); };
    if (at.xOffset < 0 || at.xOffset > 2 || at.yOffset < 0 || at.yOffset > 2) throw broken("offsets out of 0..2");
    std::vector<int> pieces;
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) {
            const int value = board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            const bool onArm = onHorizontalArm(row, col, at) || onVerticalArm(row, col, at);
            if (value < 0 || value > 12) throw broken("a cell value out of 0..12");
            if (onArm != (value != 0)) throw broken("a piece off the arms or a hole on them");
            if (value != 0) pieces.push_back(value);
        }
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

inline bool isOperator(std::string_view op) {
    return op == kMoveLeft || op == kMoveRight || op == kMoveUp || op == kMoveDown;
}

inline void checkGame(const ProgramState& program) {
    const Game& game = program.game;
    require(program.gameMode >= GameMode::None && program.gameMode <= GameMode::Fin, "game mode out of range");
    const MoveHistory& history = game.history();
    if (history.current() < 0 || history.current() > history.last() || history.last() > kHistoryCapacity)
        throw Broken("history indices " + std::to_string(history.current()) + ", " + std::to_string(history.last()));
    bool empty = true;
    for (int row = 0; row <= 6; ++row)
        for (int col = 0; col <= 6; ++col) {
            const int value = game.position()[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            if (row == 0 || col == 0) require(value == 0, "an unused cell of the board is set");
            if (value != 0) empty = false;
        }
    if (empty) {
        // No game has been played yet.
        require(program.gameMode != GameMode::Numeros && program.gameMode != GameMode::Colores && program.gameMode != GameMode::Estudio,
                "a game without pieces");
        require(history.last() == 0, "a history without a game");
        return;
    }
    const std::vector<int> pieces = piecesOnArms(game.position(), game.offsets(), "the position");
    require(pieces.size() == 12, "not twelve pieces");
    require(pieces == piecesOnArms(game.goal(), BarOffsets{}, "the goal"), "the pieces are not the goal's");

    const Snapshot& current = history.entry(history.current());
    require(current.position() == game.position() && current.xOffset == game.offsets().xOffset &&
                current.yOffset == game.offsets().yOffset,
            "the position on screen is not the history's current entry");
    const Snapshot& last = history.entry(history.last());
    require(piecesOnArms(last.position(), {last.xOffset, last.yOffset}, "the last entry") == pieces,
            "the last entry has other pieces");
    for (int entry = 1; entry <= history.last(); ++entry)
        if (!isOperator(history.entry(entry).opText()))
            throw Broken("entry " + std::to_string(entry) + " without an operator");
}

// kova.txt: records of 32 + n lines ended by CR LF, each opened and closed by the rule,
// whose pictures and moves agree: the moves, played from the ordered start, give the
// final picture.
inline void checkRecordFile(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        require(end != std::string::npos, "kova.txt: a line without CR LF at its end");
        const std::string line = bytes.substr(at, end - at);
        require(line.find_first_of("\r\n") == std::string::npos, "kova.txt: a stray CR or LF in a line");
        lines.push_back(line);
        at = end + 2;
    }
    std::size_t first = 0;
    while (first < lines.size()) {
        const std::string where = "kova.txt, record at line " + std::to_string(first + 1) + ": ";
        require(lines.size() - first >= 32, where + "fewer than 32 lines");
        const auto line = [&](std::size_t i) -> const std::string& { return lines[first + i]; };
        require(line(0) == kRecordRule && line(2) == kRecordRule, where + "does not start with the rule");
        require(line(1).starts_with("Operador:") && line(1).size() <= 9 + static_cast<std::size_t>(kCommentMaxLength),
                where + "no comment line");
        require(line(28) == "MOVIMIENTOS" && line(29) == "EJE", where + "no move heading");
        std::vector<std::string_view> operators;
        std::size_t i = 30;
        while (first + i < lines.size() && isOperator(line(i))) operators.push_back(line(i++));
        require(first + i + 1 < lines.size() && line(i).empty() && line(i + 1) == kRecordRule,
                where + "does not end with the rule after its moves");
        require(operators.size() <= static_cast<std::size_t>(kHistoryCapacity), where + "more moves than the history holds");
        // The same record, built from the moves played out.
        Board position = boardFromGrid(layoutsOf(Puzzle::Numbers).start);
        BarOffsets offsets;
        for (std::string_view op : operators) {
            require(isMoveAllowed(op, offsets), where + "a move past the end of its arm");
            applyMove(position, offsets, op);
        }
        std::string record;
        for (std::size_t k = 0; k <= i + 1; ++k) record += line(k) + "\r\n";
        require(record == buildOperatorRecord(line(1).substr(9), position, kPieceStyles.fileLabels, operators),
                where + "its pictures do not agree with its moves");
        first += i + 2;  // 32 + n lines
    }
}

// --- what the screen shows -----------------------------------------------------------

inline bool menuShown(const TextScreen& screen) {
    return screen.width() == 40 && screen.cell(7, 11).character == 0xDA && screen.text(8, 12, 17) == mainMenuItems()[0];
}

// The menu entry that is highlighted (light grey background), 0 when none is.
inline int menuHighlight(const TextScreen& screen) {
    for (int entry = 1; entry <= 5; ++entry)
        if (screen.cell(9 + entry, 12).background == 7) return entry;
    return 0;
}

inline bool bannerShown(const TextScreen& screen) {
    return screen.width() == 80 && screen.text(18, 1, 80).find("R E S U E L T O") != std::string::npos;
}

// --- the device ----------------------------------------------------------------------

class FuzzDevice : public TestDevice {
public:
    static constexpr double kKeysFrom = 43210.0;  // the title starts at 43200 and lasts some 6 s
    static constexpr double kKeyGap = 0.02;       // keys come one by one, never all waiting at once
    static constexpr int kMostLeavingKeys = 12;

    explicit FuzzDevice(const ProgramRun& run) : leaveByFin_(run.leaveByFin) {
        setClock(43200.0);
        setRandomSequence(run.randoms);
        stopWhenKeysRunOut(0);
        double time = kKeysFrom;
        for (const InputEvent& input : run.input) {
            pushInputAt(time, input);
            time += kKeyGap;
        }
        mostPolls_ = 100000 + static_cast<long>(run.input.size()) * 100;
    }

    void watch(const ProgramState& program) { program_ = &program; }

    InputEvent waitForInput(Instant deadline) override {
        require(++polls_ <= mostPolls_, "the program polls on without taking the keys");
        if (keysWaiting() > 0) {
            InputEvent input = TestDevice::waitForInput(deadline);
            if (!input.empty()) taken(input);
            return input;
        }
        // The stream has run out: a poll finds nothing, and each wait for a key gets the
        // next key that leads back to the menu and out, a moment later.
        if (deadline != kNoDeadline) {
            advanceTo(deadline);
            return {};
        }
        require(++leavingKeys_ <= kMostLeavingKeys, "Esc does not lead back to the menu and out");
        advanceTo(instant() + std::chrono::milliseconds(20));
        InputEvent key = keyEvent(leavingKey());
        taken(key);
        return key;
    }

    // Whether the last key was one that ends the program at the menu: Esc, or Enter on FIN.
    bool lastKeyLeftTheMenu() const { return lastKeyEnds_; }

private:
    PcKey leavingKey() const {
        const TextScreen& screen = program_->screen;
        if (menuShown(screen)) {
            if (!leaveByFin_) return kKeyEsc;
            return menuHighlight(screen) == 5 ? kKeyEnter : kKeyDown;
        }
        return bannerShown(screen) ? kKeyEnter : kKeyEsc;
    }

    void taken(const InputEvent& input) {
        checkScreen(program_->screen);
        checkGame(*program_);
        const bool atMenu = menuShown(program_->screen);
        const PcKey& key = input.key;
        // A release on FIN may end a click on it.
        const bool onFin = input.kind == InputKind::Pointer && input.action == PointerAction::Release &&
                           input.row == 14 && input.column >= 12 && input.column <= 28;
        lastKeyEnds_ = atMenu && (key == kKeyEsc || onFin ||
                                  (key == kKeyEnter && menuHighlight(program_->screen) == 5));
    }

    const ProgramState* program_ = nullptr;
    bool leaveByFin_;
    bool lastKeyEnds_ = false;
    int leavingKeys_ = 0;
    long polls_ = 0;
    long mostPolls_;
};

// Runs the program under `run`; returns the first rule broken, or "" when all held.
inline std::string runProgram(const ProgramRun& run) {
    std::error_code ignored;
    std::filesystem::remove(kRecordFileName, ignored);
    FuzzDevice device(run);
    TextScreen screen(device);
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    device.watch(program);
    std::string broken;
    try {
        const int status = runKova(program);
        require(status == 0, "exit status " + std::to_string(status));
        require(device.lastKeyLeftTheMenu(), "the program ended other than by Esc or FIN at the menu");
        checkScreen(screen);
        checkGame(program);
        checkRecordFile(readFile(kRecordFileName));
    } catch (const std::exception& error) {
        broken = error.what();
    }
    std::filesystem::remove(kRecordFileName, ignored);
    return broken;
}

}  // namespace fuzzing

}  // namespace kova
