#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "puzzle/board.h"
#include "puzzle/layouts.h"

namespace kova {

// A position numbered by the puzzle itself: the cross as twelve slots, the cells that the
// two arms cover at the current offsets in reading order (row by row, left to right), and
// a dense index of every position the moves reach. The solver's searches and tables use
// these same numbers; deal codes encode them.

inline constexpr int kSlotCount = 12;
inline constexpr int kOffsetCount = 9;  // xOffset * 3 + yOffset
inline constexpr int kCentredOffset = 4;

inline int offsetIndex(const BarOffsets& offsets) { return offsets.xOffset * 3 + offsets.yOffset; }
inline BarOffsets offsetsOf(int offset) {
    return BarOffsets{static_cast<std::int16_t>(offset / 3), static_cast<std::int16_t>(offset % 3)};
}

struct BoardCell {
    int row = 0;
    int col = 0;
};

// The cells of the twelve slots at offset pair `offset` (0..8).
const std::array<BoardCell, kSlotCount>& slotCells(int offset);

// True where the arrangements the moves reach at offset pair `offset` are odd
// permutations of the slot order (see puzzle/parity.h).
bool isOddOffset(int offset);

// A position: the offset pair and, per slot, the 0-based label of its piece (0..11 for
// the numbered pieces, 0..3 for the colour groups).
struct CrossState {
    int offset = kCentredOffset;
    std::array<std::uint8_t, kSlotCount> pieceAt{};

