#include "puzzle/move_history.h"

#include "console/text_screen.h"
#include "puzzle/game_state.h"

namespace kova {

void clear(MoveHistory& history) {
    // assign keeps the vector's storage, which already holds every entry.
    history.entries.assign(kHistoryCapacity + 1, Snapshot{});
    history.current = 0;
    history.last = 0;
}

void record(GameState& game, std::string_view op) {
    Snapshot& entry = game.history.entries[game.history.current];
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) entry.board[(row - 1) * 6 + (col - 1)] = game.position[row][col];
    entry.op = {' ', ' '};
    for (std::size_t i = 0; i < entry.op.size() && i < op.size(); ++i) entry.op[i] = op[i];
    entry.xOffset = game.offsets.xOffset;
    entry.yOffset = game.offsets.yOffset;
}

void restore(GameState& game) {
    const Snapshot& entry = game.history.entries[game.history.current];
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) game.position[row][col] = entry.board[(row - 1) * 6 + (col - 1)];
    game.offsets.xOffset = entry.xOffset;
    game.offsets.yOffset = entry.yOffset;
}

bool stepBack(TextScreen& screen, GameState& game) {
    if (game.history.current <= 0) {
        screen.beep();
        return false;
    }
    --game.history.current;
    restore(game);
    return true;
}

bool stepForward(TextScreen& screen, GameState& game) {
    if (game.history.current >= game.history.last) {
        screen.beep();
        return false;
    }
    ++game.history.current;
    restore(game);
    return true;
}

void rewind(GameState& game) {
    game.history.current = 0;
    game.history.last = 0;
    restore(game);
}

bool advanceForMove(TextScreen& screen, MoveHistory& history) {
    if (history.current >= kHistoryCapacity) {
        for (int i = 0; i < 3; ++i) screen.beep();
        history.current = 0;
        history.last = 0;
        return true;
    }
    ++history.current;
    history.last = history.current;
    return false;
}

}  // namespace kova
