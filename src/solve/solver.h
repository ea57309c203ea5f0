#pragma once

#include <cstdint>
#include <vector>

#include "solve/bfs.h"
#include "solve/geometry.h"
#include "solve/spaces.h"
#include "solve/table_cache.h"

namespace kova::solve {

// The exact distance to the ordered cross, in the abstraction that follows only the
// pattern's pieces, of every position of that abstraction.
//
// A `turned` table serves the pattern of the opposite pieces (label 11 - p for each p)
// with the same bytes: the cross turned half a circle is the same puzzle, with piece p in
// the place of piece 11 - p, slot s in that of slot 11 - s, offset pair o in that of 8 - o
// and each move in that of its opposite (see turnedSlots), so a position of the opposite
// pattern is exactly as far from the ordered cross as its turned position is in this one.
struct PatternTable {
    PatternSpace space;
    TableBytes distances;
    bool turned = false;
};

// The slot of every piece in the position turned half a circle (offset pair 8 - offset).
std::array<std::uint8_t, kSlotCount> turnedSlots(const std::array<std::uint8_t, kSlotCount>& slotOf);

PatternTable buildPatternTable(std::vector<std::uint8_t> pieces, int threads, const LevelProgress& progress = {});

// Shortest solutions of the numbered puzzle by iterative-deepening A*.
//
// Why the answers are shortest: a sequence that orders the whole cross also orders every
// pattern's pieces, so a pattern table's distance is never more than the true distance,
// and neither is the largest of them (the bound is admissible). IDA* tries bounds in
// increasing order and, for each, every move sequence whose length plus bound-estimate
// stays within it; so no sequence shorter than the first one found can exist. The only
// sequences left out are those that undo the move just made, which are never shortest.
class NumberedSolver {
public:
    explicit NumberedSolver(std::vector<PatternTable> tables);

    // Moves that take a reachable `start` to the ordered cross, as few as there can be.
    std::vector<int> solve(const CrossState& start) const;
    // The admissible bound of a position given as the slot of every piece.
    int lowerBound(int offset, const std::array<std::uint8_t, kSlotCount>& slotOf) const;
    // Positions visited by the last solve (for measurements).
    std::uint64_t lastNodeCount() const { return nodes_; }

private:
    bool search(int offset, const std::array<std::uint8_t, kSlotCount>& slotOf, int depth, int bound, int lastMove,
                std::vector<int>& path, int& nextBound) const;

    std::vector<PatternTable> tables_;
    mutable std::uint64_t nodes_ = 0;
};

// Shortest solutions of the grouped puzzle from a complete distance table (3.3 million
// positions, one byte each): each step goes to a neighbour one closer, which is exact.
class ColourSolver {
public:
    // `table` is buildColourTable's result.
    explicit ColourSolver(TableBytes table);

    int distance(const CrossState& state) const;
    std::vector<int> solve(const CrossState& start) const;
    const TableBytes& table() const { return table_; }

private:
    ColourSpace space_;
    TableBytes table_;
};

// The distance of every grouped position from the grouped cross (ColourSpace indices).
// `stop`, as for distanceTable, ends the build early with an incomplete table.
std::vector<std::uint8_t> buildColourTable(int threads, const LevelProgress& progress = {},
                                           const std::atomic<bool>* stop = nullptr);

// The moves that undo `moves`, last first: read backwards with each move replaced by its
// opposite. Applied to the position a solution starts from, a solution's reverse is a
// shortest operator from the ordered cross to that position.
std::vector<int> reversedMoves(const std::vector<int>& moves);

}  // namespace kova::solve
