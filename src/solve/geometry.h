#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "puzzle/board.h"
#include "puzzle/layouts.h"
#include "puzzle/position_index.h"

namespace kova::solve {

// The solver sees the cross as twelve slots: the cells that the two arms cover at the
// current offsets, in reading order (row by row, left to right). A position is the offset
// pair plus the piece in each slot; every move just sends each slot to another slot, and
// those slot maps are taken once from the puzzle's own applyMove, so the move rules exist
// in one place only.

// The slots, the offset pairs and the states are the puzzle's own (puzzle/position_index.h).
using Cell = kova::BoardCell;
using kova::CrossState;
using kova::kCentredOffset;
using kova::kOffsetCount;
using kova::kSlotCount;
using kova::offsetIndex;
using kova::offsetsOf;
using kova::boardOf;
using kova::stateFromBoard;
using kova::orderedState;

inline constexpr int kMoveCount = 4;    // 0 "x-", 1 "x+", 2 "y+", 3 "y-": m ^ 1 undoes m
inline constexpr int kNoMove = -1;

// The solver's tables and command line name a puzzle by whether it is the colour groups.
inline Puzzle puzzleOf(bool colours) { return colours ? Puzzle::ColourGroups : Puzzle::Numbers; }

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

std::string_view moveName(int move);
// The move index of an operator text, or kNoMove.
int moveIndex(std::string_view text);

// The state after a move that the legality rule allows at state.offset.
CrossState movedState(const CrossState& state, int move);

// True when the piece labels of `state` form an odd permutation of the slot order.
bool isOddArrangement(const CrossState& state);

}  // namespace kova::solve
