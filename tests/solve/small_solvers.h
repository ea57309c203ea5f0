#pragma once

#include <memory>
#include <random>
#include <vector>

#include "solve/bfs.h"
#include "solve/solver.h"

namespace kova {

// Solvers on small pattern tables (four pieces each, about 100 000 entries): the same
// exact search as the tool's, with a weaker bound, so tests never build large tables.
inline const kova::solve::NumberedSolver& smallNumberedSolver() {
    static const kova::solve::NumberedSolver solver = [] {
        std::vector<kova::solve::PatternTable> tables;
        tables.push_back(kova::solve::buildPatternTable({0, 1, 2, 3}, 2));
        tables.push_back(kova::solve::buildPatternTable({8, 9, 10, 11}, 2));
        return kova::solve::NumberedSolver(std::move(tables));
    }();
    return solver;
}

inline const kova::solve::ColourSolver& colourSolver() {
    static const kova::solve::ColourSolver solver(kova::solve::buildColourTable(kova::solve::workerCount()));
    return solver;
}

// `length` random legal moves from the ordered cross.
inline std::vector<int> randomMoves(std::mt19937& random, int length, bool colours = false) {
    std::vector<int> moves;
    kova::solve::CrossState state = kova::solve::orderedState(kova::solve::puzzleOf(colours));
    while (static_cast<int>(moves.size()) < length) {
        const int move = static_cast<int>(random() % kova::solve::kMoveCount);
        if (kova::solve::geometry().target[state.offset][move] < 0) continue;
        state = kova::solve::movedState(state, move);
        moves.push_back(move);
    }
    return moves;
}

inline kova::solve::CrossState play(kova::solve::CrossState state, const std::vector<int>& moves) {
    for (int move : moves) state = kova::solve::movedState(state, move);
    return state;
}

}  // namespace kova
