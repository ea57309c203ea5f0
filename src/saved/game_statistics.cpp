#include "saved/game_statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <type_traits>

#include "language/translate.h"
#include "language/utf8.h"
#include "puzzle/deal_code.h"

namespace kova {

namespace {

constexpr Puzzle kPuzzles[] = {Puzzle::Numbers, Puzzle::ColourGroups};
// The rankings every puzzle has, played or not; the distances come between the first two.
constexpr Ranking kFixedRankings[] = {{DealOrigin::Random, 0}, {DealOrigin::Code, 0}, {DealOrigin::Day, 0}};
constexpr std::size_t kTableWidth = 79;

// The mean of `values` less their best and their worst, as speed-solvers reckon an average
// of 5 or of 12: the last `count` of them, none when there are fewer.
std::optional<double> trimmedMean(const std::vector<long long>& values, std::size_t count) {
    if (values.size() < count) return std::nullopt;
    std::vector<long long> last(values.end() - static_cast<std::ptrdiff_t>(count), values.end());
    std::sort(last.begin(), last.end());
    const long long sum = std::accumulate(last.begin() + 1, last.end() - 1, 0LL);
    return static_cast<double>(sum) / static_cast<double>(count - 2);
}

std::optional<long long> roundedMean(const std::vector<long long>& values, std::size_t count) {
    const std::optional<double> mean = trimmedMean(values, count);
    if (!mean) return std::nullopt;
    return std::llround(*mean);
}

// The runs of days in a row among `days` (sorted, each once): the longest, and the one that
// ends today or yesterday (0 when none does).
std::pair<long long, long long> streaksOf(const std::vector<std::chrono::sys_days>& days, std::chrono::sys_days today) {
    long long longest = 0, run = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        run = i > 0 && days[i] - days[i - 1] == std::chrono::days(1) ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    const bool current = !days.empty() && (days.back() == today || days.back() == today - std::chrono::days(1));
    return {current ? run : 0, longest};
}

// A number (not below 0) rounded to `places` decimals (1 or 2), with a point whatever the
// locale: "1.7", "2.0"; `trimmed`, without trailing zeros: "1.67", "2", "0.5".
std::string decimalText(double value, int places, bool trimmed) {
    const long long scale = places == 1 ? 10 : 100;
    const long long scaled = std::llround(value * static_cast<double>(scale));
    std::string digits = std::to_string(scaled % scale);
    digits.insert(0, static_cast<std::size_t>(places) - digits.size(), '0');
    while (trimmed && !digits.empty() && digits.back() == '0') digits.pop_back();
    const std::string whole = std::to_string(scaled / scale);
    return digits.empty() ? whole : std::string(whole).append(".").append(digits);
}

template <class Number>
std::string jsonNumber(const std::optional<Number>& value) {
    if (!value) return "null";
    if constexpr (std::is_floating_point_v<Number>) return decimalText(*value, 2, true);
    else return std::to_string(*value);
}

// Texts are appended piece by piece in this file: GCC 12 warns falsely (-Wrestrict) on
// "text" + std::string.
std::string rankingKey(const Ranking& ranking) {
    std::string key(originWord(ranking.origin));
    if (ranking.origin == DealOrigin::Distance && ranking.distance > 0)
        key.append(" ").append(std::to_string(ranking.distance));
    return key;
}

std::string rankingHeading(const Ranking& ranking) {
    switch (ranking.origin) {
        // TRANSLATORS: the statistics' heading of the shuffled deals' column: a few words.
        case DealOrigin::Random: return tr("al azar");
        case DealOrigin::Distance:
            // TRANSLATORS: the statistics' heading of the column of the deals at a distance (%s
            // the distance, --distancia): a few words.
            return fill(tr("a %s"), {ranking.distance > 0 ? std::to_string(ranking.distance) : "?"});
        // TRANSLATORS: the statistics' heading of the column of the deals of a code: a few words.
        case DealOrigin::Code: return tr("con código");
        // TRANSLATORS: the statistics' heading of the column of the day's deals: a few words.
        case DealOrigin::Day: return tr("del día");
    }
    return {};
}

// How many columns a text takes in a terminal: one a character.
std::size_t columnsOf(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char byte) { return !isUtf8Continuation(static_cast<unsigned char>(byte)); }));
}

