#include <benchmark/benchmark.h>

#include <random>

#include "console/text_screen.h"
#include "hints/solver_hints.h"
#include "puzzle/game.h"
#include "puzzle/random_source.h"
#include "puzzle/solve_review.h"
#include "screens/review_screen.h"
#include "state/screen_state.h"
#include "support/test_device.h"

namespace kova {

namespace {

// The hints' solver with its tables ready: loaded from the cache shared with kova-solve
// (built there the first time, some ten seconds for NUMEROS).
SolverHints& readyHints(Puzzle puzzle) {
    static SolverHints hints(cachedHintTables());
    hints.waitUntilSettled(puzzle);
    return hints;
}

// A game of 600 moves from a shuffled deal, as a player who wanders: a random walk, with
// a step back now and then.
PlayLog wanderingGame(Puzzle puzzle, int moves) {
    SeededRandom dealing;
    dealing.seed(7);
    Game game;
    game.start(shuffledDeal(puzzle, dealing), FullHistoryRule::KeepMove);
    std::mt19937 random(11);
    const Action choices[] = {Action::MoveLeft, Action::MoveRight, Action::MoveUp, Action::MoveDown, Action::StepBack};
    while (game.log().moves() < moves) game.apply(choices[random() % 5]);
    return game.log();
}

// Opening the review of a 600-move game: every position replayed, its distance asked of the
// ready tables (a search each, as a hint's), the optimal line found step by step, and the
// screen drawn once; Esc then leaves.
void BM_OpenReview(benchmark::State& state) {
    const Puzzle puzzle = state.range(0) == 0 ? Puzzle::Numbers : Puzzle::ColourGroups;
    SolverHints& hints = readyHints(puzzle);
    const PlayLog log = wanderingGame(puzzle, 600);
    for (auto _ : state) {
        TestDevice device;
        TextScreen screen(device);
        ScreenState shown;
        device.pushKey(kKeyEsc);
        reviewSolve(screen, shown, log, ReviewSettings{&hints, 83, std::nullopt, {}});
        benchmark::DoNotOptimize(shown.get<ReviewShown>()->notCloser);
    }
}
BENCHMARK(BM_OpenReview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);  // NUMEROS, COLORES

// Opening the same review and walking 100 moves with Right, each drawing the chart, the
// panel and the totals again: less BM_OpenReview/0, a hundred keys' cost.
void BM_OpenReviewAnd100Keys(benchmark::State& state) {
    SolverHints& hints = readyHints(Puzzle::Numbers);
    const PlayLog log = wanderingGame(Puzzle::Numbers, 600);
    for (auto _ : state) {
        TestDevice device;
        TextScreen screen(device);
        ScreenState shown;
        for (int i = 0; i < 100; ++i) device.pushKey(kKeyRight);
        device.pushKey(kKeyEsc);
        reviewSolve(screen, shown, log, ReviewSettings{&hints, 83, std::nullopt, {}});
        benchmark::DoNotOptimize(shown.get<ReviewShown>()->cursor);
    }
}
BENCHMARK(BM_OpenReviewAnd100Keys)->Unit(benchmark::kMillisecond);

// The same review's figures alone, without the screen.
void BM_ReviewDistances(benchmark::State& state) {
    SolverHints& hints = readyHints(Puzzle::Numbers);
    const PlayLog log = wanderingGame(Puzzle::Numbers, 600);
    for (auto _ : state) {
        SolveReview review(log);
        review.fill(hints, [] { return false; });
        benchmark::DoNotOptimize(review.notCloser());
    }
}
BENCHMARK(BM_ReviewDistances)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kova
