#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the window's end-to-end tests use to play the real window as a player would: a
// virtual X display, and a client of it that finds the window, types at it, clicks and
// drags on it, resizes and closes it as a window manager would, and reads its pixels.
namespace kova::testing {

// Xvfb on a display number of its own, for as long as this lives.
class VirtualDisplay {
public:
    VirtualDisplay(int width = 1600, int height = 1000);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", empty when Xvfb did not start.
    const std::string& name() const { return name_; }
    // Ends the server, as a session that ends does.
    void stop();

private:
    pid_t server_ = -1;
    std::string name_;
};

// A picture read off the display: 0xRRGGBB pixels, row after row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A client of an X display, driving it through the XTest extension (input as real keys and
// buttons) and plain requests.
class X11Driver {
public:
    using Window = unsigned long;

    explicit X11Driver(const std::string& display);
    ~X11Driver();
    X11Driver(const X11Driver&) = delete;
    X11Driver& operator=(const X11Driver&) = delete;

    bool connected() const { return display_ != nullptr; }

    // The mapped top-level window titled `title`, waited for until `timeout`; 0 when none.
    Window findWindow(const std::string& title, std::chrono::milliseconds timeout);
    // Gives `window` the keyboard, as a click on it would.
    void focus(Window window);

    // Presses and releases keys named as X names them ("Right", "Return", "a", "F11"), each
    // with the modifiers that come before it, joined by "+": "ctrl+v", "alt+Return".
    void keys(const std::vector<std::string>& keys);
    // Types `text` (UTF-8) at once, characters the keyboard lacks put on spare keys first.
    void type(const std::string& text);
    // The pointer to (`x`, `y`) of `window`; a button pressed or released there.
    void movePointer(Window window, int x, int y);
    void button(int button, bool pressed);

    // The window's size and its place on the screen.
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Geometry> geometry(Window window);
    // Resizes the window, moved to the top left of the screen.
    void resize(Window window, int width, int height);
    // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
    void close(Window window);
    // What the window shows; one pixel of it.
    std::optional<Picture> grab(Window window);
    std::optional<std::uint32_t> pixel(Window window, int x, int y);
    // Takes note, from now on, of what windows ask the window manager (there is none on a
    // virtual display); then waits until `window` has last asked for full screen (`on`) or
    // to leave it, within `timeout`.
    void watchWindowManagerRequests();
    bool asksForFullScreen(Window window, bool on, std::chrono::milliseconds timeout);

    // Holds `text` (UTF-8) as the selection `selection` ("CLIPBOARD", "PRIMARY"), does
    // `then` (the keys or the click that paste it), and answers the requests for the
    // selection until one has had the text or `timeout` has passed; true when one had.
    bool offerSelection(const std::string& selection, const std::string& text, const std::function<void()>& then,
                        std::chrono::milliseconds timeout);
    // Waits until the server has acted on every request so far.
    void sync();

private:
    // The keycode and the shift level that give `keysym`, putting it on a spare key when no
    // key gives it.
    std::pair<unsigned, bool> keyFor(unsigned long keysym);
    void press(unsigned keycode, bool pressed);

    void* display_ = nullptr;  // Display*
    std::vector<std::pair<unsigned long, unsigned>> remapped_;  // keysyms put on spare keys
};

}  // namespace kova::testing
