#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "puzzle/deal_code.h"
#include "saved/game_history.h"
#include "saved/game_statistics.h"

namespace kova {

namespace {

using namespace std::chrono;

const sys_days kToday = sys_days(year(2027) / 1 / 4);

// A history of `games` lines as a keen player's would be after some years: mostly shuffled
// NUMEROS, a COLORES game in four, deals at a few distances and of codes, the day's deal of
// each day before today, one game in ten left or played with hints.
std::string historyOf(int games) {
    std::vector<PlayedGame> played;
    played.reserve(static_cast<std::size_t>(games));
    const std::string code = "3MYG-54JA";
    for (int i = 0; i < games; ++i) {
        PlayedGame game;
        const sys_days day = kToday - days(games - i);
        game.ended = day + hours(9 + i % 12);
        game.puzzle = i % 4 == 3 ? Puzzle::ColourGroups : Puzzle::Numbers;
        game.origin = i % 7 == 0    ? DealOrigin::Day
                      : i % 11 == 0 ? DealOrigin::Distance
                      : i % 13 == 0 ? DealOrigin::Code
                                    : DealOrigin::Random;
        game.code = game.origin == DealOrigin::Day        ? dealCode(dealOfTheDay(game.puzzle, day)).value()
                    : game.puzzle == Puzzle::ColourGroups ? "5M73-KD7F"
                                                          : code;
        game.optimum = game.origin == DealOrigin::Distance ? 10 + i % 3 : 15 + i % 17;
        game.moves = *game.optimum + i % 9;
        game.milliseconds = 30000 + (i * 7919) % 90000;
        game.hints = i % 10 == 5 ? 2 : 0;
        game.solved = i % 10 != 9;
        played.push_back(game);
    }
    return historyText(played);
}

// What `kova --estadisticas json` does besides reading the file: the lines read, every
// ranking of both puzzles reckoned, the JSON written.
void BM_StatisticsOf10000Games(benchmark::State& state) {
    const std::string text = historyOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const HistoryReading reading = readHistory(text);
        benchmark::DoNotOptimize(statisticsJson(statisticsOf(reading.games, std::nullopt, kToday)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_StatisticsOf10000Games)->Arg(10000)->Unit(benchmark::kMillisecond);

// The table instead of the JSON.
void BM_StatisticsTableOf10000Games(benchmark::State& state) {
    const std::vector<PlayedGame> games = readHistory(historyOf(10000)).games;
    for (auto _ : state) benchmark::DoNotOptimize(statisticsTable(statisticsOf(games, std::nullopt, kToday)));
}
BENCHMARK(BM_StatisticsTableOf10000Games)->Unit(benchmark::kMillisecond);

// What the banner reckons once a game is in the history: the lines read again and the
// figures of the game's ranking (the day's, with its streak, the dearest).
void BM_BannerFiguresOf10000Games(benchmark::State& state) {
    const std::string text = historyOf(10000);
    for (auto _ : state) {
        const HistoryReading reading = readHistory(text);
        benchmark::DoNotOptimize(figuresOf(reading.games, Puzzle::Numbers, {DealOrigin::Day, 0}, std::nullopt, kToday));
    }
}
BENCHMARK(BM_BannerFiguresOf10000Games)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kova
