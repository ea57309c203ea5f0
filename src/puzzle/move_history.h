#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "puzzle/board.h"

namespace kova {

// The highest entry index: the history holds entries 0..kHistoryCapacity.
inline constexpr std::int16_t kHistoryCapacity = 600;

// One recorded position: the 36 cells of rows and columns 1..6 (row by row), the move
// operator that produced it and both arm offsets.
struct Snapshot {
    std::array<std::int16_t, 36> board{};
    std::array<char, 2> op{' ', ' '};  // "x-", "x+", "y+" or "y-"; blank in entry 0
    std::int16_t xOffset = 1;
    std::int16_t yOffset = 1;

    // Where the cell (row, col), 1..6 each, stands in `board`.
    static constexpr std::size_t cellIndex(int row, int col) { return static_cast<std::size_t>((row - 1) * 6 + (col - 1)); }

    std::string_view opText() const { return {op.data(), op.size()}; }
    // The recorded position as a board (row 0 and column 0 empty), and its offsets.
    Board position() const;
    BarOffsets offsets() const { return {xOffset, yOffset}; }
};

// Every position reached while a mode runs. Entries 1..current lead from entry 0 to the
// position on screen; entries up to `last` can be stepped forward to.
// Invariant: 0 <= current <= last <= kHistoryCapacity.
class MoveHistory {
public:
    // Discards every entry and sets both indices to 0. The storage for all entries is in
    // place afterwards, so nothing below allocates.
    void clear();

    // Stores `position`, its offsets and `op` as entry `current` (only the first two
    // characters of `op` are kept). Changes neither index.
    void record(const Board& position, const BarOffsets& offsets, std::string_view op);

    // Copies entry `current` back into `position` (rows and columns 1..6) and `offsets`.
    void restore(Board& position, BarOffsets& offsets) const;

    // One entry back (key A) or forward (key S); false, changing nothing, at entry 0 or at
    // entry `last`. The caller restores the new entry.
    bool stepBack();
    bool stepForward();

    // Back to entry 0, the whole line of play dropped (key O of the study mode).
    void rewind();

    // Makes room for an accepted move, before it is applied: the next entry becomes
    // `current` and `last`. A full history restarts both indices at 0 instead and returns
    // true; the caller decides what the move then does.
    bool advanceForMove();

    std::int16_t current() const { return current_; }
    std::int16_t last() const { return last_; }
    const Snapshot& entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    // The storage of all entries, for checking that nothing reallocates it.
    const Snapshot* storage() const { return entries_.data(); }

    // The operators of entries 1..current, in order: the line of play that leads from
    // entry 0 to the position on screen.
    std::vector<std::string_view> operatorsToCurrent() const;

private:
    std::vector<Snapshot> entries_ = std::vector<Snapshot>(kHistoryCapacity + 1);
    std::int16_t current_ = 0;
    std::int16_t last_ = 0;
};

}  // namespace kova
