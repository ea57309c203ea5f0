/*
 * Starts a private X server and acts on it as a second client, so that a window under test gets
 * its keys, clicks and pastes through a real server. VirtualDisplay gives the name that X11Driver
 * connects to, and the id from findWindow is what most other calls take. A driver must be
 * connected() before anything else is asked of it, as its methods hand the display to Xlib
 * unchecked. Requests are buffered, so public methods that send input or change a window end with
 * sync(). asksForFullScreen and offerSelection read the same event queue and drop what they do not
 * want, so neither can count on events that passed during the other.
 */
#include "x11_driver.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace kova::testing {

namespace {

// The class keeps its display as void*, so that its header needs none of Xlib's; this is the way
// back.
Display* asDisplay(void* display) { return static_cast<Display*>(display); }

// The code points of a UTF-8 text (a test's own, so sound).
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The first byte gives the length. For C3 B1 (ñ) it is 2, the mask 0x7F >> 2 keeps 3 of
        // C3, and 3 << 6 | 0x31 makes 0xF1.
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        // The second condition stops at the end of a text whose last character is cut short.
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        points.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

// The keysym of a character: Latin-1 keysyms are their code points, the rest Unicode ones.
KeySym keysymOf(char32_t c) {
    if (c == '\n' || c == '\r') return XK_Return;
    if (c >= 0x20 && c <= 0xFF) return c;
    // The euro sign, U+20AC, becomes 0x10020AC.
    return 0x1000000 | c;
}

// A request that fails (a window gone, a rectangle off it) fails that request alone.
int ignoreError(Display*, XErrorEvent*) { return 0; }

std::string windowTitle(Display* display, ::Window window) {
    XTextProperty name{};
    std::string title;
    // The property's bytes are taken as they stand, with no change of encoding, and a window
    // without a name gives an empty title. Xlib allocates the value, so it is freed here.
    if (XGetWMName(display, window, &name) && name.value) title.assign(reinterpret_cast<char*>(name.value), name.nitems);
    if (name.value) XFree(name.value);
    return title;
}

}  // namespace

