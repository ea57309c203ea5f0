#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "puzzle/position_index.h"
#include "solve/geometry.h"

namespace kova::solve {

// Dense numberings of the positions of three puzzles built on the same moves, for the
// breadth-first searches: every index in 0..size()-1 is one position, and neighbours()
// lists the positions one legal move away. Indices are grouped by offset pair: index /
// arrangements() is the pair (xOffset * 3 + yOffset). unrank() takes a position apart once
// (into the space's own Unranked) and neighbour() then ranks the position one move away,
// move by move, so that a search can stop at the first neighbour it wants.

// neighbour() of a move that the legality rule refuses.
inline constexpr std::uint64_t kNoNeighbour = ~0ull;

// The numbered puzzle: offset pair x the even permutations of twelve labels (the odd ones
// cannot be reached; see Geometry::oddOffset). 9 x 12!/2 = 2 155 507 200 positions.
class NumberedSpace {
public:
    static constexpr std::uint64_t kArrangements = numbered_rank::kArrangements;  // 12! / 2

    NumberedSpace();

    std::uint64_t size() const { return kOffsetCount * kArrangements; }
    std::uint64_t arrangements() const { return kArrangements; }
    // `state` must be reachable (the even parity of its offset pair).
    std::uint64_t indexOf(const CrossState& state) const;
    CrossState stateAt(std::uint64_t index) const;
    struct Unranked {
        int offset = 0;
        std::array<std::uint8_t, kSlotCount> labels{};  // per slot
    };
    Unranked unrank(std::uint64_t index) const;
    std::uint64_t neighbour(const Unranked& position, int move) const;
    int neighbours(std::uint64_t index, std::uint64_t* out) const;

private:
    // Each move as the offset pair it leads to (-1 if refused) and, per slot after it, the
    // slot its piece came from.
    struct Move {
        int target = -1;
        std::array<std::uint8_t, kSlotCount> from{};
    };
    std::array<std::array<Move, kMoveCount>, kOffsetCount> moves_{};
    std::array<bool, kOffsetCount> odd_{};  // Geometry::oddOffset
};

// The numbered and grouped ranks are the puzzle's own (puzzle/position_index.h); the
// spaces add the moves.

inline NumberedSpace::Unranked NumberedSpace::unrank(std::uint64_t index) const {
    Unranked position;
    position.offset = static_cast<int>(index / kArrangements);
    position.labels = numbered_rank::unrankEven(static_cast<std::uint32_t>(index % kArrangements));
    if (odd_[position.offset]) std::swap(position.labels[10], position.labels[11]);
    return position;
}

// Ranks the moved arrangement straight from the slot map, without building it.
inline std::uint64_t NumberedSpace::neighbour(const Unranked& position, int move) const {
    const Move& step = moves_[position.offset][move];
    if (step.target < 0) return kNoNeighbour;
    // The last two labels never enter the rank, so the parity swap does not matter here.
    const std::uint32_t rank = numbered_rank::rankFirstTen([&](int i) { return position.labels[step.from[i]]; });
    return static_cast<std::uint64_t>(step.target) * kArrangements + rank;
}

// movedBlock() of a move whose neighbours must be ranked one by one.
inline constexpr std::uint64_t kNoBlock = ~0ull;

// The numbered puzzle again, numbered for the census, which only counts and may number the
// positions as it likes: here so that every move's neighbours lie near, where the
// puzzle's own numbering sends them anywhere in the table.
//
// A shift of the horizontal arm leaves every piece in its slot (the slots are the arms'
// cells in reading order, which the arm takes along), and at the middle horizontal offset
// a shift of the vertical arm leaves the horizontal arm's two end columns alone and the
// vertical arm's eight pieces in their order. So at each offset pair the rank reads the
// pieces in this order: first the four of the horizontal arm's end columns (the lead),
// then those of the slots that form the vertical arm at the middle horizontal offset, top
// to bottom. A block is the 8!/2 = 20 160 positions of an offset pair that share the lead.
// - x- and x+ between the left and middle offsets, and y- and y+ at the middle one, keep
//   the rank: each block goes whole to the block of the same number.
// - x- and x+ between the middle and right offsets also map blocks whole, to the block of
//   the lead read in the other order: the lead starts with the end column that the vertical
//   arm never reaches, the left one at xOffset 0 and 1, the right one at xOffset 2.
// - y- and y+ at the left and right offsets move the pieces of one lead column, so their
//   neighbours are ranked one by one; the other lead column, first in the rank, stays, so
//   each neighbour lies among the 90 blocks (450 KB of the census) that share it.
class NumberedCensusSpace {
public:
    static constexpr std::uint64_t kArrangements = numbered_rank::kArrangements;  // 12! / 2
    static constexpr std::uint64_t kBlockSize = kArrangements / (12 * 11 * 10 * 9);  // 8! / 2

    NumberedCensusSpace();

