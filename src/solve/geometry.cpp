/*
 * Plays each allowed move once per offset pair on a marked board and records where every slot ends
 * up. The first geometry() call builds these tables, and movedState then makes a move from them
 * without touching a board. Move numbers are positions in kMoveNames.
 */
#include "solve/geometry.h"

#include "puzzle/parity.h"

namespace kova::solve {

namespace {

constexpr std::array<std::string_view, kMoveCount> kMoveNames = {kMoveLeft, kMoveRight, kMoveUp, kMoveDown};

Geometry buildGeometry() {
    Geometry g;
    // Filled for all pairs first, since a move from pair o reads the cells of the pair it leads
    // to, which may come later.
    for (int o = 0; o < kOffsetCount; ++o) g.cells[o] = slotCells(o);
    for (int o = 0; o < kOffsetCount; ++o) {
        for (int m = 0; m < kMoveCount; ++m) {
            BarOffsets offsets = offsetsOf(o);
            if (!isMoveAllowed(kMoveNames[m], offsets)) {
                g.target[o][m] = -1;
                continue;
            }
            // Mark each slot's cell with its number (from 1) and let the puzzle move the marks.
            Board board{};
            std::int16_t mark = 0;
            for (int s = 0; s < kSlotCount; ++s) board[g.cells[o][s].row][g.cells[o][s].col] = ++mark;
            applyMove(board, offsets, kMoveNames[m]);
            const int after = offsetIndex(offsets);
            g.target[o][m] = static_cast<std::int8_t>(after);
            for (int s = 0; s < kSlotCount; ++s) {
                const Cell cell = g.cells[after][s];
                // Mark 5 found in the cell of slot 7 gives slotAfter[o][m][4] = 7.
                g.slotAfter[o][m][board[cell.row][cell.col] - 1] = static_cast<std::uint8_t>(s);
            }
        }
    }
    // The parity rule is the puzzle's own.
    for (int o = 0; o < kOffsetCount; ++o) g.oddOffset[o] = isOddOffset(o);
    return g;
}

}  // namespace

const Geometry& geometry() {
    static const Geometry g = buildGeometry();
    return g;
}

// The cast turns kNoMove into a huge index, so at() throws std::out_of_range.
std::string_view moveName(int move) { return kMoveNames.at(static_cast<std::size_t>(move)); }

int moveIndex(std::string_view text) {
    for (int m = 0; m < kMoveCount; ++m)
        if (kMoveNames[m] == text) return m;
    return kNoMove;
}

// Callers must rule out a target of -1 first, as fartherNeighbour does: slotAfter stays all zero
// for a refused move.
CrossState movedState(const CrossState& state, int move) {
    const Geometry& g = geometry();
    CrossState next;
    next.offset = g.target[state.offset][move];
    const auto& to = g.slotAfter[state.offset][move];
    for (int s = 0; s < kSlotCount; ++s) next.pieceAt[to[s]] = state.pieceAt[s];
    return next;
}

bool isOddArrangement(const CrossState& state) {
    // The slots are the arms' cells in reading order, as the puzzle's rule reads them.
    return kova::isOddArrangement(boardOf(state), offsetsOf(state.offset));
}

}  // namespace kova::solve
