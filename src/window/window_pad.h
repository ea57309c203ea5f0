#pragma once

#include <SDL_gamecontroller.h>

#include <array>
#include <optional>

#include "console/pc_key.h"

namespace kova {

// A gamepad as keys, by SDL's game controller mapping (one layout for every pad): the
// direction pad or the left stick slides the arms (the arrows), A is Enter, B is Esc, the
// left and right shoulder buttons step back and forth through the moves (A and S), Y asks
// for a hint (P).
class PadKeys {
public:
    // The key of a button pressed, none for a button without one.
    static PcKey button(SDL_GameControllerButton button);

    // The left stick moved to `value` on `axis`: the arrow it points to once it leaves the
    // centre, none while it stays out or comes back. Each push is one step, as a press of
    // the direction pad.
    std::optional<PcKey> axis(SDL_GameControllerAxis axis, int value);

    // How far the stick must lean to count, and how far back it must come to count again.
    static constexpr int kLeaning = 16384;
    static constexpr int kBack = 8192;

private:
    std::array<int, 2> leaning_{};  // x, y: -1, 0 or +1
};

}  // namespace kova