// Xvfb picks a free display number and writes it to the pipe once it is ready, so the constructor
// waits exactly as long as the start takes. If the pipe, the fork or the start fails, name_ stays
// empty.
VirtualDisplay::VirtualDisplay(int width, int height) {
    int numbers[2];
    if (pipe(numbers) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(numbers[1]);
    server_ = fork();
    if (server_ == 0) {
        close(numbers[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // The pipe's write end stays open across exec, and -displayfd names it. -noreset keeps the
        // server from starting afresh when its last client leaves.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when Xvfb could not be run. _exit skips the exit handlers and buffered
        // output copied from the parent, and closes the pipe, which ends the parent's read.
        _exit(127);
    }
    // The parent's own copy must go first: while it is open, the read below would never see the
    // end of the pipe if Xvfb failed, and would wait for ever.
    close(numbers[1]);
    std::string number;
    char c;
    while (read(numbers[0], &c, 1) == 1 && c != '\n') number += c;
    close(numbers[0]);
    if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() { stop(); }

void VirtualDisplay::stop() {
    // Makes a second call harmless, as when the destructor follows an explicit stop(). It also
    // keeps -1 from kill(), where it would mean every process that may be signalled.
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    // Collects the child, so the server is really gone on return and leaves no zombie.
    waitpid(server_, nullptr, 0);
    server_ = -1;
}

X11Driver::X11Driver(const std::string& display) {
    // The handler holds for the whole process. Xlib's own would end the program on the first
    // failed request, for instance when a window closes while it is being looked at.
    XSetErrorHandler(ignoreError);
    display_ = XOpenDisplay(display.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    // Without XTest no key or click could be sent, so such a display counts as not connected.
    if (display_ && !XTestQueryExtension(asDisplay(display_), &event, &error, &major, &minor)) {
        XCloseDisplay(asDisplay(display_));
        display_ = nullptr;
    }
}

X11Driver::~X11Driver() {
    if (display_) XCloseDisplay(asDisplay(display_));
}

X11Driver::Window X11Driver::findWindow(const std::string& title, std::chrono::milliseconds timeout) {
    Display* display = asDisplay(display_);
    const auto until = std::chrono::steady_clock::now() + timeout;
    // The body runs before the time is checked, so even a timeout of zero looks once. Only direct
    // children of the root are searched, which is where top-level windows are when no window
    // manager puts frames around them.
    do {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        ::Window found = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                XWindowAttributes attributes{};
                // A window may vanish between the list and this query; the query then gives 0 and
                // the window is passed over. An unmapped one is skipped too, as it can take
                // neither the focus nor a grab.
                if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                    windowTitle(display, children[i]) == title)
                    found = children[i];
            }
            if (children) XFree(children);
        }
        if (found) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return 0;
}

void X11Driver::focus(Window window) {
    // The server refuses this for a window that is not viewable, and the refusal goes unnoticed,
    // so the window should come from findWindow. If it closes later, the focus goes to whatever is
    // under the pointer.
    XSetInputFocus(asDisplay(display_), window, RevertToPointerRoot, CurrentTime);
    sync();
}

void X11Driver::press(unsigned keycode, bool pressed) {
    // Only queued: the caller sends a whole run of strokes and then calls sync() once.
    XTestFakeKeyEvent(asDisplay(display_), keycode, pressed ? True : False, CurrentTime);
}

std::pair<unsigned, bool> X11Driver::keyFor(unsigned long keysym) {
    Display* display = asDisplay(display_);
    if (const KeyCode code = XKeysymToKeycode(display, keysym)) {
        // The key is known to carry the keysym; if its plain level gives another, Shift is needed.
        // "A" is found on the key whose plain level is "a", so it returns true.
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != keysym;
        return {code, shifted};
    }
    // The driver's own list is asked as well, since Xlib's copy of the keyboard map may not yet
    // show a key changed below.
    for (const auto& [remappedKeysym, code] : remapped_)
        if (remappedKeysym == keysym) return {code, false};
    // A key that gives nothing yet takes the keysym on both levels.
    int lowest = 0, highest = 0;
    XDisplayKeycodes(display, &lowest, &highest);
    for (int code = highest; code >= lowest; --code) {
        bool used = false;
        // A key already given away may still look empty in Xlib's copy; without this check a
        // second character would take it from the first.
        for (const auto& remapped : remapped_) used = used || remapped.second == static_cast<unsigned>(code);
        if (used || XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0) != NoSymbol) continue;
        KeySym both[2] = {keysym, keysym};
        XChangeKeyboardMapping(display, code, 2, both, 1);
        // The server must have the new mapping before a press of this key is sent. With both
        // levels alike, no Shift is needed, hence the false below.
        XSync(display, False);
        remapped_.emplace_back(keysym, static_cast<unsigned>(code));
        return {static_cast<unsigned>(code), false};
    }
    // Keycode 0 is no key: the keyboard has no spare one left.
    return {0, false};
}

void X11Driver::keys(const std::vector<std::string>& keys) {
    Display* display = asDisplay(display_);
    for (const std::string& chord : keys) {
        std::vector<unsigned> modifiers;
        std::string rest = chord;
        // "ctrl+v" gives the modifier "ctrl" and leaves "v". A "+" at the very end is not taken as
        // a separator but stays part of the key's name.
        for (std::size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
            const std::string name = rest.substr(0, plus);
            rest = rest.substr(plus + 1);
            // Any name other than these three counts as Super.
            const KeySym modifier = name == "ctrl" ? XK_Control_L : name == "alt" ? XK_Alt_L : name == "shift" ? XK_Shift_L : XK_Super_L;
            modifiers.push_back(XKeysymToKeycode(display, modifier));
        }
        const KeySym keysym = XStringToKeysym(rest.c_str());
        const auto [code, shifted] = keyFor(keysym);
        if (shifted) modifiers.push_back(XKeysymToKeycode(display, XK_Shift_L));
        for (unsigned modifier : modifiers) press(modifier, true);
        press(code, true);
        press(code, false);
        // Released in the reverse order, as fingers would, so the first modifier is held around
        // all the others.
        for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) press(*m, false);
    }
    sync();
}

void X11Driver::type(const std::string& text) {
    const std::vector<char32_t> characters = codePoints(text);
    // Every key ready first, so that the characters then go out in one burst.
    std::vector<std::pair<unsigned, bool>> strokes;
    strokes.reserve(characters.size());
    // keyFor may change the keyboard and wait for the server, which between two strokes would
    // break the burst.
    for (char32_t c : characters) strokes.push_back(keyFor(keysymOf(c)));
    const unsigned shift = XKeysymToKeycode(asDisplay(display_), XK_Shift_L);
    for (const auto& [code, shifted] : strokes) {
        // Shift is held for one character alone, so it cannot colour the next, which may need
        // none.
        if (shifted) press(shift, true);
        press(code, true);
        press(code, false);
        if (shifted) press(shift, false);
    }
    sync();
}

void X11Driver::movePointer(Window window, int x, int y) {
    Display* display = asDisplay(display_);
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    // XTest places the pointer on the screen, so the window's coordinates are turned into the
    // root's first.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    sync();
}

void X11Driver::button(int button, bool pressed) {
    // The button acts wherever the pointer is, so movePointer comes first. X counts 1 as left, 2
    // as middle and 3 as right.
    XTestFakeButtonEvent(asDisplay(display_), static_cast<unsigned>(button), pressed ? True : False, CurrentTime);
    sync();
}

std::optional<X11Driver::Geometry> X11Driver::geometry(Window window) {
    Display* display = asDisplay(display_);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
    int x = 0, y = 0;
    ::Window child = 0;
    // The attributes give a position relative to the parent window; translating the corner (0, 0)
    // gives its place on the screen.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return Geometry{x, y, attributes.width, attributes.height};
}

void X11Driver::resize(Window window, int width, int height) {
    // At the top left, so that all of it is on the screen to be read back.
    XMoveResizeWindow(asDisplay(display_), window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The server has resized the window by now, but the program learns of it through an event and
    // may draw its new picture only later.
    sync();
}

void X11Driver::close(Window window) {
    Display* display = asDisplay(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the message goes to the client that created the window. That program
    // decides what to do; the window is not destroyed from here.
    XSendEvent(display, window, False, NoEventMask, &event);
    sync();
}

namespace {

// The pixels of a rectangle of `window`, 0xRRGGBB.
std::optional<Picture> readRectangle(Display* display, ::Window window, int x, int y, int width, int height) {
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    // The request fails when the window is gone or hidden, or when the rectangle reaches off the
    // window or the screen.
    if (!image) return std::nullopt;
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width * height));
    // With this common layout a pixel can be copied as it lies in memory; other layouts go through
    // XGetPixel, which is slower for a whole window.
    const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                       image->blue_mask == 0xFF && image->byte_order == LSBFirst;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            std::uint32_t pixel = 0;
            // Rows are stepped by bytes_per_line, since a row may be padded beyond its pixels.
            if (plain) std::memcpy(&pixel, image->data + row * image->bytes_per_line + column * 4, 4);
            else pixel = static_cast<std::uint32_t>(XGetPixel(image, column, row));
            // Drops the top byte, which is not part of the colour, so pixels compare equal to
            // plain 0xRRGGBB values.
            picture.pixels[static_cast<std::size_t>(row * width + column)] = pixel & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return picture;
}

}  // namespace

std::optional<Picture> X11Driver::grab(Window window) {
    // The size is asked for at every grab, so a picture after a resize has the new size.
    const auto shape = geometry(window);
    if (!shape) return std::nullopt;
    return readRectangle(asDisplay(display_), window, 0, 0, shape->width, shape->height);
}

std::optional<std::uint32_t> X11Driver::pixel(Window window, int x, int y) {
    const auto picture = readRectangle(asDisplay(display_), window, x, y, 1, 1);
    if (!picture) return std::nullopt;
    return picture->pixels[0];
}

void X11Driver::watchWindowManagerRequests() {
    Display* display = asDisplay(display_);
    // Requests to a window manager are sent to the root window, and only those sent after this
    // call reach the driver. It must therefore run before the action that asks for full screen.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    sync();
}

bool X11Driver::asksForFullScreen(Window window, bool on, std::chrono::milliseconds timeout) {
    Display* display = asDisplay(display_);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        // XNextEvent would block past the timeout on an empty queue, so it is called only when an
        // event is waiting.
        if (!XPending(display)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const XClientMessageEvent& message = event.xclient;
        // One message may change two states at once, so either slot may name full screen. An
        // action other than 1 counts as leaving. Messages that do not match are used up, so a
        // later call does not see them.
        if (event.type == ClientMessage && message.window == window && message.message_type == state &&
            (static_cast<Atom>(message.data.l[1]) == fullScreen || static_cast<Atom>(message.data.l[2]) == fullScreen) &&
            (message.data.l[0] == 1) == on)  // 1: _NET_WM_STATE_ADD
            return true;
    }
    return false;
}

bool X11Driver::offerSelection(const std::string& selection, const std::string& text, const std::function<void()>& then,
                               std::chrono::milliseconds timeout) {
    Display* display = asDisplay(display_);
    // A selection has to belong to a window; this one is never shown.
    const ::Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom selectionAtom = XInternAtom(display, selection.c_str(), False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    XSetSelectionOwner(display, selectionAtom, owner, CurrentTime);
    // The server must know the new owner before the paste is triggered, or the request could go to
    // the previous one.
    sync();
    // Runs on this thread, and requests are answered only after it returns, so it must not itself
    // wait for the pasted text.
    then();
    bool served = false;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!served && std::chrono::steady_clock::now() < until) {
        if (!XPending(display)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionRequest || event.xselectionrequest.owner != owner) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // A requestor may name no property; the target's name then serves as the property, as the
        // X selection conventions have it.
        reply.xselection.property = request.property != None ? request.property : request.target;
        // A program may first ask which forms are offered. That answer does not count as served,
        // so the loop goes on to wait for the request for the text itself.
        if (request.target == targets) {
            const Atom offered[] = {targets, utf8, XA_STRING};
            XChangeProperty(display, request.requestor, reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 3);
        } else if (request.target == utf8 || request.target == XA_STRING || request.target == XInternAtom(display, "TEXT", False)) {
            // Whichever of the three text forms was asked for, the bytes are UTF-8 and are marked
            // so.
            XChangeProperty(display, request.requestor, reply.xselection.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
            served = true;
        } else {
            // No property in the reply tells the requestor that this form is refused, so it need
            // not wait.
            reply.xselection.property = None;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, &reply);
        sync();
    }
    // Gives the selection up as well. Text already handed over lies on the requestor's window and
    // stays there.
    XDestroyWindow(display, owner);
    sync();
    return served;
}

// False keeps the events already queued; True would throw away the very ones that
// asksForFullScreen and offerSelection wait for.
void X11Driver::sync() { XSync(asDisplay(display_), False); }

}  // namespace kova::testing
