#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "window/screen_image.h"

namespace kova {

// A desktop window of its own on SDL2 (X11 or Wayland): the screen as the PC showed it,
// pixel for pixel the page's canvas, at the largest whole scale that fits, centred on black;
// keys, typed text, pastes, the mouse and gamepads as input; the page's beep on the sound
// output. Every wait blocks in SDL's event wait until an event, the deadline, the next bell
// or the next blink, so that a waiting program leaves the processor idle.
class WindowDevice : public Device {
public:
    struct Settings {
        bool mouse = true;    // clicks and drags reach the program
        bool steady = false;  // blinking cells shown steady
        // Where the PC font's glyph file may be; none: where this program's build or
        // installation puts it (glyphFilePlaces).
        std::vector<std::filesystem::path> glyphPlaces;
    };

    // Opens the window; null (with `error` set to one line) when there is no display, no
    // font or no window to be had.
    static std::unique_ptr<WindowDevice> open(std::string& error, const Settings& settings);
    ~WindowDevice() override;

    // Closes the window and lets SDL go, dropping the bells still waiting. Safe to repeat.
    void close();

    // What to do, on the main thread, once the program is asked to end (the window closed, a
    // signal) and before the window goes (keep the game in progress, say). It must not use
    // the device. What it returns, unless empty, is printed on standard error.
    void whenEnded(std::function<std::string()> beforeEnding) { beforeEnding_ = std::move(beforeEnding); }

    void present(const TextScreen& screen) override;
    InputEvent waitForInput(Instant deadline) override;
    void pauseUntil(Instant deadline) override;
    void beep() override;
    Instant now() const override;
    double clockSeconds() const override;
    void acceptPaste(bool accept) override;
    void copyText(std::string_view text) override;
    void discardWaitingInput() override;

    // The screen's picture as last shown (for tests).
    const ScreenImage& image() const;

    struct Impl;

private:
    explicit WindowDevice(std::unique_ptr<Impl> impl);
    // Ends the program when it has been asked to end: the window closed (status 0) or an
    // ending signal (128 + its number). Does not return then.
    void endIfAsked();
    // At exit with the window open: the program was ended from inside SDL (Xlib ends it
    // when the display goes, at a log-out say), which keeps the game as a closed window does.
    static void atExit();

    std::unique_ptr<Impl> impl_;
    std::function<std::string()> beforeEnding_;
};

}  // namespace kova
