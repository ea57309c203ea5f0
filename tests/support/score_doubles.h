#pragma once

// Stand-ins for the score's store and for the source of a deal's optimum.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_state.h"
#include "console/pc_key.h"
#include "console/text_screen.h"
#include "saved/record_file.h"
#include "saved/game_history.h"
#include "saved/score_book.h"
#include "saved/state_check.h"
#include "puzzle/hints.h"
#include "support/deals.h"
#include "state/game_mode.h"

namespace kova {

// The score's best results as this version keeps them: `lines` ("NUMEROS 1 2 12\n"...)
// between the first line and the check line.
inline std::string keptScoreText(const std::string& lines) {
    return withCheckLine("kova-marcador 2\n" + lines, "CHECK ");
}

// The best results 1.3.0 kept, in memory.
struct MemoryScoreStore final : ScoreStore {
    std::optional<std::string> text;
    std::optional<std::string> asideText;
    // The text is there but cannot be read.
    bool failReads = false;

    std::optional<std::string> read() override { return failReads ? std::nullopt : text; }
    bool unreadable() const override { return failReads; }
    std::string setAside() override {
        asideText = text;
        text.reset();
        return "marcador.txt.bad";
    }
};

// The history in memory, appended to as the file is.
struct MemoryHistoryStore final : HistoryStore {
    std::optional<std::string> text;
    bool failReads = false;    // it is there but cannot be read
    bool failAppends = false;  // nothing can be added
    int appends = 0;

    std::optional<std::string> read() override { return failReads ? std::nullopt : text; }
    bool unreadable() const override { return failReads; }
    bool append(std::string_view line) override {
        if (failAppends) return false;
        ++appends;
        text = text.value_or("") + textToAppend(text ? std::optional<char>(text->back()) : std::nullopt, line);
        return true;
    }
    // The games of the history.
    std::vector<PlayedGame> games() const { return readHistory(text.value_or("")).games; }
};

// A UTC moment for the history's clock: the day (2027-01-04 as {2027, 1, 4}) at 16:25:05.
inline std::chrono::sys_seconds utcMoment(int year, unsigned month, unsigned day, int seconds = 16 * 3600 + 25 * 60 + 5) {
    return std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)) +
           std::chrono::seconds(seconds);
}

// The deal's optimum as the hints' solver gives it: not ready for the first `lateCalls`
// questions, then `distance` (or, when `fails`, no tables at all).
struct ScriptedOptimum final : HintSource {
    int distance = 8;
    int lateCalls = 0;
    bool fails = false;
    int calls = 0;
    Hint hintFor(Puzzle, const Board&, const BarOffsets&) override {
        if (++calls <= lateCalls) return {Hint::Status::Calculating, 0, Action::None, "tabla NUMEROS"};
        if (fails) return {Hint::Status::Failed, 0, Action::None, "sin tablas de pistas"};
        return {Hint::Status::Ready, distance, Action::None, {}};
    }
};

// A program set to play a shuffled NUMEROS with the score on, its history, 1.3.0's best
// results and the deal's optimum in memory, the history's clock at `wall`, on a test device
// of the test's own kind; keys are typed at times from `at` on.
template <class Device>
struct ScoredProgram {
    Device device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    MemoryHistoryStore history;
    MemoryScoreStore store;
    std::chrono::sys_seconds wall = utcMoment(2027, 1, 4);
    HistoryKeeper keeper{history, &store, [this] { return wall; }};
    ScriptedOptimum optimum;
    double at = 0;

    ScoredProgram() {
        program.options.score = true;
        program.hints = &optimum;
        program.history = &keeper;
        program.gameMode = GameMode::Numeros;
        device.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
        at = device.now();
    }
    void type(double after, const PcKey& key) { device.pushKeyAt(at += after, key); }
};

}  // namespace kova
