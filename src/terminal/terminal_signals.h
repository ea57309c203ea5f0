#pragma once

#include <signal.h>

#include <array>

namespace kova {

// The signals the terminal device answers. Their handlers only take note and wake the
// device's wait (a byte down the wake-up pipe); the device acts on the notes on the main
// thread, between two uses of the terminal library, never inside one.
//  - SIGINT, SIGTERM, SIGHUP, SIGQUIT end the program (terminal restored, status 128 + signal).
//  - SIGTSTP (and Ctrl+Z) stops it, the terminal given back meanwhile; SIGCONT resumes it.
//  - SIGWINCH: the window changed size.
class TerminalSignals {
public:
    // Ours before the library's: it installs handlers only where a signal is still at its
    // default. Each handler writes a byte to `wakeUpWrite`.
    void install(int wakeUpWrite);
    void restore();

    // The signal that asks the program to end, or 0.
    static int endSignal();
    // Asks to end as `signalNumber` would (Ctrl+C read as a key, a terminal gone).
    static void askToEnd(int signalNumber);
    static bool stopAsked();
    // Whether the program was resumed or the window resized since the last call.
    static bool takeResumedOrResized();
    static void noteResumed();
    // Whether a continue has come since the last call. A SIGSTOP, which no handler sees,
    // shows only so: by the continue that ends it.
    static bool takeContinued();

    // Stops the program as the default action of SIGTSTP would, unless a continue has come
    // since the stop was asked for (it cancels a stop not yet acted on, as it does a stop
    // signal still pending: kill -TSTP and then kill -CONT leave the program running).
    // Returns once continued.
    void stopUnlessCancelled();

private:
    static constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    std::array<struct sigaction, kEndSignals.size()> previousEndActions_{};
    struct sigaction previousContinueAction_ {};
    struct sigaction previousResizeAction_ {};
    struct sigaction previousStopAction_ {};
    bool stopHandled_ = false;  // false where the program was started with stops ignored
    bool installed_ = false;
};

}  // namespace kova
