#include <benchmark/benchmark.h>

#include "console/text_screen.h"
#include "puzzle/game.h"
#include "puzzle/layouts.h"
#include "support/test_device.h"
#include "screens/game_screen.h"

namespace kova {

namespace {

// A game as the modes start it, on a test device.
struct BenchGame {
    TestDevice device;
    TextScreen screen{device};
    Game game;

    explicit BenchGame(Puzzle puzzle) {
        setUpGameScreen(screen);
        game.start(orderedDeal(puzzle), FullHistoryRule::KeepMove);
        draw();
    }
    void draw() { drawBoard(screen, game); }
};

// Moves that are always legal in turn from the centred arms: back and forth on both arms.
constexpr Action kCycle[] = {Action::MoveLeft,  Action::MoveUp,   Action::MoveRight, Action::MoveDown,
                             Action::MoveRight, Action::MoveDown, Action::MoveLeft,  Action::MoveUp};

// One accepted arrow key as the ordering game handles it: the mid end's move (history,
// slide, record) and the redraw of both bands.
void BM_Move(benchmark::State& state) {
    BenchGame bench(state.range(0) == 0 ? Puzzle::Numbers : Puzzle::ColourGroups);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.game.apply(kCycle[next]));
        next = (next + 1) % std::size(kCycle);
        bench.draw();
        benchmark::DoNotOptimize(bench.screen.cell(10, 8));
    }
}
BENCHMARK(BM_Move)->Arg(0)->Arg(1);  // NUMEROS, COLORES

// Key A and S: a step through the history and the redraw.
void BM_StepAndDraw(benchmark::State& state) {
    BenchGame bench(Puzzle::Numbers);  // as the study mode starts
    for (int i = 0; i < 10; ++i) bench.game.apply(kCycle[static_cast<std::size_t>(i) % std::size(kCycle)]);
    bool back = true;
    for (auto _ : state) {
        if (bench.game.apply(back ? Action::StepBack : Action::StepForward).outcome == Outcome::Refused) back = !back;
        bench.draw();
        benchmark::DoNotOptimize(bench.screen.cell(10, 8));
    }
}
BENCHMARK(BM_StepAndDraw);

}  // namespace

}  // namespace kova
