#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "solve/geometry.h"

namespace kova::solve {

// Dense numberings of the positions of three puzzles built on the same moves, for the
// breadth-first searches: every index in 0..size()-1 is one position, and neighbours()
// lists the positions one legal move away.

// The numbered puzzle: offset pair x the even permutations of twelve labels (the odd ones
// cannot be reached; see Geometry::oddOffset). 9 x 12!/2 = 2 155 507 200 positions.
class NumberedSpace {
public:
    static constexpr std::uint64_t kArrangements = 239500800;  // 12! / 2

    std::uint64_t size() const { return kOffsetCount * kArrangements; }
    // `state` must be reachable (the even parity of its offset pair).
    std::uint64_t indexOf(const CrossState& state) const;
    CrossState stateAt(std::uint64_t index) const;
    int neighbours(std::uint64_t index, std::uint64_t* out) const;
};

// An abstraction of the numbered puzzle that follows only some pieces (the pattern) and
// takes the others as alike: offset pair x the slots of the pattern pieces, in order.
class PatternSpace {
public:
    explicit PatternSpace(std::vector<std::uint8_t> pieces);

    const std::vector<std::uint8_t>& pieces() const { return pieces_; }
    std::uint64_t size() const { return kOffsetCount * arrangements_; }
    // The index of a full numbered position given as the slot of every piece.
    std::uint64_t indexOfSlots(int offset, const std::array<std::uint8_t, kSlotCount>& slotOf) const {
        std::uint32_t free = 0xFFF;
        std::uint64_t rank = 0;
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const std::uint32_t bit = 1u << slotOf[pieces_[i]];
            rank = rank * (kSlotCount - i) + static_cast<std::uint64_t>(std::popcount(free & (bit - 1)));
            free &= ~bit;
        }
        return static_cast<std::uint64_t>(offset) * arrangements_ + rank;
    }
    std::uint64_t goalIndex() const;
    int neighbours(std::uint64_t index, std::uint64_t* out) const;

private:
    std::vector<std::uint8_t> pieces_;
    std::uint64_t arrangements_ = 1;
};

// The grouped puzzle: offset pair x the arrangements of four groups of three alike
// pieces. 9 x 12!/(3!^4) = 3 326 400 positions, all reachable (swapping two alike pieces
// changes the parity and nothing else).
class ColourSpace {
public:
    static constexpr std::uint64_t kArrangements = 369600;  // 220 * 84 * 20

    std::uint64_t size() const { return kOffsetCount * kArrangements; }
    std::uint64_t indexOf(const CrossState& state) const;
    CrossState stateAt(std::uint64_t index) const;
    int neighbours(std::uint64_t index, std::uint64_t* out) const;
};

}  // namespace kova::solve
