#include "solve/spaces.h"

#include <algorithm>
#include <utility>

namespace kova::solve {

namespace {

// The slot of the k-th (0-based) set bit of `mask`.
int selectBit(std::uint32_t mask, int k) {
    for (; k > 0; --k) mask &= mask - 1;
    return std::min(std::countr_zero(mask), kSlotCount - 1);
}

// Mixed-radix Lehmer code of the first ten labels; the last two follow from the parity.
std::uint64_t rankEven(const std::array<std::uint8_t, kSlotCount>& labels) {
    std::uint32_t unused = 0xFFF;
    std::uint64_t rank = 0;
    for (int i = 0; i < 10; ++i) {
        const std::uint32_t bit = 1u << labels[i];
        rank = rank * static_cast<std::uint64_t>(kSlotCount - i) + static_cast<std::uint64_t>(std::popcount(unused & (bit - 1)));
        unused &= ~bit;
    }
    return rank;
}

std::array<std::uint8_t, kSlotCount> unrankEven(std::uint64_t rank) {
    std::array<int, 10> digits{};
    for (int i = 9; i >= 0; --i) {
        const auto radix = static_cast<std::uint64_t>(kSlotCount - i);
        digits[i] = static_cast<int>(rank % radix);
        rank /= radix;
    }
    std::array<std::uint8_t, kSlotCount> labels{};
    std::uint32_t unused = 0xFFF;
    int parity = 0;
    for (int i = 0; i < 10; ++i) {
        const int label = selectBit(unused, digits[i]);
        labels[i] = static_cast<std::uint8_t>(label);
        unused &= ~(1u << label);
        parity += digits[i];
    }
    const int low = std::countr_zero(unused);
    const int high = 31 - std::countl_zero(unused);
    labels[10] = static_cast<std::uint8_t>(parity % 2 ? high : low);
    labels[11] = static_cast<std::uint8_t>(parity % 2 ? low : high);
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
    state.pieceAt = unrankEven(index % kArrangements);
    if (geometry().oddOffset[state.offset]) std::swap(state.pieceAt[10], state.pieceAt[11]);
    return state;
}

int NumberedSpace::neighbours(std::uint64_t index, std::uint64_t* out) const {
    const CrossState state = stateAt(index);
    int count = 0;
    for (int m = 0; m < kMoveCount; ++m)
        if (geometry().target[state.offset][m] >= 0) out[count++] = indexOf(movedState(state, m));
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