std::string padded(std::string_view text, std::size_t width, bool right) {
    const std::string blanks(width - std::min(width, columnsOf(text)), ' ');
    return right ? blanks + std::string(text) : std::string(text) + blanks;
}

// One row of the table: its label and a figure of a ranking, as text ("-" for none).
struct TableRow {
    const char* label;
    std::string (*figure)(const RankingFigures& figures);
    bool dayOnly;
};

std::string countOrDash(const std::optional<long long>& value) { return value ? std::to_string(*value) : "-"; }
std::string timeOrDash(const std::optional<long long>& value) { return value ? tenthsText(*value) : "-"; }
std::string decimalOrDash(const std::optional<double>& value) { return value ? decimalText(*value, 1, false) : "-"; }

constexpr TableRow kTableRows[] = {
    // TRANSLATORS: a row of the statistics' table: at most 32 columns.
    {N_("jugadas"), [](const RankingFigures& f) { return std::to_string(f.played); }, false},
    // TRANSLATORS: a row of the statistics' table: at most 32 columns.
    {N_("resueltas"), [](const RankingFigures& f) { return std::to_string(f.solved); }, false},
    // TRANSLATORS: a row of the statistics' table, the mean of the moves above the fewest
    // possible: at most 32 columns.
    {N_("sobre el mínimo, media"), [](const RankingFigures& f) { return decimalOrDash(f.meanExcess); }, false},
    // TRANSLATORS: a row of the statistics' table: at most 32 columns.
    {N_("sobre el mínimo, mejor"), [](const RankingFigures& f) { return countOrDash(f.bestExcess); }, false},
    // TRANSLATORS: a row of the statistics' table: at most 32 columns.
    {N_("tiempo mejor"), [](const RankingFigures& f) { return timeOrDash(f.bestMilliseconds); }, false},
    // TRANSLATORS: a row of the statistics' table, the average of the last 5 solves without
    // the best and the worst: at most 32 columns.
    {N_("media de 5, tiempo"), [](const RankingFigures& f) { return timeOrDash(f.mean5Milliseconds); }, false},
    // TRANSLATORS: a row of the statistics' table: at most 32 columns.
    {N_("media de 12, tiempo"), [](const RankingFigures& f) { return timeOrDash(f.mean12Milliseconds); }, false},
    // TRANSLATORS: a row of the statistics' table: at most 32 columns.
    {N_("media de 5, sobre el mínimo"), [](const RankingFigures& f) { return decimalOrDash(f.mean5Excess); }, false},
    // TRANSLATORS: a row of the statistics' table: at most 32 columns.
    {N_("media de 12, sobre el mínimo"), [](const RankingFigures& f) { return decimalOrDash(f.mean12Excess); }, false},
    // TRANSLATORS: a row of the statistics' table, the day's deal solved so many UTC days in a
    // row: at most 32 columns.
    {N_("racha"), [](const RankingFigures& f) { return countOrDash(f.streak); }, true},
    // TRANSLATORS: a row of the statistics' table: at most 32 columns.
    {N_("racha mayor"), [](const RankingFigures& f) { return countOrDash(f.longestStreak); }, true},
};

