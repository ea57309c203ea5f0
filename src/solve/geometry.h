#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "puzzle/board.h"

namespace kova::solve {

// The solver sees the cross as twelve slots: the cells that the two arms cover at the
// current offsets, in reading order (row by row, left to right). A position is the offset
// pair plus the piece in each slot; every move just sends each slot to another slot, and
// those slot maps are taken once from the puzzle's own applyMove, so the move rules exist
// in one place only.

inline constexpr int kSlotCount = 12;
inline constexpr int kOffsetCount = 9;  // xOffset * 3 + yOffset
inline constexpr int kCentredOffset = 4;
inline constexpr int kMoveCount = 4;    // 0 "x-", 1 "x+", 2 "y+", 3 "y-": m ^ 1 undoes m
inline constexpr int kNoMove = -1;

struct Cell {
    int row = 0;
    int col = 0;
};

struct Geometry {
    // The cells of the twelve slots at each offset pair.
    std::array<std::array<Cell, kSlotCount>, kOffsetCount> cells{};
    // The offset pair after each move, or -1 where the legality rule refuses it.
    std::array<std::array<std::int8_t, kMoveCount>, kOffsetCount> target{};
    // slotAfter[o][m][s]: the slot that the piece of slot s occupies after move m.
    std::array<std::array<std::array<std::uint8_t, kSlotCount>, kMoveCount>, kOffsetCount> slotAfter{};
    // True where the arrangements reachable from the ordered cross are odd permutations of
    // the slot order (they are all of one parity at each offset pair, see puzzle/parity.h).
    std::array<bool, kOffsetCount> oddOffset{};
};

const Geometry& geometry();

inline int offsetIndex(const BarOffsets& offsets) { return offsets.xOffset * 3 + offsets.yOffset; }
inline BarOffsets offsetsOf(int offset) {
    return BarOffsets{static_cast<std::int16_t>(offset / 3), static_cast<std::int16_t>(offset % 3)};
}

std::string_view moveName(int move);
// The move index of an operator text, or kNoMove.
int moveIndex(std::string_view text);

// A position: the offset pair and, per slot, the 0-based label of its piece (0..11 for the
// numbered pieces, 0..3 for the colour groups).
struct CrossState {
    int offset = kCentredOffset;
    std::array<std::uint8_t, kSlotCount> pieceAt{};

    bool operator==(const CrossState&) const = default;
};

// The ordered cross of the numbered (1..12) or grouped (1..4) layout.
CrossState orderedState(bool colours);

// The state after a move that the legality rule allows at state.offset.
CrossState movedState(const CrossState& state, int move);

// Board and offsets for a state (cell values are labels + 1), and back; stateFromBoard
// expects a board whose pieces lie exactly on the arms of `offsets`.
Board boardOf(const CrossState& state);
CrossState stateFromBoard(const Board& board, const BarOffsets& offsets);

// True when the piece labels of `state` form an odd permutation of the slot order.
bool isOddArrangement(const CrossState& state);

}  // namespace kova::solve
