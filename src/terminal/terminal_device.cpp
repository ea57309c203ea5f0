// The terminal device on ncursesw: the PC screen centred in the terminal, keys decoded
// into PC key texts, the bell, the wall clock. Its rooms: terminal_signals (the signals
// and the stop), wait_handles (the one blocking wait), terminal_colours and screen_painter
// (the screen), terminal_input and paste_reader (keys, pastes, the mouse), terminal_modes
// (bracketed paste and mouse reports).
#include "terminal/terminal_device.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "console/bell_queue.h"
#include "console/running_clock.h"
#include "language/system_errors.h"
#include "language/translate.h"
#include "platform/locale_charset.h"
#include "platform/signal_guard.h"
#include "terminal/screen_painter.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_input.h"
#include "terminal/clipboard_control.h"
#include "terminal/terminal_modes.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_type.h"
#include "terminal/wait_handles.h"

namespace kova {

namespace {

using Clock = std::chrono::steady_clock;

// How long a lone Esc waits to be told from a sequence, unless ESCDELAY says otherwise.
constexpr int kEscDelayMs = 25;

// The device that atexit restores the terminal for, when the program ends another way.
TerminalDevice* gOpenDevice = nullptr;
void closeOpenDevice() {
    if (gOpenDevice) gOpenDevice->close();
}

// Holds SIGTTOU while it lives, as the library holds it in its own stop: a program put in
// the background still gives the terminal its settings back rather than stop before it has.
class TerminalOutputHeld {
public:
    TerminalOutputHeld() {
        sigset_t ttou;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        pthread_sigmask(SIG_BLOCK, &ttou, &previous_);
    }
    ~TerminalOutputHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    TerminalOutputHeld(const TerminalOutputHeld&) = delete;
    TerminalOutputHeld& operator=(const TerminalOutputHeld&) = delete;

private:
    sigset_t previous_;
};

}  // namespace

struct TerminalDevice::Impl {
    SCREEN* screen = nullptr;
    bool active = false;
    TerminalSignals signals;
    WaitHandles waits;
    TerminalColours colours;
    std::optional<ScreenPainter> painter;
    std::optional<TerminalInput> input;
    TerminalModes modes;
    BellQueue bells;
    // The device's clock: the steady clock less the time the program was stopped. The
    // bells, the paste's wait and the deadlines of the waits below are on the steady clock.
    RunningClock clock;

    void ringDueBell() {
        if (bells.ringDue(Clock::now())) ::beep();
    }

    // While the window is too small for the screen, the notice stands in for it, and no
    // input may act on what the player cannot see: what comes meanwhile, and what was still
    // waiting when the window shrank, is dropped. Ctrl+C and Ctrl+Z are acted on as read.
    void dropInputWhileHidden() {
        if (noticeShown()) input->queue().clear();
    }

    // The terminal given back to the shell and the program stopped, as the default action
    // of SIGTSTP would; once continued, the terminal taken again and its modes on, the
    // screen repainted (by serviceSignals). Only on the main thread, outside the library.
    void stopProgram() {
        const Instant stoppedAt = Clock::now();
        ScreenPainter::flush();
        modes.suspend(false);
        {
            const TerminalOutputHeld held;
            endwin();
        }
        signals.stopUnlessCancelled();
        // What was typed to the shell meanwhile is no input of ours, and settings the user
        // made there are kept for when the program ends.
        flushinp();
        input->dropReadAhead();
        def_shell_mode();
        doupdate();  // takes the terminal again
        modes.suspend(true);
        TerminalSignals::noteResumed();
        // From the terminal given back to it taken again, the player was away; the continue
        // that ended the stop is accounted for so.
        TerminalSignals::takeContinued();
        clock.wasAway(stoppedAt, Clock::now());
    }

    // A terminal that grows does so at once; the screen is painted once it has, rather than
    // the notice first.
    void waitForGrowth() {
        const Instant until = Clock::now() + std::chrono::milliseconds(150);
        while (Clock::now() < until && !TerminalSignals::takeResumedOrResized() && !TerminalSignals::endSignal())
            waits.waitFor(until, false);
    }

    // A terminal outside the ESC [ family (a VT52) would show the mode sequences as text.
    bool speaksControlSequences = true;

