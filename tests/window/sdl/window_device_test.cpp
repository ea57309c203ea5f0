// The window device under SDL's offscreen video driver: what it is given (SDL's events,
// a virtual gamepad plugged in while it runs) becomes the program's input as on the page,
// and what it shows is the screen's picture.
#include "window/window_device.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/text_screen.h"
#include "support/test_device.h"
#include "window/window_font.h"

namespace kova {
namespace {

using Clock = std::chrono::steady_clock;

// Each test starts with an empty state directory and SDL's drivers set by environment. The push
// helpers queue plain SDL events, which the device turns into input when next() or waitForInput
// runs, so what a test pushes is read back in the same order. They need an open device, since that
// is what starts SDL.
class KovaWindowDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side apart. Tests of one process
        // share the path, so it is emptied both before and after each.
        state_ = std::filesystem::temp_directory_path() / ("kova-window-device-" + std::to_string(getpid()));
        std::filesystem::remove_all(state_);
        // SDL reads these variables when it starts, so they must be set before a test opens its
        // device.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_STATE_HOME", state_.c_str(), 1);
        // SDL gives a pad's presses only to a window with the keyboard, which an offscreen
        // one never has.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }
    void TearDown() override { std::filesystem::remove_all(state_); }

    // A failed open is only an EXPECT here, because gtest's ASSERT macros cannot leave a function
    // that returns a value. The caller may get null and must ASSERT_TRUE the device before using
    // it.
    std::unique_ptr<WindowDevice> open(bool steady = false) {
        std::string error;
        auto device = WindowDevice::open(error, {true, steady, {KOVA_GLYPHS}});
        EXPECT_TRUE(device) << error;
        return device;
    }

    // The next input within a second.
    static InputEvent next(WindowDevice& device) { return device.waitForInput(Clock::now() + std::chrono::seconds(1)); }

    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    // Only the press is queued, with no release after it. The modifiers travel in the event
    // itself, so no modifier key has to be held in SDL's own keyboard state.
    static void pushKey(SDL_Keycode key, std::uint16_t modifiers = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        push(event);
    }
    static void pushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event holds its text in a small fixed array. A longer text would be cut there but
        // still ended with a zero, so texts pushed in one call must be short.
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        push(event);
    }
    // The coordinates are the window's, not the picture's at scale 1: a caller multiplies by the
    // window's scale first.
    static void pushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }

    // The device's window (SDL numbers windows anew each time it starts).
    static SDL_Window* theWindow() {
        // The tests hold one device at a time, so the first id that answers is its window. Null
        // comes back when no id below 100 belongs to one.
        for (Uint32 id = 1; id < 100; ++id)
            if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
        return nullptr;
    }

    std::filesystem::path state_;
};

TEST_F(KovaWindowDevice, ShowsTheScreensPicture) {
    auto device = open();
    ASSERT_TRUE(device);
    TextScreen screen(*device);
    screen.selectTextMode();
    screen.setColours(14, 1);
    screen.clearScreen();
    screen.moveCursor(12, 30);
    screen.printText("KOVA");
    screen.present();

    // The same calls in the same order, on a model in place of the window. Both pictures are drawn
    // with the same glyph file, so a difference comes from the way through the device.
    TestDevice model;
    TextScreen same(model);
    same.selectTextMode();
    same.setColours(14, 1);
    same.clearScreen();
    same.moveCursor(12, 30);
    same.printText("KOVA");
    const PcGlyphs glyphs = *loadGlyphs({KOVA_GLYPHS});
    ScreenImage expected(glyphs);
    expected.take(same);
    const ScreenImage& shown = device->image();
    EXPECT_TRUE(std::equal(shown.pixels(), shown.pixels() + kImageWidth * kImageHeight, expected.pixels()));
}

TEST_F(KovaWindowDevice, KeysAndTextAsThePageGivesThem) {
    auto device = open();
    ASSERT_TRUE(device);
    pushKey(SDLK_UP);
    pushKey(SDLK_a);  // a typed letter comes as its text ...
    pushText("a");
    pushText("\xc3\xb1");
    pushKey(SDLK_x, KMOD_LALT);  // ... unless Alt takes the key: then its text is not typed
    pushText("x");
    pushKey(SDLK_LSHIFT);
    pushKey(SDLK_ESCAPE);
    // Eight events give five keys: the press of "a", the text "x" after Alt+X and the lone Shift
    // give none. 164 is the ñ of code page 437, and 45 is the scan code of the X key, which Alt+X
    // reports as an extended key.
    const PcKey expected[] = {kKeyUp, PcKey('a'), PcKey::ordinary(164), PcKey::extended(45), kKeyEsc};
    for (const PcKey& key : expected) EXPECT_EQ(next(*device), keyEvent(key));
    // The deadline has already come, so this only looks for something left over, such as a second
    // key from a letter's press and text.
    EXPECT_TRUE(device->waitForInput(Clock::now()).empty());
}