// The table of one puzzle's rankings that were played, as many columns at a time as fit.
void appendPuzzleTable(std::string& text, const PuzzleStatistics& puzzle) {
    std::vector<const std::pair<Ranking, RankingFigures>*> shown;
    for (const auto& ranking : puzzle.rankings)
        if (ranking.second.played > 0) shown.push_back(&ranking);
    const std::string name = puzzle.puzzle == Puzzle::ColourGroups ? tr("COLORES") : tr("NUMEROS");
    if (shown.empty()) {
        // TRANSLATORS: the statistics of a puzzle without a game: %s is NUMEROS or COLORES.
        text += fill(tr("%s: ninguna partida todavía."), {name}) + "\n";
        return;
    }
    std::size_t labelWidth = columnsOf(name);
    for (const TableRow& row : kTableRows)
        labelWidth = std::max(labelWidth, columnsOf(tr(std::string_view(row.label))));
    labelWidth += 2;
    std::vector<std::size_t> widths;
    for (const auto* ranking : shown) {
        std::size_t width = columnsOf(rankingHeading(ranking->first));
        for (const TableRow& row : kTableRows) width = std::max(width, columnsOf(row.figure(ranking->second)));
        widths.push_back(width + 2);
    }
    const bool anyDay =
        std::any_of(shown.begin(), shown.end(), [](const auto* r) { return r->first.origin == DealOrigin::Day; });
    for (std::size_t first = 0; first < shown.size();) {
        std::size_t last = first + 1, width = labelWidth + widths[first];
        while (last < shown.size() && width + widths[last] <= kTableWidth) width += widths[last++];
        text += padded(name, labelWidth, false);
        for (std::size_t i = first; i < last; ++i) text += padded(rankingHeading(shown[i]->first), widths[i], true);
        text += '\n';
        for (const TableRow& row : kTableRows) {
            if (row.dayOnly && !anyDay) continue;
            text += padded(tr(std::string_view(row.label)), labelWidth, false);
            for (std::size_t i = first; i < last; ++i) text += padded(row.figure(shown[i]->second), widths[i], true);
            text += '\n';
        }
        first = last;
        if (first < shown.size()) text += '\n';
    }
}

}  // namespace

Ranking rankingOf(const PlayedGame& game) {
    if (game.origin != DealOrigin::Distance) return {game.origin, 0};
    return {DealOrigin::Distance, game.optimum.value_or(0)};
}

std::optional<std::chrono::sys_days> dayOfDeal(const PlayedGame& game) {
    const std::chrono::sys_days ended = std::chrono::floor<std::chrono::days>(game.ended);
    for (const std::chrono::sys_days day : {ended, ended - std::chrono::days(1)})
        if (dealCode(dealOfTheDay(game.puzzle, day)) == game.code) return day;
    return std::nullopt;
}

RankingFigures figuresOf(std::span<const PlayedGame> games, Puzzle puzzle, Ranking ranking,
                         const std::optional<ScoreBook>& earlier, std::chrono::sys_days today) {
    RankingFigures figures;
    std::vector<long long> times, excesses;
    std::vector<std::chrono::sys_days> days;
    for (const PlayedGame& game : games) {
        // A deal solved as it was dealt is no game.
        if (game.puzzle != puzzle || rankingOf(game) != ranking || game.optimum == 0) continue;
        ++figures.played;
        if (!game.solved) continue;
        ++figures.solved;
        if (ranking.origin == DealOrigin::Day)
            if (const std::optional<std::chrono::sys_days> day = dayOfDeal(game)) days.push_back(*day);
        if (game.hints > 0) continue;  // helped: no best, no average
        times.push_back(game.milliseconds);
        if (game.optimum) excesses.push_back(game.moves - *game.optimum);
    }
    if (!times.empty()) figures.bestMilliseconds = *std::min_element(times.begin(), times.end());
    if (!excesses.empty()) {
        figures.bestExcess = *std::min_element(excesses.begin(), excesses.end());
        figures.meanExcess = static_cast<double>(std::accumulate(excesses.begin(), excesses.end(), 0LL)) /
                             static_cast<double>(excesses.size());
    }
    figures.mean5Milliseconds = roundedMean(times, 5);
    figures.mean12Milliseconds = roundedMean(times, 12);
    figures.mean5Excess = trimmedMean(excesses, 5);
    figures.mean12Excess = trimmedMean(excesses, 12);
    if (ranking.origin == DealOrigin::Day) {
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        std::tie(figures.streak, figures.longestStreak) = streaksOf(days, today);
    }
    if (ranking.origin == DealOrigin::Random && earlier) {
        // 1.3.0's games, every one of them solved, with its best results.
        const BestResults& best = earlier->of(puzzle);
        figures.played += best.solved;
        figures.solved += best.solved;
        if (best.fewestExtra)
            figures.bestExcess = std::min(figures.bestExcess.value_or(*best.fewestExtra), *best.fewestExtra);
        if (best.fastestSeconds) {
            const long long fastest = *best.fastestSeconds * 1000;
            figures.bestMilliseconds = std::min(figures.bestMilliseconds.value_or(fastest), fastest);
        }
    }
    return figures;
}