    void setBracketedPaste(bool on) {
        if (on && !speaksControlSequences) return;
        if (!modes.setBracketedPaste(on)) return;
        if (on) input->queue().acceptText(true);
        else input->stopPastes();
    }

    void setMouseReports(bool on) {
        if (on && !speaksControlSequences) return;
        modes.setMouseReports(on);
        input->takeMouseReports(on);
    }

    // Reads the input that has arrived, acting on signals and ringing a bell that fell due
    // meanwhile: all of it, or (`untilAKey`) only until a key is waiting, so that a key is
    // delivered without another look at the terminal. Ends the program for an end signal
    // (does not return then).
    // Reading stops at `until` too, so that a flood of input cannot hold up a pause.
    void takeArrivedInput(TerminalDevice& device, bool untilAKey, Instant until = kNoDeadline) {
        input->readArrivedAhead();  // a Ctrl+C behind keys still to be decoded acts now
        for (;;) {
            device.serviceSignals();
            ringDueBell();
            if ((untilAKey && !input->queue().empty()) || (until != kNoDeadline && Clock::now() >= until) ||
                !input->readArrivedInput())
                break;
            dropInputWhileHidden();
        }
        device.serviceSignals();
        dropInputWhileHidden();
        input->endOverduePaste();
    }

    // Blocks until terminal input, a signal, the next bell or `until` (steady), whichever
    // comes first.
    // A continue that ends the wait after its deadline means the program was stopped from
    // outside (SIGSTOP) at some moment of the wait: at least the time past the deadline was
    // time away. With the score's clock shown a wait lasts a second at most, so that its
    // seconds stand still while stopped; a continue with no stop before it counts for nothing.
    void waitForEvent(Instant until) {
        until = std::min(until, bells.nextDue());
        if (input->inPaste()) until = std::min(until, input->pasteGivenUpAt());
        if (until != kNoDeadline && until <= Clock::now()) return;
        TerminalSignals::takeContinued();  // one from before the wait tells nothing of it
        waits.waitFor(until);
        if (TerminalSignals::takeContinued()) clock.wasAway(until, Clock::now());
    }

    void restoreTerminal() {
        if (!active) return;
        setBracketedPaste(false);
        setMouseReports(false);
        active = false;
        curs_set(1);
        endwin();
        signals.restore();
        waits.close();
    }
};

std::unique_ptr<TerminalDevice> TerminalDevice::open(std::string& error, bool mouse) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = tr("se necesita un terminal");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (!impl->waits.open()) {
        error = fill(tr("no se puede esperar al terminal: %s"), {systemErrorText(errno)});
        return nullptr;
    }
    impl->signals.install(impl->waits.wakeUpWrite());
    impl->screen = terminalTypeUsable() ? takeTerminal() : nullptr;
    if (!impl->screen) {
        impl->signals.restore();
        impl->waits.close();
        const char* term = std::getenv("TERM");
        error = fill(tr("se necesita un terminal (TERM=\"%s\" no sirve)"), {term ? term : ""});
        return nullptr;
    }
    set_term(impl->screen);
    if (askToFitScreen()) impl->waitForGrowth();
    fitToWindow();
    const bool unicode = platform::localeUsesUtf8();
    impl->painter.emplace(impl->colours, unicode, terminalClearsWithBackground());
    impl->input.emplace(*impl->painter, unicode);
    impl->active = true;
    if (!std::getenv("ESCDELAY")) set_escdelay(kEscDelayMs);
    raw();  // Ctrl+C, Ctrl+S, Ctrl+Q arrive as keys, as on the PC; no flow control
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);  // the keypad mode of the terminal's description; see takeTerminalKeys
    leaveok(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    curs_set(0);
    impl->colours.setUp();
    impl->speaksControlSequences = terminalSpeaksControlSequences();
    if (mouse) impl->setMouseReports(true);

    std::unique_ptr<TerminalDevice> device(new TerminalDevice(std::move(impl)));
    static bool atexitRegistered = false;
    if (!atexitRegistered) atexitRegistered = std::atexit(closeOpenDevice) == 0;
    gOpenDevice = device.get();
    return device;
}

TerminalDevice::TerminalDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TerminalDevice::~TerminalDevice() { close(); }