TEST_F(KovaWindowDevice, APromptTakesTypedTextAndPastesAsText) {
    auto device = open();
    ASSERT_TRUE(device);
    device->acceptPaste(true);
    // A burst typed faster than the prompt reads it: each character is text, in order.
    for (const char* text : {"p", "r", "u", "e", "b", "a", " ", "\xc3\xb1", "and", "\xc3\xba"}) pushText(text);
    std::string typed;
    InputEvent input = next(*device);
    // The pieces are joined because the test leaves open how many characters one event carries.
    // The loop ends at the first input that is not text, here the empty one after a second of
    // quiet.
    while (input.kind == InputKind::Text) {
        typed += input.text;
        input = next(*device);
    }
    // The literal is split after \xa4 because a hex escape takes every hex digit that follows, and
    // the "a" of "and" is one.
    EXPECT_EQ(typed, "prueba \xa4" "and\xa3");  // code page 437
    EXPECT_TRUE(input.empty());

    SDL_SetClipboardText("hola\nmundo");
    pushKey(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(next(*device), textEvent("holamundo")) << "a paste as the terminal's bracketed paste: its characters";
    device->acceptPaste(false);
    // Had this press pasted or given a key, that would be read before the "z" and fail the
    // comparison below.
    pushKey(SDLK_v, KMOD_LCTRL);
    pushText("z");
    EXPECT_EQ(next(*device), keyEvent(PcKey('z'))) << "no prompt: no paste, and typing is keys";
}

TEST_F(KovaWindowDevice, TheMouseOnTheScreensCells) {
    auto device = open();
    ASSERT_TRUE(device);
    int width = 0, height = 0;
    SDL_GetWindowSize(theWindow(), &width, &height);
    ASSERT_EQ(width % 720, 0) << "a whole scale";
    // The device chooses its own size, so the test works the scale out. In a window 1440 wide the
    // scale is 2 and the press goes to (162, 128), still the same cell.
    const int scale = width / 720;
    TextScreen screen(*device);
    screen.selectTextMode();
    screen.setWidth(80);
    screen.clearScreen();
    screen.present();
    // Cell (row 5, column 10) of 80: pixels from (81, 64) at scale 1.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 81 * scale, 64 * scale);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.state = SDL_BUTTON_LMASK;
    // A cell is 720 / 80 = 9 pixels wide: 95 / 9 is 10 whole cells, so the pointer is in column
    // 11, one to the right of the press.
    motion.motion.x = 95 * scale;
    motion.motion.y = 64 * scale;
    push(motion);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, width + 50, 64 * scale);
    EXPECT_EQ(next(*device), pointerEvent(PointerAction::Press, 5, 10));
    EXPECT_EQ(next(*device), pointerEvent(PointerAction::Drag, 5, 11));
    EXPECT_EQ(next(*device), pointerEvent(PointerAction::Release, 5, 80)) << "released past the edge: the nearest cell";
}

