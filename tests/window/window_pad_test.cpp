// A gamepad's buttons and stick as the game's keys.
#include "window/window_pad.h"

#include <gtest/gtest.h>

#include "support/test_device.h"

namespace kova {
namespace {

TEST(KovaWindowPad, ButtonsAreKeys) {
    struct Case {
        SDL_GameControllerButton button;
        PcKey key;
    };
    // X, Start and Guide expect PcKey(), the empty key, so a press of one of them types nothing.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kKeyUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kKeyDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kKeyLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kKeyRight},
        {SDL_CONTROLLER_BUTTON_A, kKeyEnter},          {SDL_CONTROLLER_BUTTON_B, kKeyEsc},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PcKey('A')}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PcKey('S')},
        {SDL_CONTROLLER_BUTTON_Y, PcKey('P')},         {SDL_CONTROLLER_BUTTON_X, PcKey()},
        {SDL_CONTROLLER_BUTTON_START, PcKey()},        {SDL_CONTROLLER_BUTTON_GUIDE, PcKey()},
    };
    for (const Case& c : cases) EXPECT_EQ(PadKeys::button(c.button), c.key) << c.button;
}

// One PadKeys serves the whole test and remembers which way each axis is pushed, so every
// expectation depends on the calls before it; reordering them changes the answers.
TEST(KovaWindowPad, EachPushOfTheStickIsOneStep) {
    PadKeys pad;
    const auto x = SDL_CONTROLLER_AXIS_LEFTX, y = SDL_CONTROLLER_AXIS_LEFTY;
    EXPECT_FALSE(pad.axis(x, 3000));
    EXPECT_EQ(pad.axis(x, 20000), kKeyRight);
    EXPECT_FALSE(pad.axis(x, 32767)) << "held out";
    // From 20000 back to 12000 gives no key, and the push still counts as held.
    EXPECT_FALSE(pad.axis(x, 12000)) << "not back far enough";
    // The opposite side needs no stop at the centre: 12000 to -20000 is a new step at once.
    EXPECT_EQ(pad.axis(x, -20000), kKeyLeft) << "straight over to the other side";
    EXPECT_FALSE(pad.axis(x, -1000));
    // The threshold itself counts as a push, and -1000 just before has ended the earlier one.
    EXPECT_EQ(pad.axis(x, -PadKeys::kLeaning), kKeyLeft) << "back at the centre, then out again";
    // x is still held left here, so the two axes are tracked apart.
    EXPECT_EQ(pad.axis(y, -30000), kKeyUp) << "SDL's y grows downwards";
    EXPECT_FALSE(pad.axis(y, 0));
    EXPECT_EQ(pad.axis(y, 30000), kKeyDown);
    EXPECT_FALSE(pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000)) << "only the left stick";
    EXPECT_FALSE(pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000));
}

}  // namespace
}  // namespace kova