    std::uint64_t size() const { return kOffsetCount * kArrangements; }
    std::uint64_t arrangements() const { return kArrangements; }
    std::uint64_t blockSize() const { return kBlockSize; }
    // `state` must be reachable (the parity of its offset pair).
    std::uint64_t indexOf(const CrossState& state) const;
    CrossState stateAt(std::uint64_t index) const;
    // Left uninitialised: the census keeps arrays of them that it fills only in part.
    struct Unranked {
        int offset;
        std::array<std::uint8_t, kSlotCount> labels;  // in the order the rank reads them
    };
    Unranked unrank(std::uint64_t index) const;
    std::uint64_t neighbour(const Unranked& position, int move) const;
    int neighbours(std::uint64_t index, std::uint64_t* out) const;
    // The block (within the target offset pair) that `move` sends every position of block
    // `block` of `offset` to, position for position; kNoBlock for the moves ranked one by one.
    std::uint64_t movedBlock(int offset, int move, std::uint64_t block) const;
    // The blocks that those moves map onto one another, one at each offset pair: the block of
    // `offset` in the group of block `group` of the middle offsets.
    std::uint64_t blockOfGroup(int offset, std::uint64_t group) const;

private:
    static constexpr int kLeadCount = 4;

    // Per offset pair, the slot read at each place of the rank, and whether the reachable
    // arrangements are odd permutations in that order (the last two labels swapped first).
    std::array<std::array<std::uint8_t, kSlotCount>, kOffsetCount> order_{};
    std::array<bool, kOffsetCount> oddInOrder_{};
    // Each move as the offset pair it leads to (-1 if refused), per place of the target's
    // order the place of the source's order its piece came from, and whether it maps
    // blocks whole (the lead's pieces come from the lead, the others from the same places).
    struct Move {
        int target = -1;
        std::array<std::uint8_t, kSlotCount> from{};
        bool wholeBlocks = false;
    };
    std::array<std::array<Move, kMoveCount>, kOffsetCount> moves_{};
};

inline NumberedCensusSpace::Unranked NumberedCensusSpace::unrank(std::uint64_t index) const {
    Unranked position;
    position.offset = static_cast<int>(index / kArrangements);
    position.labels = numbered_rank::unrankEven(static_cast<std::uint32_t>(index % kArrangements));
    if (oddInOrder_[position.offset]) std::swap(position.labels[10], position.labels[11]);
    return position;
}

inline std::uint64_t NumberedCensusSpace::neighbour(const Unranked& position, int move) const {
    const Move& step = moves_[position.offset][move];
    if (step.target < 0) return kNoNeighbour;
    const std::uint32_t rank = numbered_rank::rankFirstTen([&](int place) { return position.labels[step.from[place]]; });
    return static_cast<std::uint64_t>(step.target) * kArrangements + rank;
}

// An abstraction of the numbered puzzle that follows only some pieces (the pattern) and
// takes the others as alike: offset pair x the slots of the pattern pieces, in order.
class PatternSpace {
public:
    explicit PatternSpace(std::vector<std::uint8_t> pieces);

    const std::vector<std::uint8_t>& pieces() const { return pieces_; }
    std::uint64_t size() const { return kOffsetCount * arrangements_; }
    std::uint64_t arrangements() const { return arrangements_; }
    // The index of a full numbered position given as the slot of every piece.
    std::uint64_t indexOfSlots(int offset, const std::array<std::uint8_t, kSlotCount>& slotOf) const {
        return static_cast<std::uint64_t>(offset) * arrangements_ + rankOf([&](std::size_t i) { return slotOf[pieces_[i]]; });
    }
    std::uint64_t goalIndex() const;
    struct Unranked {
        int offset = 0;
        std::array<std::uint8_t, kSlotCount> slots{};  // of the pattern pieces, in order
    };
    Unranked unrank(std::uint64_t index) const;
    std::uint64_t neighbour(const Unranked& position, int move) const;
    int neighbours(std::uint64_t index, std::uint64_t* out) const;

private:
    // The rank of the pattern pieces' slots (slotAt(i) for the i-th piece) among the
    // arrangements of one offset pair.
    template <class SlotAt>
    std::uint64_t rankOf(SlotAt slotAt) const {
        std::uint32_t free = 0xFFF;
        std::uint64_t rank = 0;
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const std::uint32_t bit = 1u << slotAt(i);
            rank = rank * (kSlotCount - i) + static_cast<std::uint64_t>(std::popcount(free & (bit - 1)));
            free &= ~bit;
        }
        return rank;
    }

    std::vector<std::uint8_t> pieces_;
    std::uint64_t arrangements_ = 1;
};

// The grouped puzzle: offset pair x the arrangements of four groups of three alike
// pieces. 9 x 12!/(3!^4) = 3 326 400 positions, all reachable (swapping two alike pieces
// changes the parity and nothing else).
class ColourSpace {
public:
    static constexpr std::uint64_t kArrangements = colour_rank::kArrangements;  // 220 * 84 * 20

    std::uint64_t size() const { return kOffsetCount * kArrangements; }
    std::uint64_t arrangements() const { return kArrangements; }
    std::uint64_t indexOf(const CrossState& state) const;
    CrossState stateAt(std::uint64_t index) const;
    struct Unranked {
        int offset = 0;
        std::array<std::uint32_t, 3> groups{};  // the slots of groups 0, 1, 2 as masks
    };
    Unranked unrank(std::uint64_t index) const;
    std::uint64_t neighbour(const Unranked& position, int move) const;
    int neighbours(std::uint64_t index, std::uint64_t* out) const;
};

}  // namespace kova::solve
