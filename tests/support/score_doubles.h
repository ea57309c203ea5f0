#pragma once

// Stand-ins for the score's store and for the source of a deal's optimum.

#include <optional>
#include <string>
#include <string_view>

#include "app/program_state.h"
#include "console/pc_key.h"
#include "console/text_screen.h"
#include "modes/record_file.h"
#include "modes/score.h"
#include "puzzle/hints.h"
#include "support/deals.h"
#include "ui/main_menu.h"

namespace kova {

// The score's best results in memory, with a count of what was done to them.
struct MemoryScoreStore final : ScoreStore {
    std::optional<std::string> text;
    std::optional<std::string> asideText;
    int writes = 0;
    std::optional<std::string> read() override { return text; }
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
