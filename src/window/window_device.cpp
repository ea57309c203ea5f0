// The window device on SDL2. Its rooms: screen_image (the cells as pixels),
// window_placement (the picture's scale and place, and the cell under the mouse),
// window_keys and window_pad (keys, text and gamepads as PC keys), window_pointer (the
// mouse as the page's pointer), window_sound (the beep), window_settings (full screen,
// remembered), window_watch (the ending signals and gamepads plugged in), window_font
// and window_icon (the PC font's file and the icon).
#include "window/window_device.h"

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "console/bell_queue.h"
#include "console/input_queue.h"
#include "console/text_screen.h"
#include "language/translate.h"
#include "web/browser_keys.h"
#include "window/window_font.h"
#include "window/window_icon.h"
#include "window/window_keys.h"
#include "window/window_pad.h"
#include "window/window_placement.h"
#include "window/window_pointer.h"
#include "window/window_settings.h"
#include "window/window_sound.h"
#include "window/window_watch.h"

namespace kova {

namespace {

using Clock = std::chrono::steady_clock;

// While a gamepad is open SDL has no event to wait for, so it is read this often; a pad
// plugged in is looked for this often for a while after /dev/input changes (the system
// sets up the device's permissions in the moments after it appears).
constexpr std::chrono::milliseconds kPadReading{10};
constexpr std::chrono::milliseconds kPadLooking{250};
constexpr std::chrono::seconds kPadLookingFor{3};

// Milliseconds from now until `until` for SDL's wait, rounded up so that it never wakes
// early; -1 for no deadline.
int waitMilliseconds(Instant until, Instant now) {
    if (until == kNoDeadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The video drivers SDL may try: the one SDL_VIDEODRIVER names, else X11 and Wayland, each
// where its display is named (in SDL's own order). None: no display. Left to itself, SDL
// would go on to the console's own drivers, which open no window (and can wait long).
std::string videoDrivers() {
    if (named("SDL_VIDEODRIVER")) return std::getenv("SDL_VIDEODRIVER");
    std::string drivers;
    if (named("DISPLAY")) drivers = "x11";
    if (named("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

std::filesystem::path runningProgram() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

// The window that atexit keeps the game for, when the program ends from inside SDL.
WindowDevice* gOpenWindow = nullptr;

PointerButton pointerButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return PointerButton::Left;
        case SDL_BUTTON_RIGHT: return PointerButton::Right;
        default: return PointerButton::Other;
    }
}

}  // namespace

struct WindowDevice::Impl {
    Settings settings;
    PcGlyphs glyphs{};
    std::optional<ScreenImage> image;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool active = false;

    WindowWatch watch;
    std::uint32_t watchEvent = 0;
    // The status the program is asked to end with: 0 for a closed window, 128 + the signal.
    std::optional<int> endStatus;

    InputQueue input;
    BellQueue bells;
    WindowSound sound;
    PointerTracker pointer;
    bool swallowText = false;  // the text that may follow a key press taken as a key

    std::vector<SDL_GameController*> pads;
    PadKeys padKeys;
    Instant lookForPadsUntil{};
    Instant nextPadUpdate{};

    WindowSettingsFile settingsFile = userWindowSettingsFile();
    bool fullScreen = false;

    // Blinking: whether a blinking cell is on the screen, and since when (its phases count
    // from then, as on the page).
    bool blinking = false;
    Instant blinkStart{};

    // --- the picture ------------------------------------------------------------------

    // Shows the picture at its scale and place in the window's output, black around.
    void render() {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        const ScreenPlace place = placeScreen(width, height);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect target{place.x, place.y, place.width, place.height};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_RenderPresent(renderer);
    }

    void upload() { SDL_UpdateTexture(texture, nullptr, image->pixels(), kImageWidth * 4); }

    void noteBlinking(Instant now) {
        const bool blinks = image->anyBlinking() && !settings.steady;
        if (blinks && !blinking) blinkStart = now;
        blinking = blinks;
        if (!blinking) image->setBlinkShown(true);
    }

    Instant nextBlink(Instant now) const {
        if (!blinking) return kNoDeadline;
        const auto phases = (now - blinkStart) / kBlinkPhase;
        return blinkStart + (phases + 1) * kBlinkPhase;
    }

    void showBlinkPhase(Instant now) {
        if (!blinking) return;
        const bool shown = (now - blinkStart) / kBlinkPhase % 2 == 0;
        if (shown == image->blinkShown()) return;
        image->setBlinkShown(shown);
        upload();
        render();
    }

    void setFullScreen(bool on) {
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
        fullScreen = on;
        settingsFile.setFullScreen(on);
        render();
    }

    // --- input ------------------------------------------------------------------------

    // A paste, as the terminal's bracketed paste gives it: text while a prompt takes it,
    // else nothing.
    void paste(char* text) {
        if (text && input.textAccepted()) {
            input.startPaste();
            input.addPasted(textForPastedText(text, InputQueue::kMostPastedCharacters));
        }
        SDL_free(text);
    }

    // The output pixel under a point of the window (they differ on a HiDPI screen).
    std::optional<ScreenCell> cellAt(int x, int y, bool nearest) {
        int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(renderer, &width, &height);
        if (windowWidth <= 0 || windowHeight <= 0) return std::nullopt;
        const double pixelX = (x + 0.5) * width / windowWidth;
        const double pixelY = (y + 0.5) * height / windowHeight;
        return cellAtPixel(placeScreen(width, height), image->width(), pixelX, pixelY, nearest);
    }

    void takeKey(const SDL_KeyboardEvent& event) {
        const WindowKeyPress press = windowKeyPress(event.keysym.sym, event.keysym.mod);
        swallowText = press.swallowsText;
        switch (press.kind) {
            case WindowKeyPress::Kind::None: break;
            case WindowKeyPress::Kind::Key: input.push(keyEvent(press.key)); break;
            case WindowKeyPress::Kind::FullScreen:
                if (!event.repeat) setFullScreen(!fullScreen);
                break;
            case WindowKeyPress::Kind::Paste: paste(SDL_GetClipboardText()); break;
        }
    }

    // Typed or composed text: while a prompt takes text it is text, which nothing typed
    // ahead of it drops, so that every character of a burst reaches the prompt; elsewhere
    // each character is its key.
    void takeText(const char* text) {
        if (input.textAccepted()) {
            input.startPaste();
            input.addPasted(textForPastedText(text, InputQueue::kMostPastedCharacters));
            return;
        }
        for (const PcKey& key : keysForText(text)) input.push(keyEvent(key));
    }

    void takePointer(const SDL_Event& event) {
        // The middle button pastes the selection, as in a terminal; it is no pointer of the game.
        const bool middle = event.type != SDL_MOUSEMOTION && event.button.button == SDL_BUTTON_MIDDLE;
        if (middle && event.type == SDL_MOUSEBUTTONDOWN) paste(SDL_GetPrimarySelectionText());
        if (!settings.mouse || middle) return;
        std::optional<InputEvent> pointed;
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                pointed = pointer.press(pointerButton(event.button.button), cellAt(event.button.x, event.button.y, false));
                break;
            case SDL_MOUSEMOTION:
                if (const auto cell = cellAt(event.motion.x, event.motion.y, true)) pointed = pointer.move(*cell);
                break;
            case SDL_MOUSEBUTTONUP:
                if (const auto cell = cellAt(event.button.x, event.button.y, true))
                    pointed = pointer.release(pointerButton(event.button.button), *cell);
                break;
            default: break;
        }
        if (pointed) input.push(*pointed);
    }

    void openPad(int index) {
        if (!SDL_IsGameController(index)) return;
        if (SDL_GameController* pad = SDL_GameControllerOpen(index)) {
            if (std::find(pads.begin(), pads.end(), pad) == pads.end()) pads.push_back(pad);
            else SDL_GameControllerClose(pad);  // opened twice: SDL counts it
        }
    }

    void closePad(SDL_JoystickID id) {
        std::erase_if(pads, [id](SDL_GameController* pad) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != id) return false;
            SDL_GameControllerClose(pad);
            return true;
        });
    }

