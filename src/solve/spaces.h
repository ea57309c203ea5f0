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

// The census calls this four times for nearly every position, so it ranks the moved
// arrangement straight from the slot map, without building it.
inline std::uint64_t NumberedSpace::neighbour(const Unranked& position, int move) const {
    const Move& step = moves_[position.offset][move];
    if (step.target < 0) return kNoNeighbour;
    // The last two labels never enter the rank, so the parity swap does not matter here.
    const std::uint32_t rank = numbered_rank::rankFirstTen([&](int i) { return position.labels[step.from[i]]; });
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