Statistics statisticsOf(std::span<const PlayedGame> games, const std::optional<ScoreBook>& earlier,
                        std::chrono::sys_days today) {
    Statistics statistics;
    for (const Puzzle puzzle : kPuzzles) {
        std::vector<Ranking> rankings(std::begin(kFixedRankings), std::end(kFixedRankings));
        for (const PlayedGame& game : games)
            if (game.puzzle == puzzle && rankingOf(game).origin == DealOrigin::Distance)
                rankings.push_back(rankingOf(game));
        // Shuffled, the distances in order, codes, the day's: the order of DealOrigin.
        std::sort(rankings.begin(), rankings.end());
        rankings.erase(std::unique(rankings.begin(), rankings.end()), rankings.end());
        PuzzleStatistics& figures = statistics.puzzles.emplace_back();
        figures.puzzle = puzzle;
        for (const Ranking& ranking : rankings)
            figures.rankings.emplace_back(ranking, figuresOf(games, puzzle, ranking, earlier, today));
        if (earlier) statistics.earlierSolved += earlier->of(puzzle).solved;
    }
    return statistics;
}

std::string statisticsTable(const Statistics& statistics) {
    std::string text;
    for (const PuzzleStatistics& puzzle : statistics.puzzles) {
        if (!text.empty()) text += '\n';
        appendPuzzleTable(text, puzzle);
    }
    if (statistics.earlierSolved > 0) {
        text += '\n';
        // TRANSLATORS: a note under the statistics' tables; %s is a number of games.
        text += fill(tr("Al azar cuenta también %s partidas resueltas antes del historial (marcador.txt)."),
                     {std::to_string(statistics.earlierSolved)});
        text += '\n';
    }
    return text;
}

std::string statisticsJson(const Statistics& statistics) {
    std::string text = "{";
    const auto add = [&text](std::string_view key, const std::string& value, bool first = false) {
        text.append(first ? "\"" : ", \"").append(key).append("\": ").append(value);
    };
    for (std::size_t p = 0; p < statistics.puzzles.size(); ++p) {
        const PuzzleStatistics& puzzle = statistics.puzzles[p];
        text.append(p ? ",\n  \"" : "\n  \"").append(puzzleWord(puzzle.puzzle)).append("\": {");
        for (std::size_t r = 0; r < puzzle.rankings.size(); ++r) {
            const auto& [ranking, f] = puzzle.rankings[r];
            text.append(r ? ",\n    \"" : "\n    \"").append(rankingKey(ranking)).append("\": {");
            add("jugadas", std::to_string(f.played), true);
            add("resueltas", std::to_string(f.solved));
            add("exceso_medio", jsonNumber(f.meanExcess));
            add("exceso_mejor", jsonNumber(f.bestExcess));
            add("tiempo_mejor_ms", jsonNumber(f.bestMilliseconds));
            add("media5_ms", jsonNumber(f.mean5Milliseconds));
            add("media12_ms", jsonNumber(f.mean12Milliseconds));
            add("media5_exceso", jsonNumber(f.mean5Excess));
            add("media12_exceso", jsonNumber(f.mean12Excess));
            add("racha", jsonNumber(f.streak));
            add("racha_mayor", jsonNumber(f.longestStreak));
            text += '}';
        }
        text += "\n  }";
    }
    text += "\n}\n";
    return text;
}

std::string tenthsText(long long milliseconds) {
    const long long seconds = milliseconds / 1000;
    return clockText(seconds).append(".").append(std::to_string(milliseconds % 1000 / 100));
}

}  // namespace kova
