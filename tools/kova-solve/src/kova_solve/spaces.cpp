#include "kova_solve/spaces.h"

#include <algorithm>
#include <utility>

namespace kova::solve {

namespace {

// The slot of the k-th (0-based) set bit of `mask`.
int selectBit(std::uint32_t mask, int k) {
    for (; k > 0; --k) mask &= mask - 1;
    return std::min(std::countr_zero(mask), kSlotCount - 1);
}

// The labels 0..11 as twelve 4-bit fields, in ascending order, and a one in every field.
constexpr std::uint64_t kLabelFields = 0xBA9876543210;
constexpr std::uint64_t kFieldOnes = 0x111111111111;

// Mixed-radix Lehmer code of the first ten labels (labelAt(0..9)); the last two follow
// from the parity. Each digit is the number of smaller labels not used yet: `smaller`
// keeps that count for every label in a 4-bit field, so no bit counting is needed.
template <class LabelAt>
std::uint32_t rankFirstTen(LabelAt labelAt) {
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

std::uint64_t rankEven(const std::array<std::uint8_t, kSlotCount>& labels) {
    return rankFirstTen([&](int i) { return labels[i]; });
}

std::array<std::uint8_t, kSlotCount> unrankEven(std::uint32_t rank) {
    std::array<std::uint32_t, 10> digits{};
#pragma GCC unroll 10
    for (int i = 9; i >= 0; --i) {
        const auto radix = static_cast<std::uint32_t>(kSlotCount - i);
        digits[i] = rank % radix;
        rank /= radix;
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

constexpr std::uint64_t choose(int n, int k) {
    if (k < 0 || n < k) return 0;
    std::uint64_t result = 1;
    for (int i = 1; i <= k; ++i) result = result * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
    return result;
}

}  // namespace

std::uint64_t NumberedSpace::indexOf(const CrossState& state) const {
    std::array<std::uint8_t, kSlotCount> labels = state.pieceAt;
    // At an odd offset pair, swapping the last two labels maps the reachable (odd)
    // arrangements one to one onto the even ones.
    if (geometry().oddOffset[state.offset]) std::swap(labels[10], labels[11]);
    return static_cast<std::uint64_t>(state.offset) * kArrangements + rankEven(labels);
}

CrossState NumberedSpace::stateAt(std::uint64_t index) const {
    CrossState state;
    state.offset = static_cast<int>(index / kArrangements);
    state.pieceAt = unrankEven(static_cast<std::uint32_t>(index % kArrangements));
    if (geometry().oddOffset[state.offset]) std::swap(state.pieceAt[10], state.pieceAt[11]);
    return state;
}

NumberedSpace::NumberedSpace() {
    const Geometry& g = geometry();
    for (int o = 0; o < kOffsetCount; ++o)
        for (int m = 0; m < kMoveCount; ++m) {
            moves_[o][m].target = g.target[o][m];
            if (g.target[o][m] < 0) continue;
            for (int s = 0; s < kSlotCount; ++s) moves_[o][m].from[g.slotAfter[o][m][s]] = static_cast<std::uint8_t>(s);
        }
}

// The census calls this for every position, so it ranks the moved arrangements straight
// from the slot maps, without building the states.
int NumberedSpace::neighbours(std::uint64_t index, std::uint64_t* out) const {
    const auto offset = static_cast<int>(index / kArrangements);
    std::array<std::uint8_t, kSlotCount> labels = unrankEven(static_cast<std::uint32_t>(index % kArrangements));
    if (geometry().oddOffset[offset]) std::swap(labels[10], labels[11]);
    int count = 0;
    for (const Move& move : moves_[offset]) {
        if (move.target < 0) continue;
        // The last two labels never enter the rank, so the parity swap does not matter here.
        const std::uint32_t rank = rankFirstTen([&](int i) { return labels[move.from[i]]; });
        out[count++] = static_cast<std::uint64_t>(move.target) * kArrangements + rank;
    }
    return count;
}

PatternSpace::PatternSpace(std::vector<std::uint8_t> pieces) : pieces_(std::move(pieces)) {
    for (std::size_t i = 0; i < pieces_.size(); ++i) arrangements_ *= kSlotCount - i;
}

std::uint64_t PatternSpace::goalIndex() const {
    std::array<std::uint8_t, kSlotCount> slotOf{};
    const CrossState goal = orderedState(false);
    for (int s = 0; s < kSlotCount; ++s) slotOf[goal.pieceAt[s]] = static_cast<std::uint8_t>(s);
    return indexOfSlots(kCentredOffset, slotOf);
}

int PatternSpace::neighbours(std::uint64_t index, std::uint64_t* out) const {
    const int offset = static_cast<int>(index / arrangements_);
    std::uint64_t rank = index % arrangements_;
    const std::size_t k = pieces_.size();
    std::array<int, kSlotCount> digits{};
    for (std::size_t i = k; i-- > 0;) {
        const auto radix = static_cast<std::uint64_t>(kSlotCount - i);
        digits[i] = static_cast<int>(rank % radix);
        rank /= radix;
    }
    std::array<std::uint8_t, kSlotCount> slots{};
    std::uint32_t free = 0xFFF;
    for (std::size_t i = 0; i < k; ++i) {
        const int slot = selectBit(free, digits[i]);
        slots[i] = static_cast<std::uint8_t>(slot);
        free &= ~(1u << slot);
    }
    const Geometry& g = geometry();
    int count = 0;
    for (int m = 0; m < kMoveCount; ++m) {
        const int to = g.target[offset][m];
        if (to < 0) continue;
        std::uint32_t unused = 0xFFF;
        std::uint64_t next = 0;
        for (std::size_t i = 0; i < k; ++i) {
            const std::uint32_t bit = 1u << g.slotAfter[offset][m][slots[i]];
            next = next * (kSlotCount - i) + static_cast<std::uint64_t>(std::popcount(unused & (bit - 1)));
            unused &= ~bit;
        }
        out[count++] = static_cast<std::uint64_t>(to) * arrangements_ + next;
    }
    return count;
}

// Groups 0, 1 and 2 in turn choose three of the slots that the earlier groups left
// (colex rank of the chosen places among the free ones); group 3 takes the rest.
std::uint64_t ColourSpace::indexOf(const CrossState& state) const {
    std::uint32_t free = 0xFFF;
    std::uint64_t rank = 0;
    for (int group = 0; group < 3; ++group) {
        const int n = std::popcount(free);
        std::uint64_t combination = 0;
        int chosen = 0;
        std::uint32_t taken = 0;
        for (int s = 0; s < kSlotCount; ++s) {
            if (!(free & (1u << s)) || state.pieceAt[s] != group) continue;
            combination += choose(std::popcount(free & ((1u << s) - 1)), ++chosen);
            taken |= 1u << s;
        }
        rank = rank * choose(n, 3) + combination;
        free &= ~taken;
    }
    return static_cast<std::uint64_t>(state.offset) * kArrangements + rank;
}

CrossState ColourSpace::stateAt(std::uint64_t index) const {
    CrossState state;
    state.offset = static_cast<int>(index / kArrangements);
    std::uint64_t rank = index % kArrangements;
    const std::array<std::uint64_t, 3> radix = {choose(12, 3), choose(9, 3), choose(6, 3)};
    std::array<std::uint64_t, 3> combination{};
    for (int group = 2; group >= 0; --group) {
        combination[group] = rank % radix[group];
        rank /= radix[group];
    }
    state.pieceAt.fill(3);
    std::uint32_t free = 0xFFF;
    for (int group = 0; group < 3; ++group) {
        std::uint64_t rest = combination[group];
        std::uint32_t taken = 0;
        for (int j = 3; j >= 1; --j) {
            int c = j - 1;
            while (choose(c + 1, j) <= rest) ++c;
            rest -= choose(c, j);
            const int slot = selectBit(free, c);
            state.pieceAt[slot] = static_cast<std::uint8_t>(group);
            taken |= 1u << slot;
        }
        free &= ~taken;
    }
    return state;
}

int ColourSpace::neighbours(std::uint64_t index, std::uint64_t* out) const {
    const CrossState state = stateAt(index);
    int count = 0;
    for (int m = 0; m < kMoveCount; ++m)
        if (geometry().target[state.offset][m] >= 0) out[count++] = indexOf(movedState(state, m));
    return count;
}

}  // namespace kova::solve
