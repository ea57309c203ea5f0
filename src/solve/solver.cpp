/*
 * Finds shortest move sequences in two ways. The numbered puzzle is searched depth first under a
 * growing bound, with pattern tables giving the least number of moves still needed; the grouped
 * puzzle simply walks down a complete distance table. Both kinds of table come from distanceTable,
 * started at the ordered cross, and must be built before the solvers that own them. Moves are the
 * numbers of the geometry tables, where m ^ 1 is the opposite of m.
 */
#include "solve/solver.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "solve/bfs.h"

namespace kova::solve {

PatternTable buildPatternTable(std::vector<std::uint8_t> pieces, int threads, const LevelProgress& progress) {
    PatternSpace space(std::move(pieces));
    // Distances from the goal serve as distances to it, because each move has an opposite. The
    // space is moved into the result only after the search that reads it has returned.
    std::vector<std::uint8_t> distances = distanceTable(space, space.goalIndex(), threads, nullptr, progress);
    return PatternTable{std::move(space), std::move(distances)};
}

NumberedSolver::NumberedSolver(std::vector<PatternTable> tables) : tables_(std::move(tables)) {}

std::array<std::uint8_t, kSlotCount> turnedSlots(const std::array<std::uint8_t, kSlotCount>& slotOf) {
    std::array<std::uint8_t, kSlotCount> turned{};
    // Piece 0 in slot 3 becomes piece 11 in slot 8: turned[11] = 11 - slotOf[0] = 8. Turning twice
    // gives the first arrangement back.
    for (int p = 0; p < kSlotCount; ++p) turned[p] = static_cast<std::uint8_t>(kSlotCount - 1 - slotOf[kSlotCount - 1 - p]);
    return turned;
}

int NumberedSolver::lowerBound(int offset, const std::array<std::uint8_t, kSlotCount>& slotOf) const {
    int bound = 0;
    for (const PatternTable& table : tables_) {
        const std::uint64_t index = table.turned ? table.space.indexOfSlots(kOffsetCount - 1 - offset, turnedSlots(slotOf))
                                                 : table.space.indexOfSlots(offset, slotOf);
        // The largest distance is taken, not the sum: the patterns may share pieces, and one move
        // can shift pieces of several patterns, so a sum could exceed the true distance.
        bound = std::max(bound, static_cast<int>(table.distances[index]));
    }
    return bound;
}

std::vector<int> NumberedSolver::solve(const CrossState& start) const {
    std::array<std::uint8_t, kSlotCount> slotOf{};
    // Inverts the state from piece per slot to slot per piece, the form the pattern tables are
    // indexed by. The labels must be 0 to 11, each once.
    for (int s = 0; s < kSlotCount; ++s) slotOf[start.pieceAt[s]] = static_cast<std::uint8_t>(s);
    nodes_ = 0;
    std::vector<int> path;
    // A solution is the only way out of this loop, so start has to be reachable. A failed round
    // leaves path empty again, since search pops what it pushed.
    for (int bound = lowerBound(start.offset, slotOf);; ) {
        int nextBound = INT_MAX;
        if (search(start.offset, slotOf, 0, bound, kNoMove, path, nextBound)) return path;
        bound = nextBound;
    }
}

bool NumberedSolver::search(int offset, const std::array<std::uint8_t, kSlotCount>& slotOf, int depth, int bound,
                            int lastMove, std::vector<int>& path, int& nextBound) const {
    ++nodes_;
    const int estimate = depth + lowerBound(offset, slotOf);
    if (estimate > bound) {
        // The smallest estimate cut off becomes the next bound: with bound 20 and cuts at 21 and
        // 23, the next round uses 21. Jumping further could miss a shorter solution.
        nextBound = std::min(nextBound, estimate);
        return false;
    }
    if (offset == kCentredOffset) {
        bool ordered = true;
        for (int p = 0; p < kSlotCount && ordered; ++p) ordered = slotOf[p] == p;
        if (ordered) return true;
    }
    const Geometry& g = geometry();
    for (int m = 0; m < kMoveCount; ++m) {
        const int to = g.target[offset][m];
        if (to < 0 || (lastMove != kNoMove && m == (lastMove ^ 1))) continue;
        std::array<std::uint8_t, kSlotCount> moved;
        const auto& slotAfter = g.slotAfter[offset][m];
        for (int p = 0; p < kSlotCount; ++p) moved[p] = slotAfter[slotOf[p]];
        path.push_back(m);
        // Success returns before the pop, so path keeps the whole solution while the calls unwind.
        if (search(to, moved, depth + 1, bound, m, path, nextBound)) return true;
        path.pop_back();
    }
    return false;
}

std::vector<std::uint8_t> buildColourTable(int threads, const LevelProgress& progress, const std::atomic<bool>* stop) {
    const ColourSpace space;
    return distanceTable(space, space.indexOf(orderedState(Puzzle::ColourGroups)), threads, stop, progress);
}

ColourSolver::ColourSolver(TableBytes table) : table_(std::move(table)) {}

int ColourSolver::distance(const CrossState& state) const { return table_[space_.indexOf(state)]; }

std::vector<int> ColourSolver::solve(const CrossState& start) const {
    std::vector<int> moves;
    CrossState state = start;
    // At the top of each round left equals distance(state). In a complete table a position at
    // distance left > 0 has a neighbour at left - 1, so the inner loop finds a step; an ordered
    // start gives an empty list.
    for (int left = distance(state); left > 0; --left) {
        for (int m = 0; m < kMoveCount; ++m) {
            if (geometry().target[state.offset][m] < 0) continue;
            const CrossState next = movedState(state, m);
            if (distance(next) == left - 1) {
                moves.push_back(m);
                state = next;
                break;
            }
        }
    }
    return moves;
}

std::vector<int> reversedMoves(const std::vector<int>& moves) {
    std::vector<int> reversed;
    // Moves {0, 2} come back as {3, 1}: the last is undone first.
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) reversed.push_back(*it ^ 1);
    return reversed;
}

}  // namespace kova::solve
