/*
 * Turns positions of the cross puzzle into dense indices and back, and finds the index one move
 * away, for four numberings: all twelve labels read in two different orders, a chosen set of
 * pieces, and groups of alike pieces. The numbered constructors and maskMoves() first flatten
 * geometry() into tables per offset pair and move, which are only read afterwards. A search step
 * goes from an index through unrank(), which splits it into offset pair and arrangement, to
 * neighbour(), which ranks the moved arrangement. listNeighbours() drives those two for all four
 * spaces.
 */
#include "solve/spaces.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace kova::solve {

namespace {

using colour_rank::selectBit;

// Where a move sends a mask of slots, looked up by its two halves of six slots.
struct MaskMoves {
    std::array<std::array<std::array<std::array<std::uint16_t, 64>, 2>, kMoveCount>, kOffsetCount> half{};

    // The mask must stay below 1 << 12, or the upper half would index past its 64 entries. For
    // slots 0 and 6 the mask is 65, so the result joins entry 1 of the lower half with entry 1 of
    // the upper half. A refused move has all-zero entries, so callers test the target first.
    std::uint32_t moved(int offset, int move, std::uint32_t mask) const {
        const auto& halves = half[offset][move];
        return halves[0][mask & 63] | halves[1][mask >> 6];
    }
};

const MaskMoves& maskMoves() {
    // Built once, on the first call; the language makes concurrent first calls wait for the
    // finished table.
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

std::uint64_t NumberedSpace::indexOf(const CrossState& state) const { return indexOfState(Puzzle::Numbers, state); }

CrossState NumberedSpace::stateAt(std::uint64_t index) const { return stateAtIndex(Puzzle::Numbers, index); }

NumberedSpace::NumberedSpace() {
    const Geometry& g = geometry();
    odd_ = g.oddOffset;
    for (int o = 0; o < kOffsetCount; ++o)
        for (int m = 0; m < kMoveCount; ++m) {
            moves_[o][m].target = g.target[o][m];
            if (g.target[o][m] < 0) continue;
            // Inverts the geometry's map: slotAfter says where the piece in slot s goes, while
            // from says where the piece now in a slot came from. If slot 3 goes to slot 5, from[5]
            // is 3. Ranking needs this direction because it reads the moved arrangement slot by
            // slot.
            for (int s = 0; s < kSlotCount; ++s) moves_[o][m].from[g.slotAfter[o][m][s]] = static_cast<std::uint8_t>(s);
        }
}

PatternSpace::PatternSpace(std::vector<std::uint8_t> pieces) : pieces_(std::move(pieces)) {
    // One factor for each piece, counting down from 12: seven pieces give 12 x 11 x 10 x 9 x 8 x 7
    // x 6 = 3 991 680. An empty pattern keeps 1, so each offset pair is then a single position.
    for (std::size_t i = 0; i < pieces_.size(); ++i) arrangements_ *= kSlotCount - i;
}

std::uint64_t PatternSpace::goalIndex() const {
    std::array<std::uint8_t, kSlotCount> slotOf{};
    const CrossState goal = orderedState(Puzzle::Numbers);
    // The state lists the piece in each slot, but the rank wants the slot of each piece, so the
    // list is inverted first.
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
    // rankOf() multiplies before adding each digit, so the last piece's digit is the lowest and
    // comes off first. With two pieces, rank 25 gives 25 % 11 = 3 and then 2, so the digits are 2
    // and 3.
    for (std::size_t i = k; i-- > 0;) {
        const auto radix = static_cast<std::uint32_t>(kSlotCount - i);
        digits[i] = static_cast<int>(rank % radix);
        rank /= radix;
    }
    std::uint32_t free = 0xFFF;
    for (std::size_t i = 0; i < k; ++i) {
        // A digit counts the free slots below the piece's own, so it has to be resolved in piece
        // order, with earlier slots already taken out. Digits 2 and 3 give slot 2 and then slot 4,
        // as 0, 1 and 3 are the free slots below 4.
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
    // The pattern pieces keep their order and only their slots change, so mapping each slot while
    // ranking is enough.
    return static_cast<std::uint64_t>(to) * arrangements_ + rankOf([&](std::size_t i) { return slotAfter[position.slots[i]]; });
}

std::uint64_t ColourSpace::indexOf(const CrossState& state) const { return indexOfState(Puzzle::ColourGroups, state); }

CrossState ColourSpace::stateAt(std::uint64_t index) const { return stateAtIndex(Puzzle::ColourGroups, index); }

ColourSpace::Unranked ColourSpace::unrank(std::uint64_t index) const {
    Unranked position;
    position.offset = static_cast<int>(index / kArrangements);
    position.groups = colour_rank::unrankGroups(static_cast<std::uint32_t>(index % kArrangements));
    return position;
}

std::uint64_t ColourSpace::neighbour(const Unranked& position, int move) const {
    const int offset = position.offset;
    const int to = geometry().target[offset][move];
    if (to < 0) return kNoNeighbour;
    const MaskMoves& moves = maskMoves();
    // Three masks describe the whole arrangement: the fourth group holds whatever slots these
    // leave over, so it needs no move of its own.
    const std::uint32_t moved0 = moves.moved(offset, move, position.groups[0]);
    const std::uint32_t moved1 = moves.moved(offset, move, position.groups[1]);
    const std::uint32_t moved2 = moves.moved(offset, move, position.groups[2]);
    return static_cast<std::uint64_t>(to) * kArrangements + colour_rank::rankGroups(moved0, moved1, moved2);
}

namespace {

bool sameCell(const Cell& a, const Cell& b) { return a.row == b.row && a.col == b.col; }

// The slots at `offset` whose pieces `move` leaves on their cells.
std::array<bool, kSlotCount> slotsLeftInPlace(int offset, int move) {
    // The move must be legal here, since its target is used as an array index. Cells are compared
    // rather than slot numbers, because a piece can keep its slot while the arm carries it to
    // another cell.
    const Geometry& g = geometry();
    std::array<bool, kSlotCount> kept{};
    for (int s = 0; s < kSlotCount; ++s)
        kept[s] = sameCell(g.cells[g.target[offset][move]][g.slotAfter[offset][move][s]], g.cells[offset][s]);
    return kept;
}

// A legal move of the vertical arm at `offset`.
int verticalMoveAt(int offset) { return geometry().target[offset][2] >= 0 ? 2 : 3; }

// Counts the pairs that stand in the wrong order; their parity is the permutation's. Swapping just
// the first two entries of the sorted order gives one such pair, hence odd.
bool isOddPermutation(const std::array<std::uint8_t, kSlotCount>& order) {
    int inversions = 0;
    for (int i = 0; i < kSlotCount; ++i)
        for (int j = i + 1; j < kSlotCount; ++j) inversions += order[i] > order[j];
    return inversions % 2 == 1;
}

// The lead's Lehmer code (radices 12, 11, 10, 9), which is its block's number, and back;
// as numbered_rank does it for ten labels.
std::uint64_t rankLead(const std::array<std::uint8_t, 4>& lead) {
    std::uint64_t smaller = numbered_rank::kLabelFields;
    std::uint64_t rank = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned shift = 4u * lead[i];
        // The field of a label holds how many unused labels are smaller than it, which is the
        // Lehmer digit. Once a label is used, the fields above it each lose one. For the lead 2,
        // 0, 1, 3 the digits are 2, 0, 0, 0 and the rank is 2 x 11 x 10 x 9 = 1980.
        rank = rank * static_cast<std::uint64_t>(kSlotCount - i) + ((smaller >> shift) & 15);
        smaller -= numbered_rank::kFieldOnes & ~((16ull << shift) - 1);
    }
    return rank;
}

std::array<std::uint8_t, 4> unrankLead(std::uint64_t rank) {
    std::array<unsigned, 4> digits{};
    for (int i = 3; i >= 0; --i) {
        const auto radix = static_cast<std::uint64_t>(kSlotCount - i);
        digits[i] = static_cast<unsigned>(rank % radix);
        rank /= radix;
    }
    std::uint64_t unused = numbered_rank::kLabelFields;
    std::array<std::uint8_t, 4> lead{};
    for (int i = 0; i < 4; ++i) {
        const unsigned shift = 4u * digits[i];
        lead[i] = static_cast<std::uint8_t>((unused >> shift) & 15);
        const std::uint64_t below = (1ull << shift) - 1;
        // Closes the gap left by the label just taken: fields below it stay and those above move
        // down one, so field d keeps holding the d-th smallest unused label. Rank 1980 has digits
        // 2, 0, 0, 0 and so gives back 2, 0, 1, 3.
        unused = (unused & below) | ((unused >> 4) & ~below);
    }
    return lead;
}

}  // namespace

NumberedCensusSpace::NumberedCensusSpace() {
    const Geometry& g = geometry();
    for (int o = 0; o < kOffsetCount; ++o) {
        // The slot numbers are the same at every xOffset of a yOffset (the horizontal arm
        // takes its slots along), so the middle offset's cells name them.
        const BarOffsets at = offsetsOf(o);
        const int middle = offsetIndex(BarOffsets{1, at.yOffset});
        const auto lead = slotsLeftInPlace(middle, verticalMoveAt(middle));
        const auto keptHere = slotsLeftInPlace(o, verticalMoveAt(o));
        std::vector<std::uint8_t> leading, rest;
        // The lead must come to exactly kLeadCount slots, as the copies below place the rest right
        // behind it.
        for (int s = 0; s < kSlotCount; ++s) (lead[s] ? leading : rest).push_back(static_cast<std::uint8_t>(s));
        // The lead column that this offset's vertical moves leave alone first, then by
        // column, top cell before bottom.
        const auto& cells = g.cells[middle];
        // False sorts before true, so negating keptHere brings the column that stays put to the
        // front, where it fills the highest digits of the rank.
        std::sort(leading.begin(), leading.end(), [&](std::uint8_t a, std::uint8_t b) {
            return std::tuple(!keptHere[a], cells[a].col, cells[a].row) < std::tuple(!keptHere[b], cells[b].col, cells[b].row);
        });
        std::copy(leading.begin(), leading.end(), order_[o].begin());
        std::copy(rest.begin(), rest.end(), order_[o].begin() + kLeadCount);
        // On two bools != is exclusive or: reading the slots in another order flips the parity
        // exactly when that order is itself an odd permutation.
        oddInOrder_[o] = g.oddOffset[o] != isOddPermutation(order_[o]);
    }
    for (int o = 0; o < kOffsetCount; ++o)
        for (int m = 0; m < kMoveCount; ++m) {
            const int t = g.target[o][m];
            Move& step = moves_[o][m];
            step.target = t;
            if (t < 0) continue;
            // Goes from target place to target slot, from there to the slot before the move, and
            // then to its place in the source's order. Both orders enter because they can differ
            // between the two offset pairs.
            std::array<std::uint8_t, kSlotCount> placeOf{}, placeFrom{};
            for (int place = 0; place < kSlotCount; ++place) placeOf[order_[o][place]] = static_cast<std::uint8_t>(place);
            for (int s = 0; s < kSlotCount; ++s) placeFrom[g.slotAfter[o][m][s]] = placeOf[s];
            for (int place = 0; place < kSlotCount; ++place) step.from[place] = placeFrom[order_[t][place]];
            // Whole blocks: the rest read in the same order, the lead from the lead.
            step.wholeBlocks = true;
            // The lead may be shuffled within itself but the rest may not move. The later Lehmer
            // digits depend on which labels the lead holds and not on their order, so the position
            // within the block then stays the same.
            for (int place = 0; place < kSlotCount; ++place)
                if (place < kLeadCount ? step.from[place] >= kLeadCount : step.from[place] != place) step.wholeBlocks = false;
        }
}

std::uint64_t NumberedCensusSpace::indexOf(const CrossState& state) const {
    const auto& order = order_[state.offset];
    // Ten labels are read, since parity settles the last two. A state of the wrong parity would
    // therefore get the index of its reachable twin.
    return static_cast<std::uint64_t>(state.offset) * kArrangements +
           numbered_rank::rankFirstTen([&](int place) { return state.pieceAt[order[place]]; });
}

CrossState NumberedCensusSpace::stateAt(std::uint64_t index) const {
    const Unranked position = unrank(index);
    CrossState state;
    state.offset = position.offset;
    for (int place = 0; place < kSlotCount; ++place) state.pieceAt[order_[state.offset][place]] = position.labels[place];
    return state;
}

std::uint64_t NumberedCensusSpace::movedBlock(int offset, int move, std::uint64_t block) const {
    const Move& step = moves_[offset][move];
    if (step.target < 0 || !step.wholeBlocks) return kNoBlock;
    // With whole blocks the first four entries are a permutation of 0 to 3, so sorted means
    // unchanged and the block number can be returned without unranking.
    if (std::is_sorted(step.from.begin(), step.from.begin() + kLeadCount)) return block;  // the lead in its order
    const auto lead = unrankLead(block);
    std::array<std::uint8_t, kLeadCount> moved{};
    // If from starts 2, 3, 0, 1, block 0 with lead 0, 1, 2, 3 becomes lead 2, 3, 0, 1, which has
    // digits 2, 2, 0, 0 and so is block 2160.
    for (int place = 0; place < kLeadCount; ++place) moved[place] = lead[step.from[place]];
    return rankLead(moved);
}

std::uint64_t NumberedCensusSpace::blockOfGroup(int offset, std::uint64_t group) const {
    const BarOffsets at = offsetsOf(offset);
    // Groups are numbered by their block at the middle horizontal offset, so the other two offsets
    // are each one horizontal move away from it.
    if (at.xOffset == 1) return group;
    const int middle = offsetIndex(BarOffsets{1, at.yOffset});
    return movedBlock(middle, at.xOffset < 1 ? 0 : 1, group);  // x- or x+
}

namespace {

// All the neighbours of `index` into `out` (up to four), from unrank() and neighbour().
template <class Space>
int listNeighbours(const Space& space, std::uint64_t index, std::uint64_t* out) {
    // Unranks once for all the moves. Refused moves are skipped, so an entry's place in `out` does
    // not tell which move led to it, and only the returned count of entries is written.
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
int NumberedCensusSpace::neighbours(std::uint64_t index, std::uint64_t* out) const { return listNeighbours(*this, index, out); }

}  // namespace kova::solve
