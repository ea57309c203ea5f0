#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kova {

struct GameState;

// How a cell value looks: its two-character label and the background colour of its box,
// indexed by the value. The number tables serve NUMEROS and ESTUDIO, the group tables
// COLORES (and the reference patches); the file labels serve the record file.
struct PieceStyles {
    std::array<std::string_view, 13> numberLabels{};
    std::array<std::int16_t, 13> numberColours{};
    std::array<std::string_view, 13> fileLabels{};
    std::array<std::string_view, 5> groupLabels{};
    std::array<std::int16_t, 5> groupColours{};
};

// Builds the five tables anew with their fixed values.
void loadPieceStyles(GameState& game);

}  // namespace kova