    void takeWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED: render(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: pointer.drop(); break;
            default: break;
        }
    }

    void takeEvent(const SDL_Event& event) {
        const bool swallow = std::exchange(swallowText, false);
        switch (event.type) {
            case SDL_QUIT:
                if (!endStatus) endStatus = 0;
                break;
            case SDL_WINDOWEVENT: takeWindowEvent(event.window); break;
            case SDL_KEYDOWN: takeKey(event.key); break;
            case SDL_TEXTINPUT:
                if (!swallow) takeText(event.text.text);
                break;
            case SDL_TEXTEDITING: swallowText = swallow; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: takePointer(event); break;
            case SDL_CONTROLLERDEVICEADDED: openPad(event.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: closePad(event.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN: {
                const PcKey key = PadKeys::button(static_cast<SDL_GameControllerButton>(event.cbutton.button));
                if (!key.empty()) input.push(keyEvent(key));
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                if (const auto key = padKeys.axis(static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value))
                    input.push(keyEvent(*key));
                break;
            default:
                if (event.type == watchEvent) {
                    if (event.user.code > 0 && !endStatus) endStatus = 128 + event.user.code;
                    if (event.user.code == 0) {
                        nextPadUpdate = Clock::now();
                        lookForPadsUntil = nextPadUpdate + kPadLookingFor;
                    }
                }
                break;
        }
    }

    // --- waiting ----------------------------------------------------------------------

    // When the gamepads are to be read next: kNoDeadline while none is open and none is
    // being looked for.
    Instant padsDue(Instant now) const {
        return !pads.empty() || now < lookForPadsUntil ? nextPadUpdate : kNoDeadline;
    }

    // Takes every event that has come, and does what fell due meanwhile: a bell, a blink,
    // the sound output closed, the gamepads read.
    void takeArrivedEvents() {
        const Instant now = Clock::now();
        if (now >= padsDue(now)) {
            SDL_GameControllerUpdate();
            nextPadUpdate = now + (pads.empty() ? kPadLooking : kPadReading);
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) takeEvent(event);
        serveTimers(Clock::now());
    }

    void serveTimers(Instant now) {
        if (bells.ringDue(now)) sound.ring(now);
        sound.serve(now);
        showBlinkPhase(now);
    }

    // Blocks until an event, or until `until` or whatever falls due first.
    void waitForEvent(Instant until) {
        const Instant now = Clock::now();
        until = std::min({until, bells.nextDue(), nextBlink(now), sound.nextDue(), padsDue(now)});
        if (until != kNoDeadline && until <= now) return;
        SDL_Event event;
        const int milliseconds = waitMilliseconds(until, now);
        const bool got = milliseconds < 0 ? SDL_WaitEvent(&event) == 1 : SDL_WaitEventTimeout(&event, milliseconds) == 1;
        if (got) takeEvent(event);
    }

    void shutDown() {
        if (!active) return;
        active = false;
        watch.stop();
        bells.dropWaiting();
        sound.close();
        for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
        pads.clear();
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        texture = nullptr;
        renderer = nullptr;
        window = nullptr;
        SDL_Quit();
    }

    bool create(std::string& error);
};

bool WindowDevice::Impl::create(std::string& error) {
    // SDL's own handlers would turn SIGINT and SIGTERM into a closed window: the watch
    // takes them instead, with SIGHUP and SIGQUIT, and tells them apart.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL reads open gamepads every millisecond while it waits; the device reads them itself.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // A puzzle left open must not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The picture is 720 x 400 pixels scaled by a whole number, which SDL's software
    // renderer does exactly and in a few milliseconds; it loads no OpenGL driver, which
    // would make the start slower and, without a graphics card (Mesa's llvmpipe), wake a
    // thread per core for every frame. SDL_RENDER_DRIVER still chooses another.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_APP_NAME, "Kova");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = tr("no hay pantalla gráfica para la ventana (ni X11 ni Wayland)");
        return false;
    }
    active = true;
    // Gamepads are a bonus: without them the window plays on.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    watchEvent = SDL_RegisterEvents(1);
    if (watchEvent == static_cast<std::uint32_t>(-1) || !watch.start(watchEvent)) {
        error = fill(tr("no se puede abrir la ventana: %s"), {"signalfd"});
        return false;
    }

    SDL_Rect usable{0, 0, kImageWidth, kImageHeight};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int scale = openingScale(usable.w, usable.h);
    window = SDL_CreateWindow("Kova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kImageWidth * scale,
                              kImageHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer) texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kImageWidth, kImageHeight);
    if (!texture) {
        error = fill(tr("no se puede abrir la ventana: %s"), {SDL_GetError()});
        return false;
    }
    SDL_SetWindowMinimumSize(window, std::min(kImageWidth, usable.w), std::min(kImageHeight, usable.h));
    std::vector<std::uint32_t> icon = windowIconPixels();
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), kIconSize, kIconSize, 32, kIconSize * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    image.emplace(glyphs);
    // Full screen as F11 makes it, once the window is there: X11 asks the window manager
    // for it only for a window it has mapped.
    if (settingsFile.fullScreen() && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) fullScreen = true;
    upload();
    render();
    SDL_StartTextInput();
    return true;
}

