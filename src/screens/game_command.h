#pragma once

#include "puzzle/game.h"

namespace kova {

// What the player asks of a game screen (NUMEROS, COLORES, ESTUDIO): an action of the game,
// or one of the modes' own: Save (ESTUDIO's record, G) and Leave (Esc).
struct GameCommand {
    enum class Kind : unsigned char { Ignore, Play, Save, Leave };
    Kind kind = Kind::Ignore;
    Action action = Action::None;  // for Play

    static constexpr GameCommand play(Action action) { return {Kind::Play, action}; }
    constexpr bool operator==(const GameCommand&) const = default;
};

inline constexpr GameCommand kIgnoreCommand{};
inline constexpr GameCommand kSaveCommand{GameCommand::Kind::Save, Action::None};
inline constexpr GameCommand kLeaveCommand{GameCommand::Kind::Leave, Action::None};

}  // namespace kova
