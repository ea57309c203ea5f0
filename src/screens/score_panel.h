#pragma once

#include <optional>
#include <string_view>

#include "console/text_screen.h"
#include "saved/score_book.h"
#include "puzzle/hints.h"
#include "state/screen_state.h"

namespace kova {

// The score on the ordering game's side panel, clear of the hint rows (10, 11 and the hot
// key on 16) and of the solved banner (rows 18 to 21 from column 57). While playing, rows 2
// to 4 from column 60: "movimientos 12", "tiempo 0:42" and "partida 3KPG-5X5X", the deal's
// code; once solved,
// rows 22 to 24: the optimum and how far above it the game went, the best results and the
// games solved (for a deal solved as it was dealt, which does not count: that it was so).
// Row 25 takes a notice about the kept results. Each draws what `shown` then holds too.

// The three rows of the game in progress.
void drawScore(TextScreen& screen, ScoreShown& shown, const ScoreTally& tally, Instant now);
void drawScoreMoves(TextScreen& screen, ScoreShown& shown, int moves);
void drawScoreTime(TextScreen& screen, ScoreShown& shown, long long seconds);

// What the result beside the banner shows.
struct ScoreResult {
    int moves = 0;
    Hint::Status optimumStatus = Hint::Status::Calculating;
    int optimum = 0;                   // for Ready
    std::optional<BestResults> best;  // none: not kept
    bool dealtSolved = false;          // dealt solved: no game to count, and nothing counted
};
void drawScoreResult(TextScreen& screen, ScoreShown& shown, const ScoreResult& result);

// A one-line notice on row 25 (a damaged score file set aside, one not saved), in code page 437.
void drawScoreNotice(TextScreen& screen, ScoreShown& shown, std::string_view notice);

}  // namespace kova