std::unique_ptr<WindowDevice> WindowDevice::open(std::string& error, const Settings& settings) {
    const std::string drivers = videoDrivers();
    if (drivers.empty()) {
        error = tr("no hay pantalla gráfica para la ventana (ni X11 ni Wayland)");
        return nullptr;
    }
    const std::vector<std::filesystem::path> places =
        settings.glyphPlaces.empty() ? glyphFilePlaces(runningProgram()) : settings.glyphPlaces;
    std::optional<PcGlyphs> glyphs = loadGlyphs(places);
    if (!glyphs) {
        error = fill(tr("falta la letra del PC para la ventana (%s)"), {places.back().string()});
        return nullptr;
    }
    // Before SDL starts a thread: an ending signal is then never taken on one of them.
    WindowWatch::holdEndSignals();
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->glyphs = *glyphs;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (!impl->create(error)) {
        impl->shutDown();
        return nullptr;
    }
    std::unique_ptr<WindowDevice> device(new WindowDevice(std::move(impl)));
    static bool atexitRegistered = false;
    if (!atexitRegistered) atexitRegistered = std::atexit(&WindowDevice::atExit) == 0;
    gOpenWindow = device.get();
    return device;
}

void WindowDevice::atExit() {
    WindowDevice* device = std::exchange(gOpenWindow, nullptr);
    if (!device || !device->impl_->active) return;
    // SDL is not called again: its display may be gone.
    device->impl_->active = false;
    if (std::function<std::string()> beforeEnding = std::exchange(device->beforeEnding_, nullptr)) {
        const std::string message = beforeEnding();
        if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    }
}

