#pragma once

#include <optional>
#include <string>

#include "console/text_screen.h"
#include "puzzle/hints.h"
#include "puzzle/play_log.h"
#include "screens/game_screen.h"
#include "state/screen_state.h"

namespace kova {

// The review of a solve, a screen of its own in the game screen's colours (80 columns): on
// the left, in the cyan field of a double frame, the distance to the goal after every move
// as a chart, one column a move (moves across from the start, distance up), each column's
// bar green up to the optimal line (the distance an optimal solve has after as many moves)
// and blue above it, red with a mark under it for a move that did not bring the cross
// closer; the column of the cursor lights up grey. On the right the panel: the position
// after the cursor's move as a small cross, the move, its distance and whether it brought
// the cross closer, and the hot keys; below both, the totals: moves, the optimum and the
// moves above it, the moves marked and the time played.
//
// A and S (or Left and Right) move the cursor a move back or on, Up and Down to the
// previous or next marked move, a click on the chart to the move clicked; O plays an optimal
// line from the start, a step at each press (and after its last step goes back to the
// game's moves), while A and S walk that line. Esc or Enter leaves. Refusals beep. The
// distances come from `distances` (the hints' solver) as it has them: until then the panel
// says so, as the hint rows do, and the chart fills in as they come, the keys working
// meanwhile.
struct ReviewSettings {
    HintSource* distances = nullptr;   // none: no distances
    std::optional<long long> seconds;  // the time played, when known
    std::optional<int> optimum;        // the deal's optimum, when already known
    BoardLook look{};
};

void reviewSolve(TextScreen& screen, ScreenState& state, const PlayLog& log, const ReviewSettings& settings);

// The review's hot key on the solved banner, with the score on: "R" and "epaso " on row 10
// from column 60 (a hint row, free once the solving move is made).
// TRANSLATORS: the rest of the review key's word on the solved banner's panel, after the
// letter R in column 60: at most 20 columns.
inline constexpr const char* kReviewKeyRest = N_("epaso ");
inline constexpr int kReviewKeyRow = 10;

}  // namespace kova
