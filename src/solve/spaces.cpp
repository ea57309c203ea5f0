/*
 * Converts between position indices and arrangements, and computes the index a move leads to, for
 * the numbered, pattern and grouped puzzles. The shared path is unrank, which splits an index into
 * offset pair and arrangement, then neighbour, which maps the arrangement through the geometry
 * tables and ranks it again. listNeighbours runs that path over the four moves for all three
 * spaces. The grouped space moves whole sets of slots at once through a table of masks, built on
 * first use.
 */
#include "solve/spaces.h"

#include <algorithm>
#include <utility>

namespace kova::solve {

namespace {

using colour_rank::selectBit;

// Where a move sends a mask of slots, looked up by its two halves of six slots.
struct MaskMoves {
    // Indexed by offset pair, move, half and the six bits of that half. Two tables of 64 entries
    // replace one of 4096 for each move.
    std::array<std::array<std::array<std::array<std::uint16_t, 64>, 2>, kMoveCount>, kOffsetCount> half{};

    std::uint32_t moved(int offset, int move, std::uint32_t mask) const {
        const auto& halves = half[offset][move];
        // The halves can be moved apart and joined with OR because a move sends different slots to
        // different slots. Mask 0xC1 (slots 0, 6 and 7) looks up entry 1 of the low half and entry
        // 3 of the high one. Bits above the twelfth would index past the table.
        return halves[0][mask & 63] | halves[1][mask >> 6];
    }
};

const MaskMoves& maskMoves() {
    static const MaskMoves moves = [] {
        MaskMoves built;
        const Geometry& g = geometry();
        for (int o = 0; o < kOffsetCount; ++o)
            for (int m = 0; m < kMoveCount; ++m) {
                // Entries of refused moves stay zero, which would lose every piece, so callers
                // must check the target before using moved().
                if (g.target[o][m] < 0) continue;
                for (int h = 0; h < 2; ++h)
                    for (std::uint32_t bits = 0; bits < 64; ++bits) {
                        std::uint32_t to = 0;
                        for (int b = 0; b < 6; ++b)
                            if (bits & (1u << b)) to |= 1u << g.slotAfter[o][m][h * 6 + b];
                        built.half[o][m][h][bits] = static_cast<std::uint16_t>(to);
                    }
            }
        return built;
    }();
    return moves;
}

}  // namespace

std::uint64_t NumberedSpace::indexOf(const CrossState& state) const { return indexOfState(Puzzle::Numbers, state); }

CrossState NumberedSpace::stateAt(std::uint64_t index) const { return stateAtIndex(Puzzle::Numbers, index); }

NumberedSpace::NumberedSpace() {
    const Geometry& g = geometry();
    odd_ = g.oddOffset;
    for (int o = 0; o < kOffsetCount; ++o)
        for (int m = 0; m < kMoveCount; ++m) {
            moves_[o][m].target = g.target[o][m];
            if (g.target[o][m] < 0) continue;
            // Stores the inverse of slotAfter: if slot 4's piece goes to slot 2, from[2] = 4.
            // Ranking reads the new arrangement slot by slot, so it needs to know where each piece
            // came from.
            for (int s = 0; s < kSlotCount; ++s) moves_[o][m].from[g.slotAfter[o][m][s]] = static_cast<std::uint8_t>(s);
        }
}

PatternSpace::PatternSpace(std::vector<std::uint8_t> pieces) : pieces_(std::move(pieces)) {
    // The first piece has 12 slots to choose from, the next 11, and so on: seven pieces give 12 *
    // 11 * 10 * 9 * 8 * 7 * 6 = 3 991 680 arrangements. The pieces must be distinct, and their
    // order is part of the numbering.
    for (std::size_t i = 0; i < pieces_.size(); ++i) arrangements_ *= kSlotCount - i;
}

std::uint64_t PatternSpace::goalIndex() const {
    std::array<std::uint8_t, kSlotCount> slotOf{};
    const CrossState goal = orderedState(Puzzle::Numbers);
    for (int s = 0; s < kSlotCount; ++s) slotOf[goal.pieceAt[s]] = static_cast<std::uint8_t>(s);
    return indexOfSlots(kCentredOffset, slotOf);
}

PatternSpace::Unranked PatternSpace::unrank(std::uint64_t index) const {
    Unranked position;
    position.offset = static_cast<int>(index / arrangements_);
    // At most 12!, so the digits come from 32-bit divisions, which are much the faster.
    auto rank = static_cast<std::uint32_t>(index % arrangements_);
    const std::size_t k = pieces_.size();
    std::array<int, kSlotCount> digits{};
    // Undoes rankOf, whose last piece is the lowest digit, so digits come off from the last piece
    // back. With two pieces, rank 25 gives 25 % 11 = 3 for the second and 25 / 11 = 2 for the
    // first.
    for (std::size_t i = k; i-- > 0;) {
        const auto radix = static_cast<std::uint32_t>(kSlotCount - i);
        digits[i] = static_cast<int>(rank % radix);
        rank /= radix;
    }
    std::uint32_t free = 0xFFF;
    // This pass must run forwards, because a digit counts only the slots still free below the
    // piece. Digits 2 and 3 give slot 2, then slot 4: with slot 2 taken, the free slots below 4
    // are 0, 1 and 3.
    for (std::size_t i = 0; i < k; ++i) {
        const int slot = selectBit(free, digits[i]);
        position.slots[i] = static_cast<std::uint8_t>(slot);
        free &= ~(1u << slot);
    }
    return position;
}

std::uint64_t PatternSpace::neighbour(const Unranked& position, int move) const {
    const Geometry& g = geometry();
    const int to = g.target[position.offset][move];
    if (to < 0) return kNoNeighbour;
    const auto& slotAfter = g.slotAfter[position.offset][move];
    // Only the pattern pieces' slots are mapped and ranked; where the other pieces go does not
    // affect the index.
    return static_cast<std::uint64_t>(to) * arrangements_ + rankOf([&](std::size_t i) { return slotAfter[position.slots[i]]; });
}

std::uint64_t ColourSpace::indexOf(const CrossState& state) const { return indexOfState(Puzzle::ColourGroups, state); }

CrossState ColourSpace::stateAt(std::uint64_t index) const { return stateAtIndex(Puzzle::ColourGroups, index); }

ColourSpace::Unranked ColourSpace::unrank(std::uint64_t index) const {
    Unranked position;
    position.offset = static_cast<int>(index / kArrangements);
    // Three masks are enough, since the fourth group fills the slots they leave.
    position.groups = colour_rank::unrankGroups(static_cast<std::uint32_t>(index % kArrangements));
    return position;
}

std::uint64_t ColourSpace::neighbour(const Unranked& position, int move) const {
    const int offset = position.offset;
    const int to = geometry().target[offset][move];
    if (to < 0) return kNoNeighbour;
    const MaskMoves& moves = maskMoves();
    const std::uint32_t moved0 = moves.moved(offset, move, position.groups[0]);
    const std::uint32_t moved1 = moves.moved(offset, move, position.groups[1]);
    const std::uint32_t moved2 = moves.moved(offset, move, position.groups[2]);
    return static_cast<std::uint64_t>(to) * kArrangements + colour_rank::rankGroups(moved0, moved1, moved2);
}

namespace {

// All the neighbours of `index` into `out` (up to four), from unrank() and neighbour().
template <class Space>
int listNeighbours(const Space& space, std::uint64_t index, std::uint64_t* out) {
    const auto position = space.unrank(index);
    int count = 0;
    for (int m = 0; m < kMoveCount; ++m) {
        const std::uint64_t next = space.neighbour(position, m);
        // Refused moves are skipped and the rest packed together, so an entry's place in out does
        // not tell which move led there. out needs room for four.
        if (next != kNoNeighbour) out[count++] = next;
    }
    return count;
}

}  // namespace

int NumberedSpace::neighbours(std::uint64_t index, std::uint64_t* out) const { return listNeighbours(*this, index, out); }
int PatternSpace::neighbours(std::uint64_t index, std::uint64_t* out) const { return listNeighbours(*this, index, out); }
int ColourSpace::neighbours(std::uint64_t index, std::uint64_t* out) const { return listNeighbours(*this, index, out); }

}  // namespace kova::solve