    bool operator==(const CrossState&) const = default;
};

// Board and offsets for a state (cell values are labels + 1), and back; stateFromBoard
// expects a board whose pieces lie exactly on the arms of `offsets`.
Board boardOf(const CrossState& state);
CrossState stateFromBoard(const Board& board, const BarOffsets& offsets);

// The ordered cross of a puzzle, both arms centred.
CrossState orderedState(Puzzle puzzle);

// The numbered arrangements: the even permutations of twelve labels (at an odd offset
// pair the last two labels are swapped first, which maps its reachable arrangements one
// to one onto the even ones), ranked by a Lehmer code. Inline, for the census's inner loops.
namespace numbered_rank {

inline constexpr std::uint64_t kArrangements = 239500800;  // 12! / 2

// The labels 0..11 as twelve 4-bit fields, in ascending order, and a one in every field.
inline constexpr std::uint64_t kLabelFields = 0xBA9876543210;
inline constexpr std::uint64_t kFieldOnes = 0x111111111111;

// Mixed-radix Lehmer code of the first ten labels (labelAt(0..9)); the last two follow
// from the parity. Each digit is the number of smaller labels not used yet: `smaller`
// keeps that count for every label in a 4-bit field, so no bit counting is needed.
template <class LabelAt>
inline std::uint32_t rankFirstTen(LabelAt labelAt) {
    std::uint64_t smaller = kLabelFields;
    std::uint32_t rank = 0;
#pragma GCC unroll 10
    for (int i = 0; i < 10; ++i) {
        const unsigned shift = 4u * labelAt(i);
        rank = rank * static_cast<std::uint32_t>(kSlotCount - i) + static_cast<std::uint32_t>((smaller >> shift) & 15);
        smaller -= kFieldOnes & ~((16ull << shift) - 1);  // one fewer below every larger label
    }
    return rank;
}

inline std::array<std::uint8_t, kSlotCount> unrankEven(std::uint32_t rank) {
    // The digits in two halves (radices 12..8 and 7..3), which divide independently.
    std::array<std::uint32_t, 10> digits{};
    std::uint32_t head = rank / 2520, tail = rank % 2520;
#pragma GCC unroll 5
    for (int i = 4; i >= 0; --i) {
        const auto radix = static_cast<std::uint32_t>(kSlotCount - i);
        digits[i] = head % radix;
        head /= radix;
        digits[i + 5] = tail % (radix - 5);
        tail /= radix - 5;
    }
    // The unused labels in ascending order, one per 4-bit field; taking the k-th closes the gap.
    std::uint64_t unused = kLabelFields;
    std::array<std::uint8_t, kSlotCount> labels{};
    std::uint32_t parity = 0;
#pragma GCC unroll 10
    for (int i = 0; i < 10; ++i) {
        const unsigned shift = 4u * digits[i];
        labels[i] = static_cast<std::uint8_t>((unused >> shift) & 15);
        const std::uint64_t below = (1ull << shift) - 1;
        unused = (unused & below) | ((unused >> 4) & ~below);
        parity += digits[i];
    }
    const auto low = static_cast<std::uint8_t>(unused & 15);
    const auto high = static_cast<std::uint8_t>((unused >> 4) & 15);
    labels[10] = parity % 2 ? high : low;
    labels[11] = parity % 2 ? low : high;
    return labels;
}

}  // namespace numbered_rank

// The grouped arrangements: groups 0, 1 and 2 in turn choose three of the slots that the
// earlier groups left (the colex rank of the chosen places among the free ones), group 3
// takes the rest. Worked on slot masks, one per group; inline, for the table builds.
namespace colour_rank {

inline constexpr std::uint64_t kArrangements = 369600;  // 220 * 84 * 20
inline constexpr std::uint32_t kAllSlots = 0xFFF;

constexpr std::uint64_t computeChoose(int n, int k) {
    if (k < 0 || n < k) return 0;
    std::uint64_t result = 1;
    for (int i = 1; i <= k; ++i) result = result * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
    return result;
}

// The binomial coefficients the ranks use, looked up: the table builds and searches call
// this millions of times, and the divisions are slow.
inline constexpr int kChooseRows = kSlotCount + 2;
inline constexpr int kChooseColumns = 4;
inline constexpr auto kChoose = [] {
    std::array<std::array<std::uint64_t, kChooseColumns>, kChooseRows> table{};
    for (int n = 0; n < kChooseRows; ++n)
        for (int k = 0; k < kChooseColumns; ++k) table[n][k] = computeChoose(n, k);
    return table;
}();

// The slot of the k-th (0-based) set bit of `mask`.
inline int selectBit(std::uint32_t mask, int k) {
    for (; k > 0; --k) mask &= mask - 1;
    const int slot = std::countr_zero(mask);
    return slot < kSlotCount ? slot : kSlotCount - 1;
}

// The colex rank of three chosen slots among the free ones (both as slot masks).
inline std::uint32_t rankAmong(std::uint32_t chosen, std::uint32_t free) {
    std::uint32_t rank = 0;
    for (int k = 1; chosen; chosen &= chosen - 1, ++k)
        rank += static_cast<std::uint32_t>(kChoose[std::popcount(free & ((chosen & (0u - chosen)) - 1))][k]);
    return rank;
}

// The three places (a mask over places 0..11) of each colex rank of three.
inline constexpr auto kPlacesOfRank = [] {
    std::array<std::uint16_t, 220> places{};
    for (std::uint32_t mask = 0; mask < 0x1000; ++mask) {
        if (std::popcount(mask) != 3) continue;
        std::uint32_t rank = 0;
        int k = 1;
        for (std::uint32_t rest = mask; rest; rest &= rest - 1, ++k)
            rank += static_cast<std::uint32_t>(kChoose[std::countr_zero(rest)][k]);
        places[rank] = static_cast<std::uint16_t>(mask);
    }
    return places;
}();

// The free slots (as a mask) at the given places among them.
inline std::uint32_t slotsAtPlaces(std::uint32_t places, std::uint32_t free) {
    std::uint32_t slots = 0;
    for (; places; places &= places - 1) slots |= 1u << selectBit(free, std::countr_zero(places));
    return slots;
}

// The rank of the arrangement whose groups 0, 1 and 2 stand on these slot masks.
inline std::uint32_t rankGroups(std::uint32_t group0, std::uint32_t group1, std::uint32_t group2) {
    const std::uint32_t free1 = kAllSlots & ~group0;
    return (rankAmong(group0, kAllSlots) * 84 + rankAmong(group1, free1)) * 20 + rankAmong(group2, free1 & ~group1);
}

// The slot masks of groups 0, 1 and 2 of an arrangement's rank.
inline std::array<std::uint32_t, 3> unrankGroups(std::uint32_t rank) {
    const std::uint32_t rank2 = rank % 20;
    rank /= 20;
    const std::uint32_t rank1 = rank % 84;
    const std::uint32_t rank0 = rank / 84;
    const std::uint32_t group0 = kPlacesOfRank[rank0];
    const std::uint32_t group1 = slotsAtPlaces(kPlacesOfRank[rank1], kAllSlots & ~group0);
    const std::uint32_t group2 = slotsAtPlaces(kPlacesOfRank[rank2], kAllSlots & ~group0 & ~group1);
    return {group0, group1, group2};
}

}  // namespace colour_rank

// The number of arrangements of a puzzle at one offset pair, and of its positions.
constexpr std::uint64_t arrangementCount(Puzzle puzzle) {
    return puzzle == Puzzle::ColourGroups ? colour_rank::kArrangements : numbered_rank::kArrangements;
}
constexpr std::uint64_t positionCount(Puzzle puzzle) { return kOffsetCount * arrangementCount(puzzle); }

// The index of a reachable state of `puzzle` (0..positionCount - 1, index /
// arrangementCount being the offset pair), and the state of an index.
std::uint64_t indexOfState(Puzzle puzzle, const CrossState& state);
CrossState stateAtIndex(Puzzle puzzle, std::uint64_t index);

}  // namespace kova
