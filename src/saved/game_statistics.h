#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/deal_origin.h"
#include "puzzle/layouts.h"
#include "saved/game_history.h"
#include "saved/score_book.h"

namespace kova {

// The statistics of the history, as `kova --estadisticas`, the page's "Estadísticas" and
// the result beside the solved banner give them, all from these functions.
//
// Fair results: a deal solved as it was dealt (its optimum 0) counts nowhere; the best
// results and the averages count only the games solved without hints; and the shuffled
// deals, the deals at each distance, the deals of a code and the day's deals are ranked
// apart, so that an easy deal never beats a shuffled one.

// The games whose results are ranked together.
struct Ranking {
    DealOrigin origin = DealOrigin::Random;
    int distance = 0;  // --distancia's deals: their distance, the optimum (0: not known)

    auto operator<=>(const Ranking&) const = default;
};

// The ranking a game of the history counts in.
Ranking rankingOf(const PlayedGame& game);

// The figures of one ranking of one puzzle; those without a value have too few games.
struct RankingFigures {
    long long played = 0;
    long long solved = 0;
    std::optional<double> meanExcess;  // moves above the optimum
    std::optional<long long> bestExcess;
    std::optional<long long> bestMilliseconds;
    // The averages of the last 5 and 12 solves as speed-solvers reckon them: the best and
    // the worst left out, the mean of the rest (the time to the millisecond).
    std::optional<long long> mean5Milliseconds;
    std::optional<long long> mean12Milliseconds;
    std::optional<double> mean5Excess;
    std::optional<double> mean12Excess;
    // The day's deal only: the days in a row (UTC), up to today or yesterday, on which that
    // day's deal was solved, and the most ever in a row.
    std::optional<long long> streak;
    std::optional<long long> longestStreak;

    bool operator==(const RankingFigures&) const = default;
};

// The figures of `ranking` of `puzzle` from `games` (a history's, in order), with the best
// results 1.3.0 kept (`earlier`) among the shuffled deals'; `today` ends the streak.
RankingFigures figuresOf(std::span<const PlayedGame> games, Puzzle puzzle, Ranking ranking,
                         const std::optional<ScoreBook>& earlier, std::chrono::sys_days today);

// The UTC date whose deal of the day a game of the day's deal played: the day it ended, or
// the day before for a game begun before midnight; none when it is neither's.
std::optional<std::chrono::sys_days> dayOfDeal(const PlayedGame& game);

// Every ranking of both puzzles: the shuffled deals', those of each distance played, the
// codes' and the day's deals', in that order.
struct PuzzleStatistics {
    Puzzle puzzle = Puzzle::Numbers;
    std::vector<std::pair<Ranking, RankingFigures>> rankings;
};
struct Statistics {
    std::vector<PuzzleStatistics> puzzles;  // NUMEROS, then COLORES
    long long earlierSolved = 0;            // games solved that 1.3.0 counted, among the shuffled deals'
};
Statistics statisticsOf(std::span<const PlayedGame> games, const std::optional<ScoreBook>& earlier,
                        std::chrono::sys_days today);

// The statistics as a table for a terminal, in the language of the texts (UTF-8): for each
// puzzle, a column for each ranking played, times as M:SS.d.
std::string statisticsTable(const Statistics& statistics);
// The same figures as one JSON object keyed by puzzle, then by ranking ("azar",
// "distancia 12", "codigo", "dia"), each with the keys jugadas, resueltas, exceso_medio,
// exceso_mejor, tiempo_mejor_ms, media5_ms, media12_ms, media5_exceso, media12_exceso,
// racha and racha_mayor (null where there are too few games).
std::string statisticsJson(const Statistics& statistics);

// A time in milliseconds as M:SS.d ("1:23.4", "1:02:03.4"), the tenths cut, not rounded,
// so that it agrees with the panel's whole seconds.
std::string tenthsText(long long milliseconds);

}  // namespace kova
