#pragma once

#include <memory>
#include <random>
#include <vector>

#include "kova_solve/bfs.h"
#include "kova_solve/cli.h"
#include "kova_solve/solver.h"

// Solvers on small pattern tables (four pieces each, about 100 000 entries): the same
// exact search as the tool's, with a weaker bound, so tests never build large tables.
inline const kovasolve::NumberedSolver& smallNumberedSolver() {
    static const kovasolve::NumberedSolver solver = [] {
        std::vector<kovasolve::PatternTable> tables;
        tables.push_back(kovasolve::buildPatternTable({0, 1, 2, 3}, 2));
        tables.push_back(kovasolve::buildPatternTable({8, 9, 10, 11}, 2));
        return kovasolve::NumberedSolver(std::move(tables));
    }();
    return solver;
}

inline const kovasolve::ColourSolver& colourSolver() {
    static const kovasolve::ColourSolver solver(kovasolve::buildColourTable(kovasolve::workerCount()));
    return solver;
}

class SmallSolvers : public kovasolve::Solvers {
public:
    std::vector<int> solve(const kovasolve::CrossState& state, bool colours) override {
        ++calls;
        return colours ? colourSolver().solve(state) : smallNumberedSolver().solve(state);
    }
    int calls = 0;
};

// `length` random legal moves from the ordered cross.
inline std::vector<int> randomMoves(std::mt19937& random, int length, bool colours = false) {
    std::vector<int> moves;
    kovasolve::CrossState state = kovasolve::orderedState(colours);
    while (static_cast<int>(moves.size()) < length) {
        const int move = static_cast<int>(random() % kovasolve::kMoveCount);
        if (kovasolve::geometry().target[state.offset][move] < 0) continue;
        state = kovasolve::movedState(state, move);
        moves.push_back(move);
    }
    return moves;
}

inline kovasolve::CrossState play(kovasolve::CrossState state, const std::vector<int>& moves) {
    for (int move : moves) state = kovasolve::movedState(state, move);
    return state;
}
