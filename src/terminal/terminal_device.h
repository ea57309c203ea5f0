#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console/device.h"

namespace kova {

// The real terminal, on ncursesw: shows the screen model centred in the terminal, turns
// terminal input into key texts, rings the bell, keeps the program's clock. Every wait is
// one blocking poll on the terminal and on the signals.
class TerminalDevice : public Device {
public:
    // Takes over the terminal; null (with `error` set) when there is no usable terminal.
    // With `mouse`, the terminal reports the mouse while the program runs (not while it is
    // suspended), and clicks arrive as pointer events.
    static std::unique_ptr<TerminalDevice> open(std::string& error, bool mouse = true);
    ~TerminalDevice() override;

    // Gives the terminal back as it was (alternate screen left, cursor shown, flow control,
    // mouse reports and bracketed paste off), dropping the bells still waiting. Called by the destructor
    // and at exit too; safe to repeat.
    void close();

    // What to do, on the main thread, once a signal has asked the program to end (keep the
    // game in progress, say): after the terminal is given back, so that a slow disk never
    // holds it up, with further ending signals held until the program has ended. It must not
    // use the device. What it returns, unless empty, is printed on standard error.
    void whenEndedBySignal(std::function<std::string()> beforeEnding) { beforeEnding_ = std::move(beforeEnding); }
    // Blinking cells shown steady.
    void setSteadyBlink(bool steady);
    // The terminal's cursor shown where the screen's focus is (TextScreen::setFocus), which
    // is what terminal screen readers follow; off, it stays hidden.
    void setCursorOnFocus(bool on);

    void present(const TextScreen& screen) override;
    InputEvent waitForInput(Instant deadline) override;
    void pauseUntil(Instant deadline) override;
    void beep() override;
    Instant now() const override;
    double clockSeconds() const override;
    void acceptPaste(bool accept) override;
    void copyText(std::string_view text) override;
    void discardWaitingInput() override;

    struct Impl;

private:
    explicit TerminalDevice(std::unique_ptr<Impl> impl);
    // Acts on what the signal handlers noted: ends the program for Ctrl+C, SIGTERM and
    // SIGHUP (terminal restored, status 128 + signal), repaints after a resume.
    void serviceSignals();
    // The terminal given back as close() gives it, without ending the program.
    void giveTerminalBack();
    // The terminal given back, then what must outlive the program kept, then the end.
    [[noreturn]] void endBySignal(int signalNumber);
    std::unique_ptr<Impl> impl_;
    std::function<std::string()> beforeEnding_;
};

}  // namespace kova
