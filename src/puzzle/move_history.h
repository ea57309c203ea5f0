#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kova {

class TextScreen;
struct GameState;

// The highest entry index: the history holds entries 0..kHistoryCapacity.
inline constexpr std::int16_t kHistoryCapacity = 600;

// One recorded position: the 36 cells of rows and columns 1..6 (row by row), the move
// operator that produced it and both arm offsets.
struct Snapshot {
    std::array<std::int16_t, 36> board{};
    std::array<char, 2> op{' ', ' '};  // "x-", "x+", "y+" or "y-"; blank in entry 0
    std::int16_t xOffset = 1;
    std::int16_t yOffset = 1;

    std::string_view opText() const { return {op.data(), op.size()}; }
};

// Every position reached while a mode runs. Entries 1..current lead from entry 0 to the
// position on screen; entries up to `last` can be stepped forward to.
// Invariant: 0 <= current <= last <= kHistoryCapacity.
struct MoveHistory {
    std::vector<Snapshot> entries = std::vector<Snapshot>(kHistoryCapacity + 1);
    std::int16_t current = 0;
    std::int16_t last = 0;
};

// Discards every entry and sets both indices to 0. The storage for all entries is in
// place afterwards, so nothing below allocates.
void clear(MoveHistory& history);

// Stores the live position, its offsets and `op` as entry `current` (only the first two
// characters of `op` are kept). Changes neither index and draws nothing.
void record(GameState& game, std::string_view op);

// Copies entry `current` back into the live position and offsets. Draws nothing.
void restore(GameState& game);

// Key A: one entry back and restore it; true when the position changed. At entry 0 it
// beeps once and changes nothing.
bool stepBack(TextScreen& screen, GameState& game);

// Key S: one entry forward and restore it; true when the position changed. At entry
// `last` it beeps once and changes nothing.
bool stepForward(TextScreen& screen, GameState& game);

// Key O of the study mode: back to entry 0, the whole line of play dropped, and restore.
void rewind(GameState& game);

// Makes room for an accepted move, before it is applied: the next entry becomes `current`
// and `last`. When the history is full it beeps three times, restarts both indices at 0
// and returns true; the caller decides what the move then does.
bool advanceForMove(TextScreen& screen, MoveHistory& history);

}  // namespace kova
