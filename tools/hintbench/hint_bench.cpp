// Times what pressing P costs in NUMEROS, from the key to the hint drawn on the screen
// model: the mid end's hint action (the exact solve) and the panel. Random dealt positions,
// the tables loaded from kova-solve's cache (built there first if missing, which is not
// timed). Prints the median, the 90th percentile and the worst, and the peak memory.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/device.h"
#include "console/text_screen.h"
#include "hints/solver_hints.h"
#include "screens/hint_panel.h"
#include "puzzle/game.h"
#include "puzzle/layouts.h"
#include "puzzle/random_source.h"

using namespace kova;

namespace {

// A screen that goes nowhere: the bench measures the game's own work.
class NullDevice final : public Device {
public:
    void present(const TextScreen&) override {}
    InputEvent waitForInput(Instant) override { return {}; }
    void pauseUntil(Instant) override {}
    void beep() override {}
    Instant now() const override { return std::chrono::steady_clock::now(); }
    double clockSeconds() const override { return 0; }
    void discardWaitingInput() override {}
};

}  // namespace

int main(int argc, char** argv) {
    const int positions = argc > 1 ? std::atoi(argv[1]) : 1000;
    const auto loading = std::chrono::steady_clock::now();
    SolverHints hints(cachedHintTables());
    hints.waitUntilSettled(Puzzle::Numbers);
    const std::chrono::duration<double, std::milli> loaded = std::chrono::steady_clock::now() - loading;

    NullDevice device;
    TextScreen screen(device);
    SeededRandom random;
    random.seed(12.5);
    std::vector<double> micros;
    int longest = 0;
    GameShown shown;
    for (int i = 0; i < positions; ++i) {
        Game game;
        game.start(shuffledDeal(Puzzle::Numbers, random), FullHistoryRule::KeepMove);
        game.setHintSource(&hints);
        const auto began = std::chrono::steady_clock::now();
        const ActionResult result = game.apply(Action::Hint);
        drawHint(screen, shown, result.hint);
        const auto took = std::chrono::steady_clock::now() - began;
        if (result.hint.status != Hint::Status::Ready) {
            std::fprintf(stderr, "kova-hint-bench: no hint: %s\n", result.hint.note.c_str());
            return 1;
        }
        longest = std::max(longest, result.hint.distance);
        micros.push_back(std::chrono::duration<double, std::micro>(took).count());
    }
    std::sort(micros.begin(), micros.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%d random NUMEROS deals (the farthest %d moves from the goal)\n", positions, longest);
    std::printf("P to hint: median %.2f ms, 90%% %.2f ms, worst %.2f ms\n", micros[micros.size() / 2] / 1000.0,
                micros[micros.size() * 9 / 10] / 1000.0, micros.back() / 1000.0);
    std::printf("NUMEROS tables ready (from the cache) in %.1f ms\n", loaded.count());
    std::printf("peak memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
