// The window's keys are the page's for the same key, and the terminal's: special keys by
// their PC scan codes and forms, Ctrl and Alt with characters, the keypad, the window's own
// keys; typed characters come as text.
#include "window/window_keys.h"

#include <gtest/gtest.h>

#include "console/pc_keys.h"
#include "support/test_device.h"
#include "web/browser_keys.h"

namespace kova {
namespace {

using Kind = WindowKeyPress::Kind;

TEST(KovaWindowKeys, SpecialKeysAreThePagesKeys) {
    struct Case {
        SDL_Keycode key;
        std::uint16_t modifiers;
        const char* browserKey;  // what the page's key event says for the same press
        int browserModifiers;
    };
    const Case cases[] = {
        {SDLK_UP, 0, "ArrowUp", 0},
        {SDLK_DOWN, 0, "ArrowDown", 0},
        {SDLK_LEFT, 0, "ArrowLeft", 0},
        {SDLK_RIGHT, 0, "ArrowRight", 0},
        {SDLK_RETURN, 0, "Enter", 0},
        {SDLK_KP_ENTER, 0, "Enter", 0},
        {SDLK_ESCAPE, 0, "Escape", 0},
        {SDLK_BACKSPACE, 0, "Backspace", 0},
        {SDLK_TAB, KMOD_LSHIFT, "Tab", kBrowserShift},
        {SDLK_HOME, KMOD_LCTRL, "Home", kBrowserCtrl},
        {SDLK_END, KMOD_RALT, "End", kBrowserAlt},
        {SDLK_DELETE, 0, "Delete", 0},
        {SDLK_F1, 0, "F1", 0},
        {SDLK_F12, KMOD_LSHIFT, "F12", kBrowserShift},
        {SDLK_a, KMOD_LCTRL, "a", kBrowserCtrl},        // Ctrl+A, control character 1
        {SDLK_c, KMOD_RCTRL, "c", kBrowserCtrl},
        {SDLK_a, KMOD_LALT, "a", kBrowserAlt},          // the PC's Alt+A
        {SDLK_s, KMOD_LALT | KMOD_LSHIFT, "S", kBrowserAlt | kBrowserShift},
        {SDLK_KP_8, 0, "ArrowUp", 0},                   // the keypad without Num Lock
        {SDLK_KP_5, 0, "Clear", 0},
        {SDLK_KP_0, 0, "Insert", 0},
        {SDLK_KP_MINUS, KMOD_LCTRL, "-", kBrowserCtrl},
    };
    for (const Case& c : cases) {
        const WindowKeyPress press = windowKeyPress(c.key, c.modifiers);
        EXPECT_EQ(press.kind, Kind::Key) << c.browserKey;
        EXPECT_EQ(press.key, keyForBrowserKey(c.browserKey, c.browserModifiers)) << c.browserKey;
        EXPECT_FALSE(press.key.empty()) << c.browserKey;
    }
    EXPECT_EQ(windowKeyPress(SDLK_UP, 0).key, kKeyUp);
    EXPECT_EQ(windowKeyPress(SDLK_a, KMOD_LCTRL).key, PcKey::ordinary(1));
    EXPECT_EQ(windowKeyPress(SDLK_a, KMOD_LALT).key, PcKey::extended(30));
}

TEST(KovaWindowKeys, CharactersComeAsTextUnlessCtrlOrAltTakesThem) {
    // A typed character is nothing of its own: SDL's text input brings it (composed, with
    // dead keys and AltGr), once.
    for (SDL_Keycode key : std::initializer_list<SDL_Keycode>{SDLK_a, SDLK_g, SDLK_1, SDLK_SPACE, 0xF1}) {
        EXPECT_EQ(windowKeyPress(key, 0), WindowKeyPress{}) << key;
        EXPECT_EQ(windowKeyPress(key, KMOD_LSHIFT), WindowKeyPress{}) << key;
        EXPECT_EQ(windowKeyPress(key, KMOD_RALT | KMOD_MODE), WindowKeyPress{}) << "AltGr composes " << key;
    }
    EXPECT_EQ(windowKeyPress(SDLK_KP_7, KMOD_NUM), WindowKeyPress{}) << "the keypad's digits with Num Lock";
    EXPECT_EQ(windowKeyPress(SDLK_KP_PLUS, 0), WindowKeyPress{});
    // Taken by Ctrl or Alt, the key is the key, and its text (some systems send one) is not.
    EXPECT_TRUE(windowKeyPress(SDLK_a, KMOD_LALT).swallowsText);
    EXPECT_TRUE(windowKeyPress(SDLK_a, KMOD_LCTRL).swallowsText);
    EXPECT_FALSE(windowKeyPress(SDLK_UP, KMOD_LALT).swallowsText);
}

TEST(KovaWindowKeys, ModifiersAloneAndTheDesktopsKeysAreNothing) {
    for (SDL_Keycode key : std::initializer_list<SDL_Keycode>{SDLK_LSHIFT, SDLK_RCTRL, SDLK_LALT, SDLK_LGUI, SDLK_MODE,
                                                               SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR})
        EXPECT_EQ(windowKeyPress(key, 0), WindowKeyPress{}) << key;
    EXPECT_EQ(windowKeyPress(SDLK_UP, KMOD_LGUI), WindowKeyPress{}) << "Super+arrow is the desktop's";
    // A key the PC has no code for arrives as the unknown extended key, which the screens refuse.
    EXPECT_EQ(windowKeyPress(SDLK_PRINTSCREEN, 0).key, unknownKey());
    EXPECT_EQ(windowKeyPress(SDLK_AUDIOPLAY, 0).key, unknownKey());
}

TEST(KovaWindowKeys, TheWindowsOwnKeys) {
    EXPECT_EQ(windowKeyPress(SDLK_F11, 0).kind, Kind::FullScreen);
    EXPECT_EQ(windowKeyPress(SDLK_RETURN, KMOD_LALT).kind, Kind::FullScreen);
    EXPECT_EQ(windowKeyPress(SDLK_KP_ENTER, KMOD_RALT).kind, Kind::FullScreen);
    EXPECT_EQ(windowKeyPress(SDLK_v, KMOD_LCTRL).kind, Kind::Paste);
    EXPECT_EQ(windowKeyPress(SDLK_v, KMOD_LCTRL | KMOD_LSHIFT).kind, Kind::Paste);
    EXPECT_EQ(windowKeyPress(SDLK_INSERT, KMOD_LSHIFT).kind, Kind::Paste);
    EXPECT_EQ(windowKeyPress(SDLK_INSERT, 0).kind, Kind::Key);
    EXPECT_EQ(windowKeyPress(SDLK_v, KMOD_LALT).kind, Kind::Key);
}

TEST(KovaWindowKeys, TypedTextIsOneKeyACharacter) {
    const std::vector<PcKey> keys = keysForText("a\xc3\xb1\xe2\x82\xac");  // a, ñ, €
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], PcKey('a'));
    EXPECT_EQ(keys[1], PcKey::ordinary(164));  // ñ in code page 437
    EXPECT_EQ(keys[2], unknownKey());          // no € in the code page: refused, as in the terminal
    EXPECT_TRUE(keysForText("\xff").empty());
}

}  // namespace
}  // namespace kova