WindowDevice::WindowDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WindowDevice::~WindowDevice() { close(); }

void WindowDevice::close() {
    if (gOpenWindow == this) gOpenWindow = nullptr;
    if (impl_) impl_->shutDown();
}

const ScreenImage& WindowDevice::image() const { return *impl_->image; }

void WindowDevice::endIfAsked() {
    if (!impl_->endStatus) return;
    const int status = *impl_->endStatus;
    // Here, between two uses of SDL and of the game's state, is where the program learns
    // that it ends: what must outlive it is kept first.
    std::string message;
    if (std::function<std::string()> beforeEnding = std::exchange(beforeEnding_, nullptr)) message = beforeEnding();
    close();
    if (!message.empty()) {
        message += "\n";
        if (::write(STDERR_FILENO, message.data(), message.size()) < 0) {
            // nobody to tell
        }
    }
    std::_Exit(status);
}

void WindowDevice::present(const TextScreen& screen) {
    if (!impl_->active) return;
    Impl& d = *impl_;
    if (d.image->take(screen).none()) return;
    const Instant now = Clock::now();
    d.noteBlinking(now);
    if (d.blinking) d.image->setBlinkShown((now - d.blinkStart) / kBlinkPhase % 2 == 0);
    d.upload();
    d.render();
}

InputEvent WindowDevice::waitForInput(Instant deadline) {
    if (!impl_->active) return {};
    Impl& d = *impl_;
    for (;;) {
        d.takeArrivedEvents();
        endIfAsked();
        if (!d.input.empty()) return d.input.pop();
        if (Clock::now() >= deadline) return {};
        d.waitForEvent(deadline);
    }
}

void WindowDevice::pauseUntil(Instant deadline) {
    if (!impl_->active) return;
    // Events are still taken meanwhile, for the window's own (a close, a resize); input
    // waits its turn.
    for (;;) {
        impl_->takeArrivedEvents();
        endIfAsked();
        if (Clock::now() >= deadline) return;
        impl_->waitForEvent(deadline);
    }
}

void WindowDevice::beep() {
    if (!impl_->active) return;
    const Instant now = Clock::now();
    if (impl_->bells.request(now)) impl_->sound.ring(now);
}

Instant WindowDevice::now() const { return Clock::now(); }

double WindowDevice::clockSeconds() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void WindowDevice::acceptPaste(bool accept) { impl_->input.acceptText(accept); }

void WindowDevice::copyText(std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); }

void WindowDevice::discardWaitingInput() {
    if (!impl_->active) return;
    // What has come and not been taken goes too, at once.
    impl_->takeArrivedEvents();
    endIfAsked();
    impl_->input.clear();
}

}  // namespace kova