TEST_F(KovaWindowDevice, AGamepadPluggedInPlays) {
    auto device = open();
    ASSERT_TRUE(device);
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // The pad has every axis and button SDL knows, so the controller constants below can serve
    // directly as its indices.
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "Kova test pad";
    const int index = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(index, 0) << SDL_GetError();
    // This wait also lets the device handle the arrival and open the pad. It must come before the
    // lookup below, which finds only joysticks that are open.
    EXPECT_TRUE(device->waitForInput(Clock::now() + std::chrono::milliseconds(100)).empty()) << "plugged in: no key";
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_TRUE(joystick) << "the device opened the pad";

    // SDL applies a virtual button's state at its next joystick update, so the press is read
    // before the release is set; otherwise the two could cancel out unseen. The joystick is
    // captured by reference, so the same lambda works on the pad plugged in later.
    const auto pressAndRelease = [&](SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        InputEvent input = next(*device);
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        EXPECT_TRUE(device->waitForInput(Clock::now() + std::chrono::milliseconds(50)).empty()) << "the release is no key";
        return input;
    };
    EXPECT_EQ(pressAndRelease(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), keyEvent(kKeyRight));
    EXPECT_EQ(pressAndRelease(SDL_CONTROLLER_BUTTON_A), keyEvent(kKeyEnter));
    EXPECT_EQ(pressAndRelease(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), keyEvent(PcKey('A')));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    EXPECT_EQ(next(*device), keyEvent(kKeyUp));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);

    // Pulled out and in again, it still plays.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    // The wait lets the device deal with the removal before another pad arrives.
    EXPECT_TRUE(device->waitForInput(Clock::now() + std::chrono::milliseconds(50)).empty());
    const int again = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(again, 0);
    EXPECT_TRUE(device->waitForInput(Clock::now() + std::chrono::milliseconds(50)).empty());
    // The old pointer belonged to the pad that was pulled out. The new pad has an instance id of
    // its own and must be looked up again.
    joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(again));
    ASSERT_TRUE(joystick);
    EXPECT_EQ(pressAndRelease(SDL_CONTROLLER_BUTTON_B), keyEvent(kKeyEsc));
    SDL_JoystickDetachVirtual(again);
}

TEST_F(KovaWindowDevice, BlinksAtThePcsRateUnlessSteady) {
    for (const bool steady : {false, true}) {
        auto device = open(steady);
        ASSERT_TRUE(device);
        TextScreen screen(*device);
        screen.selectTextMode();
        screen.setColours(7, 1);
        screen.clearScreen();
        screen.setColours(31, 1);
        screen.printText("RESUELTO");
        // Taken before the picture is shown, so the waits below count from no later than the
        // device's own start. The 40 milliseconds leave room for the time present() takes.
        const auto start = Clock::now();
        screen.present();
        EXPECT_TRUE(device->image().blinkShown());
        device->pauseUntil(start + kBlinkPhase + std::chrono::milliseconds(40));
        // After one phase blinking text is hidden and steady text still shown, so the expected
        // value is `steady` itself. After two phases both are shown.
        EXPECT_EQ(device->image().blinkShown(), steady) << (steady ? "steady" : "hidden after one phase");
        device->pauseUntil(start + 2 * kBlinkPhase + std::chrono::milliseconds(40));
        EXPECT_TRUE(device->image().blinkShown());
    }
}

TEST_F(KovaWindowDevice, FullScreenIsRememberedAndABeepNeverWaits) {
    {
        // The block ends this device before the file is read and a second one opened, so the
        // setting can only come back through the state directory.
        auto device = open();
        ASSERT_TRUE(device);
        pushKey(SDLK_F11);
        EXPECT_TRUE(device->waitForInput(Clock::now() + std::chrono::milliseconds(50)).empty()) << "F11 is the window's";
        SDL_Window* window = theWindow();
        ASSERT_TRUE(window);
        EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        const auto start = Clock::now();
        for (int i = 0; i < 5; ++i) device->beep();
        // One beep lasts 0.22 s, so waiting for even one of the five to play out would go past
        // this limit.
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
    }
    std::ifstream kept(state_ / "kova" / "ventana.txt");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), "pantalla completa\n");
    auto device = open();
    ASSERT_TRUE(device);
    SDL_Window* window = theWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) << "it opens full screen again";
}

TEST_F(KovaWindowDevice, WithoutADisplayItSaysSo) {
    unsetenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    // Copied, since the pointer from getenv need not stay good once the variable is unset.
    const std::string kept = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    EXPECT_FALSE(WindowDevice::open(error, {true, false, {KOVA_GLYPHS}}));
    EXPECT_EQ(error, "no hay pantalla gráfica para la ventana (ni X11 ni Wayland)");
    EXPECT_EQ(error.find('\n'), std::string::npos);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // With the offscreen driver back there is a display, so this failure comes from the glyph
    // file. The error still held the display message, which has no path in it, so finding the path
    // shows it was written anew.
    EXPECT_FALSE(WindowDevice::open(error, {true, false, {"/nonexistent/glyphs.bin"}}));
    EXPECT_NE(error.find("/nonexistent/glyphs.bin"), std::string::npos) << error;
    if (!kept.empty()) setenv("DISPLAY", kept.c_str(), 1);
}

}  // namespace
}  // namespace kova
