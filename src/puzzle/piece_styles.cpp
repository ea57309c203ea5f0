#include "puzzle/piece_styles.h"

#include "puzzle/game_state.h"

namespace kova {

namespace {

// Index 0 is the empty cell: blank on light grey. Each numbered piece takes the colour of
// the group whose quadrant is its home (1, 3, 4 blue; 2, 5, 6 brown; 7, 8, 11 red; 9, 10, 12 green).
constexpr PieceStyles kPieceStyles = {
    {"  ", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10", "11", "12"},
    {7, 1, 6, 1, 1, 6, 6, 4, 4, 2, 2, 4, 2},
    {"  ", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"},
    {"  ", "  ", "  ", "  ", "  "},
    {7, 1, 6, 4, 2},
};

}  // namespace

void loadPieceStyles(GameState& game) { game.pieceStyles = kPieceStyles; }

}  // namespace kova
