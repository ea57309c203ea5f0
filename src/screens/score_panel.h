#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "language/translate.h"
#include "saved/game_statistics.h"
#include "saved/score_book.h"
#include "screens/side_panel.h"
#include "puzzle/hints.h"
#include "state/screen_state.h"

namespace kova {

// The score on the ordering game's side panel, clear of the hint rows (10, 11 and the hot
// key on 16) and of the solved banner (rows 18 to 21 from column 57). While playing, rows 2
// to 4 from column 60: "movimientos 12", "tiempo 0:42" and "partida 3KPG-5X5X", the deal's
// code; once solved,
// rows 22 to 24: the optimum and how far above it the game went, the best results and the
// games solved of the game's ranking, or the day's streak (for a deal solved as it was
// dealt, which does not count: that it was so), and on row 11 the hot key C that shares it.
// Row 25 takes a notice about the history, or the result shared. Each draws what `shown`
// then holds too.

// The three rows of the game in progress.
void drawScore(TextScreen& screen, ScoreShown& shown, const ScoreTally& tally, Instant now);
void drawScoreMoves(TextScreen& screen, ScoreShown& shown, int moves);
void drawScoreTime(TextScreen& screen, ScoreShown& shown, long long seconds);

// What the result beside the banner shows: the optimum, then the best results of the game's
// ranking and its games solved, or for the day's deal the streak.
struct ScoreResult {
    int moves = 0;
    Hint::Status optimumStatus = Hint::Status::Calculating;
    int optimum = 0;                         // for Ready
    Ranking ranking;                         // of the game
    std::optional<RankingFigures> figures;  // none: not (yet) in the history
    bool dealtSolved = false;                // dealt solved: no game to count, and nothing counted
};
void drawScoreResult(TextScreen& screen, ScoreShown& shown, const ScoreResult& result);

// The hot key that shares the result while the banner waits: "C" in black, then "ompartir "
// in light grey, on row 11.
// TRANSLATORS: the rest of the share key's word in the side panel, after the letter C in
// column 60, beside the solved banner: at most 20 columns.
inline constexpr HotKey kShareHotKey{11, "C", N_("ompartir "), PcKey('C'), kIgnoreCommand};
void drawShareKey(TextScreen& screen);

// The result to share, which spoils nothing (no move, no position): "Kova 2027-01-04
// NUMEROS: 27 movimientos, mínimo 25 (+2), 1:23, racha 5", in UTF-8.
struct SharedResult {
    std::chrono::sys_days date{};  // the day's deal's date, or the day of the solve
    Puzzle puzzle = Puzzle::Numbers;
    int moves = 0;
    std::optional<int> optimum;
    long long seconds = 0;
    std::optional<long long> streak;  // the day's deal only
};
std::string sharedResultText(const SharedResult& result);
// Shows it on row 25 (in place of a notice), as `shown` then holds too.
void drawSharedResult(TextScreen& screen, ScoreShown& shown, const std::string& text);

// A one-line notice on row 25 (a game not kept in the history, a damaged line in it), in
// code page 437.
void drawScoreNotice(TextScreen& screen, ScoreShown& shown, std::string_view notice);

}  // namespace kova
