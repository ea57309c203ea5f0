#include <benchmark/benchmark.h>

#include <string_view>

#include "support/test_device.h"
#include "console/text_screen.h"
#include "puzzle/game_screen.h"
#include "puzzle/game_state.h"
#include "puzzle/layouts.h"

namespace kova {

namespace {

// A game as the modes start it, on a test device.
struct BenchGame {
    TestDevice device;
    TextScreen screen{device};
    GameState game;

    explicit BenchGame(int mode) {
        game.gameMode = static_cast<std::int16_t>(mode);
        setUpGameScreen(screen, game);
        loadLayouts(game, mode);
        drawBoard(screen, game);
        record(game, "");
    }
};

// Moves that are always legal in turn from the centred arms: back and forth on both arms.
constexpr std::string_view kCycle[] = {"x-", "y+", "x+", "y-", "x+", "y-", "x-", "y+"};

// One accepted arrow key as the ordering game handles it: make room in the history, slide
// the arm, redraw both bands, record the new position.
void BM_Move(benchmark::State& state) {
    BenchGame bench(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string_view op = kCycle[next];
        next = (next + 1) % std::size(kCycle);
        advanceForMove(bench.screen, bench.game.history);
        applyMove(bench.game.position, bench.game.offsets, op);
        drawBoard(bench.screen, bench.game);
        record(bench.game, op);
        benchmark::DoNotOptimize(bench.screen.cell(10, 8));
    }
}
BENCHMARK(BM_Move)->Arg(kModeNumeros)->Arg(kModeColores);

// Key A and S: a step through the history and the redraw.
void BM_StepAndDraw(benchmark::State& state) {
    BenchGame bench(kModeEstudio);
    for (int i = 0; i < 10; ++i) {
        const std::string_view op = kCycle[static_cast<std::size_t>(i) % std::size(kCycle)];
        advanceForMove(bench.screen, bench.game.history);
        applyMove(bench.game.position, bench.game.offsets, op);
        record(bench.game, op);
    }
    bool back = true;
    for (auto _ : state) {
        if (!(back ? stepBack(bench.screen, bench.game) : stepForward(bench.screen, bench.game))) back = !back;
        drawBoard(bench.screen, bench.game);
        benchmark::DoNotOptimize(bench.screen.cell(10, 8));
    }
}
BENCHMARK(BM_StepAndDraw);

}  // namespace

}  // namespace kova
