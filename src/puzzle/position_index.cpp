/*
 * Converts between boards, slot states and dense indices. The offset pair selects which cells the
 * slots stand for, and an index is the offset pair times the arrangement count plus the
 * arrangement's rank, so division and remainder take it apart again. The slot cells and the parity
 * of each offset pair come from one shared table.
 */
#include "puzzle/position_index.h"

#include "puzzle/parity.h"

namespace kova {

namespace {

struct Slots {
    std::array<std::array<BoardCell, kSlotCount>, kOffsetCount> cells{};
    std::array<bool, kOffsetCount> odd{};
};

// Built on the first call and constant afterwards; the row-by-row scan is what puts the slots in
// reading order.
const Slots& slots() {
    static const Slots built = [] {
        Slots s;
        for (int o = 0; o < kOffsetCount; ++o) {
            const BarOffsets offsets = offsetsOf(o);
            int slot = 0;
            for (int row = 1; row <= 6; ++row)
                for (int col = 1; col <= 6; ++col)
                    if (isOnArms(row, col, offsets)) s.cells[o][slot++] = BoardCell{row, col};
            s.odd[o] = reachesOddArrangements(offsets);
        }
        return s;
    }();
    return built;
}

std::uint64_t indexOfNumbered(const CrossState& state) {
    std::array<std::uint8_t, kSlotCount> labels = state.pieceAt;
    if (isOddOffset(state.offset)) std::swap(labels[10], labels[11]);
    return static_cast<std::uint64_t>(state.offset) * numbered_rank::kArrangements +
           numbered_rank::rankFirstTen([&](int i) { return labels[i]; });
}

CrossState numberedAt(std::uint64_t index) {
    CrossState state;
    state.offset = static_cast<int>(index / numbered_rank::kArrangements);
    state.pieceAt = numbered_rank::unrankEven(static_cast<std::uint32_t>(index % numbered_rank::kArrangements));
    // unrankEven gives an even permutation; exchanging the last two labels makes it the odd one
    // this offset pair needs, without touching the ten labels that determine the rank.
    if (isOddOffset(state.offset)) std::swap(state.pieceAt[10], state.pieceAt[11]);
    return state;
}

std::uint64_t indexOfGrouped(const CrossState& state) {
    std::array<std::uint32_t, 3> groups{};
    // One bit per slot: group 0 on slots 0, 2 and 3 gives mask 13. Group 3 is left out because it
    // fills whatever the others leave.
    for (int s = 0; s < kSlotCount; ++s)
        if (state.pieceAt[s] < 3) groups[state.pieceAt[s]] |= 1u << s;
    return static_cast<std::uint64_t>(state.offset) * colour_rank::kArrangements +
           colour_rank::rankGroups(groups[0], groups[1], groups[2]);
}

CrossState groupedAt(std::uint64_t index) {
    CrossState state;
    // For example, index 1500000 gives offset pair 4 and rank 21600.
    state.offset = static_cast<int>(index / colour_rank::kArrangements);
    const auto groups = colour_rank::unrankGroups(static_cast<std::uint32_t>(index % colour_rank::kArrangements));
    // Slots that none of the three masks claims keep this label.
    state.pieceAt.fill(3);
    for (int group = 0; group < 3; ++group)
        for (int s = 0; s < kSlotCount; ++s)
            if (groups[group] & (1u << s)) state.pieceAt[s] = static_cast<std::uint8_t>(group);
    return state;
}

}  // namespace

// An offset outside 0..8 makes at() throw std::out_of_range.
const std::array<BoardCell, kSlotCount>& slotCells(int offset) { return slots().cells.at(static_cast<std::size_t>(offset)); }

bool isOddOffset(int offset) { return slots().odd.at(static_cast<std::size_t>(offset)); }

Board boardOf(const CrossState& state) {
    Board board{};
    const auto& cells = slotCells(state.offset);
    // Adding 1 keeps 0 free for the empty cell.
    for (int s = 0; s < kSlotCount; ++s) board[cells[s].row][cells[s].col] = static_cast<std::int16_t>(state.pieceAt[s] + 1);
    return board;
}

CrossState stateFromBoard(const Board& board, const BarOffsets& offsets) {
    CrossState state;
    state.offset = offsetIndex(offsets);
    const auto& cells = slotCells(state.offset);
    // An empty cell under an arm would wrap to label 255, hence the need for a piece in each slot.
    for (int s = 0; s < kSlotCount; ++s) state.pieceAt[s] = static_cast<std::uint8_t>(board[cells[s].row][cells[s].col] - 1);
    return state;
}

CrossState orderedState(Puzzle puzzle) { return stateFromBoard(boardFromGrid(layoutsOf(puzzle).goal), BarOffsets{}); }

std::uint64_t indexOfState(Puzzle puzzle, const CrossState& state) {
    return puzzle == Puzzle::ColourGroups ? indexOfGrouped(state) : indexOfNumbered(state);
}

CrossState stateAtIndex(Puzzle puzzle, std::uint64_t index) {
    return puzzle == Puzzle::ColourGroups ? groupedAt(index) : numberedAt(index);
}

}  // namespace kova