void TerminalDevice::close() {
    if (!impl_ || !impl_->active) return;
    giveTerminalBack();
    if (const int signalNumber = TerminalSignals::endSignal()) std::_Exit(128 + signalNumber);
}

void TerminalDevice::giveTerminalBack() {
    impl_->bells.dropWaiting();  // the program ends now, not after the bells
    impl_->restoreTerminal();
    if (gOpenDevice == this) gOpenDevice = nullptr;
}

void TerminalDevice::endBySignal(int signalNumber) {
    // From here on a further ending signal (Ctrl+C again, now the terminal's own) waits, and
    // the program ends before it is delivered: what is kept is kept whole.
    const platform::EndSignalGuard endingHeld;
    {
        const TerminalOutputHeld held;
        giveTerminalBack();
    }
    if (std::function<std::string()> beforeEnding = std::exchange(beforeEnding_, nullptr)) {
        const std::string message = beforeEnding();
        const std::string line = message + "\n";
        if (!message.empty() && ::write(STDERR_FILENO, line.data(), line.size()) < 0) {
            // the terminal is gone: nobody to tell
        }
    }
    std::_Exit(128 + signalNumber);
}

void TerminalDevice::serviceSignals() {
    // Here, between two uses of the terminal library and of the game's state, is where the
    // program learns that it ends.
    if (const int signalNumber = TerminalSignals::endSignal()) endBySignal(signalNumber);
    if (TerminalSignals::stopAsked()) impl_->stopProgram();
    // The window may have changed while the program was stopped, too.
    if (TerminalSignals::takeResumedOrResized()) {
        fitToWindow();
        impl_->painter->repaintFromScratch();
    }
}

void TerminalDevice::present(const TextScreen& screen) {
    if (!impl_->active) return;
    serviceSignals();
    impl_->painter->present(screen);
    impl_->ringDueBell();
}

InputEvent TerminalDevice::waitForInput(Instant deadline) {
    if (!impl_->active) return {};
    Impl& d = *impl_;
    for (;;) {
        d.takeArrivedInput(*this, true);
        if (!d.input->queue().empty()) return d.input->queue().pop();
        if (now() >= deadline) return {};
        d.waitForEvent(d.clock.steadyAt(deadline));
    }
}

void TerminalDevice::pauseUntil(Instant deadline) {
    if (!impl_->active) return;
    // Input is still read meanwhile, for Ctrl+C, Ctrl+Z and resizes; keys wait their turn.
    for (;;) {
        impl_->takeArrivedInput(*this, false, impl_->clock.steadyAt(deadline));
        if (now() >= deadline) return;
        impl_->waitForEvent(impl_->clock.steadyAt(deadline));
    }
}

void TerminalDevice::discardWaitingInput() {
    if (!impl_->active) return;
    // What the terminal has sent and nobody has read goes too, at once: however much was
    // typed, the program goes on without reading through it.
    impl_->takeArrivedInput(*this, false, Clock::now());  // a Ctrl+C or Ctrl+Z at the front still acts
    impl_->input->queue().clear();
    impl_->input->dropReadAhead();
    flushinp();
}

void TerminalDevice::beep() {
    if (!impl_->active) return;
    serviceSignals();
    if (impl_->bells.request(Clock::now())) ::beep();
}

Instant TerminalDevice::now() const { return impl_->clock.at(Clock::now()); }

double TerminalDevice::clockSeconds() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(now.tv_nsec) / 1e9;
}

void TerminalDevice::setSteadyBlink(bool steady) { impl_->colours.setSteadyBlink(steady); }

void TerminalDevice::setCursorOnFocus(bool on) {
    if (impl_->active) impl_->painter->setCursorOnFocus(on);
}

void TerminalDevice::acceptPaste(bool accept) {
    if (impl_->active) impl_->setBracketedPaste(accept);
}

void TerminalDevice::copyText(std::string_view text) {
    if (!impl_->active) return;
    // Past the library, after what it has buffered; the screen stays as it is.
    ScreenPainter::flush();
    const std::string control = clipboardControl(text);
    if (::write(STDOUT_FILENO, control.data(), control.size()) != static_cast<ssize_t>(control.size())) {
        // A terminal that takes no output now will not take a retry either.
    }
}


}  // namespace kova
