#pragma once

// Stand-ins for the score's store and for the source of a deal's optimum.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/program_state.h"
#include "console/pc_key.h"
#include "console/text_screen.h"
#include "saved/record_file.h"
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

// The score's best results in memory, with a count of what was done to them. Its lock is a
// mutex, so that threads stand in for programs sharing the file.
struct MemoryScoreStore final : ScoreStore {
    std::optional<std::string> text;
    std::optional<std::string> asideText;
    int writes = 0;
    // The text is there but cannot be read.
    bool failReads = false;
    // A read takes a while, as a disk's does, so that steps that are not under the lock
    // overlap.
    bool slowReads = false;

    std::optional<std::string> read() override {
        if (failReads) return std::nullopt;
        std::optional<std::string> read = text;
        if (slowReads) std::this_thread::sleep_for(std::chrono::microseconds(100));
        return read;
    }
    bool unreadable() const override { return failReads; }
    bool write(std::string_view bytes) override {
        ++writes;
        text = std::string(bytes);
        return true;
    }
    std::string setAside() override {
        asideText = text;
        text.reset();
        return "marcador.txt.bad";
    }
    bool lock() override {
        mutex.lock();
        return true;
    }
    void unlock() override { mutex.unlock(); }
    std::mutex mutex;
};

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

// A program set to play a shuffled NUMEROS with the score on, its best results and the
// deal's optimum in memory, on a test device of the test's own kind; keys are typed at
// times from `at` on.
template <class Device>
struct ScoredProgram {
    Device device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    MemoryScoreStore store;
    BestResultsKeeper best{store};
    ScriptedOptimum optimum;
    double at = 0;

    ScoredProgram() {
        program.options.score = true;
        program.hints = &optimum;
        program.bestResults = &best;
        program.gameMode = GameMode::Numeros;
        device.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
        at = device.now();
    }
    void type(double after, const PcKey& key) { device.pushKeyAt(at += after, key); }
};

}  // namespace kova
