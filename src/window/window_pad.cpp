/*
 * Turns gamepad input into keys. Buttons map directly and keep no state, while the stick goes
 * through a latch for each axis, so that one push gives one arrow however many positions are
 * reported.
 */
#include "window/window_pad.h"

#include <cstdlib>

namespace kova {

PcKey PadKeys::button(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return kKeyUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kKeyDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kKeyLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kKeyRight;
        case SDL_CONTROLLER_BUTTON_A: return kKeyEnter;
        case SDL_CONTROLLER_BUTTON_B: return kKeyEsc;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PcKey('A');
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PcKey('S');
        case SDL_CONTROLLER_BUTTON_Y: return PcKey('P');
        default: return {};
    }
}

std::optional<PcKey> PadKeys::axis(SDL_GameControllerAxis axis, int value) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
    const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
    int& leaning = leaning_[across ? 0 : 1];
    if (leaning != 0) {
        // Out until it comes back near the centre, or leans the other way at once.
        if (std::abs(value) < kBack) leaning = 0;
        // From 20000 to -20000 the product is negative, so the code goes on to give the opposite
        // arrow. From 20000 to 5000 the latch is cleared and no key comes.
        if (!(value * leaning < 0 && std::abs(value) >= kLeaning)) return std::nullopt;
    }
    // As kBack is lower than kLeaning, a stick trembling at the threshold does not repeat: 16384,
    // 16000, 16384 gives one arrow.
    if (std::abs(value) < kLeaning) return std::nullopt;
    leaning = value < 0 ? -1 : 1;
    // SDL's y axis grows downwards.
    if (across) return leaning < 0 ? kKeyLeft : kKeyRight;
    return leaning < 0 ? kKeyUp : kKeyDown;
}

}  // namespace kova
