/*
 * Asks the shared tables first and falls back on a small solver of its own only for NUMEROS still
 * being calculated; a failed status is passed on as it is.
 */
#include "hints/quick_optimum.h"

#include <new>
#include <utility>
#include <vector>

#include "puzzle/game.h"
#include "puzzle/position_index.h"
#include "solve/geometry.h"

namespace kova {

namespace {

const std::vector<std::uint8_t> kSmallPattern = {0, 1, 2, 3, 4};  // pieces 1 to 5 (and 8 to 12, turned)

}  // namespace

Hint QuickOptimum::hintFor(Puzzle puzzle, const Board& position, const BarOffsets& offsets) {
    Hint hint = tables_.hintFor(puzzle, position, offsets);
    if (puzzle != Puzzle::Numbers || hint.status != Hint::Status::Calculating) return hint;
    try {
        // The member is set only once both tables and the solver exist, so running out of memory
        // leaves it null and the next call tries again.
        if (!small_) {
            solve::PatternTable straight = solve::buildPatternTable(kSmallPattern, 1);
            // Must be made before `straight` is moved from below.
            solve::PatternTable turned{straight.space, straight.distances, true};
            std::vector<solve::PatternTable> tables;
            tables.push_back(std::move(straight));
            tables.push_back(std::move(turned));
            small_ = std::make_unique<solve::NumberedSolver>(std::move(tables));
        }
    } catch (const std::bad_alloc&) {
        return hint;  // the tables still to come will answer
    }
    const std::vector<int> moves = small_->solve(stateFromBoard(position, offsets));
    // A solved position has no moves: distance 0 and no action.
    return Hint{Hint::Status::Ready, static_cast<int>(moves.size()),
                moves.empty() ? Action::None : moveAction(solve::moveName(moves.front())), {}};
}

}  // namespace kova
