/*
 * Turns shortest solutions into hints, and picks between two hint sources so that a NUMEROS
 * position can be answered by a small-table search while the full tables are still on their way.
 */
#include "hints/search_hints.h"

#include <utility>

#include "puzzle/game.h"
#include "solve/geometry.h"

namespace kova {

namespace {

const std::vector<std::uint8_t> kSmallPattern = {0, 1, 2, 3, 4};  // pieces 1 to 5 (and 8 to 12, turned)

}  // namespace

Hint hintFromMoves(const std::vector<int>& moves) {
    return Hint{Hint::Status::Ready, static_cast<int>(moves.size()),
                moves.empty() ? Action::None : moveAction(solve::moveName(moves.front())), {}};
}

std::unique_ptr<solve::NumberedSolver> smallPatternSolver() {
    solve::PatternTable straight = solve::buildPatternTable(kSmallPattern, 1);
    // Reuses the distances just built instead of building a second table; it has to be made before
    // `straight` is moved from below.
    solve::PatternTable turned{straight.space, straight.distances, true};
    std::vector<solve::PatternTable> tables;
    tables.push_back(std::move(straight));
    tables.push_back(std::move(turned));
    return std::make_unique<solve::NumberedSolver>(std::move(tables));
}

Hint TablesOrSearch::hintFor(Puzzle puzzle, const Board& position, const BarOffsets& offsets) {
    // An empty askTables_ means the tables may be asked; when it returns false they are not even
    // called.
    if (puzzle == Puzzle::Numbers && askTables_ && !askTables_()) return search_.hintFor(puzzle, position, offsets);
    Hint fromTables = tables_.hintFor(puzzle, position, offsets);
    // Only Calculating leads to the search: a Failed answer from the tables is returned as it is.
    if (puzzle != Puzzle::Numbers || fromTables.status != Hint::Status::Calculating) return fromTables;
    Hint searched = search_.hintFor(puzzle, position, offsets);
    if (searched.status == Hint::Status::Ready) return searched;
    return fromTables;  // the tables' note, and their answer once they come
}

}  // namespace kova
