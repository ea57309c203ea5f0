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

std::uint64_t rankEven(const std::array<std::uint8_t, kSlotCount>& labels) {
    return numbered_rank::rankFirstTen([&](int i) { return labels[i]; });
}

constexpr std::uint64_t computeChoose(int n, int k) {
    if (k < 0 || n < k) return 0;
    std::uint64_t result = 1;
    for (int i = 1; i <= k; ++i) result = result * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
    return result;
}

// The binomial coefficients the grouped ranks use, looked up: the table builds and
// searches call this millions of times, and the divisions are slow.
constexpr int kChooseRows = kSlotCount + 2;
constexpr int kChooseColumns = 4;
constexpr auto kChoose = [] {
    std::array<std::array<std::uint64_t, kChooseColumns>, kChooseRows> table{};
    for (int n = 0; n < kChooseRows; ++n)
        for (int k = 0; k < kChooseColumns; ++k) table[n][k] = computeChoose(n, k);
    return table;
}();

constexpr std::uint64_t choose(int n, int k) {
    if (n >= 0 && n < kChooseRows && k >= 0 && k < kChooseColumns) return kChoose[n][k];
    return computeChoose(n, k);
}

// The grouped positions' neighbours, found on slot masks (one per group) instead of
// through whole states: the same ranks as ColourSpace::indexOf, a few times faster, which
// is most of the time of building the grouped table.

// The colex rank of three chosen slots among the free ones (both as slot masks).
std::uint32_t rankAmong(std::uint32_t chosen, std::uint32_t free) {
    std::uint32_t rank = 0;
    for (int k = 1; chosen; chosen &= chosen - 1, ++k)
        rank += static_cast<std::uint32_t>(kChoose[std::popcount(free & ((chosen & (0u - chosen)) - 1))][k]);
    return rank;
}

// The three places (a mask over places 0..11) of each colex rank of three.
constexpr auto kPlacesOfRank = [] {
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
std::uint32_t slotsAtPlaces(std::uint32_t places, std::uint32_t free) {
    std::uint32_t slots = 0;
    for (; places; places &= places - 1) slots |= 1u << selectBit(free, std::countr_zero(places));
    return slots;
}

// Where a move sends a mask of slots, looked up by its two halves of six slots.
struct MaskMoves {
    std::array<std::array<std::array<std::array<std::uint16_t, 64>, 2>, kMoveCount>, kOffsetCount> half{};

    std::uint32_t moved(int offset, int move, std::uint32_t mask) const {
        const auto& halves = half[offset][move];
        return halves[0][mask & 63] | halves[1][mask >> 6];
    }
};

const MaskMoves& maskMoves() {
    static const MaskMoves moves = [] {
        MaskMoves built;
        const Geometry& g = geometry();
        for (int o = 0; o < kOffsetCount; ++o)
            for (int m = 0; m < kMoveCount; ++m) {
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

std::uint64_t NumberedSpace::indexOf(const CrossState& state) const {
    std::array<std::uint8_t, kSlotCount> labels = state.pieceAt;
    // At an odd offset pair, swapping the last two labels maps the reachable (odd)
    // arrangements one to one onto the even ones.
    if (geometry().oddOffset[state.offset]) std::swap(labels[10], labels[11]);
    return static_cast<std::uint64_t>(state.offset) * kArrangements + rankEven(labels);
}

CrossState NumberedSpace::stateAt(std::uint64_t index) const {
    const Unranked position = unrank(index);
    return CrossState{position.offset, position.labels};
}

NumberedSpace::NumberedSpace() {
    const Geometry& g = geometry();
    odd_ = g.oddOffset;
    for (int o = 0; o < kOffsetCount; ++o)
        for (int m = 0; m < kMoveCount; ++m) {
            moves_[o][m].target = g.target[o][m];
            if (g.target[o][m] < 0) continue;
            for (int s = 0; s < kSlotCount; ++s) moves_[o][m].from[g.slotAfter[o][m][s]] = static_cast<std::uint8_t>(s);
        }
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

PatternSpace::Unranked PatternSpace::unrank(std::uint64_t index) const {
    Unranked position;
    position.offset = static_cast<int>(index / arrangements_);
    // At most 12!, so the digits come from 32-bit divisions, which are much the faster.
    auto rank = static_cast<std::uint32_t>(index % arrangements_);
    const std::size_t k = pieces_.size();
    std::array<int, kSlotCount> digits{};
    for (std::size_t i = k; i-- > 0;) {
        const auto radix = static_cast<std::uint32_t>(kSlotCount - i);
        digits[i] = static_cast<int>(rank % radix);
        rank /= radix;
    }
    std::uint32_t free = 0xFFF;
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
    return static_cast<std::uint64_t>(to) * arrangements_ + rankOf([&](std::size_t i) { return slotAfter[position.slots[i]]; });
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

ColourSpace::Unranked ColourSpace::unrank(std::uint64_t index) const {
    Unranked position;
    position.offset = static_cast<int>(index / kArrangements);
    auto rank = static_cast<std::uint32_t>(index % kArrangements);
    const std::uint32_t rank2 = rank % 20;
    rank /= 20;
    const std::uint32_t rank1 = rank % 84;
    const std::uint32_t rank0 = rank / 84;
    const std::uint32_t group0 = kPlacesOfRank[rank0];
    const std::uint32_t group1 = slotsAtPlaces(kPlacesOfRank[rank1], 0xFFF & ~group0);
    const std::uint32_t group2 = slotsAtPlaces(kPlacesOfRank[rank2], 0xFFF & ~group0 & ~group1);
    position.groups = {group0, group1, group2};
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
    const std::uint32_t free1 = 0xFFF & ~moved0;
    const std::uint32_t next = (rankAmong(moved0, 0xFFF) * 84 + rankAmong(moved1, free1)) * 20 + rankAmong(moved2, free1 & ~moved1);
    return static_cast<std::uint64_t>(to) * kArrangements + next;
}

namespace {

// All the neighbours of `index` into `out` (up to four), from unrank() and neighbour().
template <class Space>
int listNeighbours(const Space& space, std::uint64_t index, std::uint64_t* out) {
    const auto position = space.unrank(index);
    int count = 0;
    for (int m = 0; m < kMoveCount; ++m) {
        const std::uint64_t next = space.neighbour(position, m);
        if (next != kNoNeighbour) out[count++] = next;
    }
    return count;
}

}  // namespace

int NumberedSpace::neighbours(std::uint64_t index, std::uint64_t* out) const { return listNeighbours(*this, index, out); }
int PatternSpace::neighbours(std::uint64_t index, std::uint64_t* out) const { return listNeighbours(*this, index, out); }
int ColourSpace::neighbours(std::uint64_t index, std::uint64_t* out) const { return listNeighbours(*this, index, out); }

}  // namespace kova::solve
