#include "terminal/terminal_signals.h"

#include <errno.h>
#include <pthread.h>
#include <unistd.h>

namespace kova {

namespace {

volatile sig_atomic_t gEndSignal = 0;
volatile sig_atomic_t gStopAsked = 0;  // Ctrl+Z or SIGTSTP, not yet acted on
volatile sig_atomic_t gResumed = 0;
volatile sig_atomic_t gContinued = 0;  // SIGCONT, whoever stopped the program
volatile sig_atomic_t gResized = 0;
int gWakeUpWrite = -1;

// A byte down the wake-up pipe, which the device's one blocking poll watches, so that a
// signal that comes just before the wait still ends it at once.
void wakeUp() {
    const int savedErrno = errno;
    const char byte = 0;
    if (gWakeUpWrite >= 0 && write(gWakeUpWrite, &byte, 1) < 0) {
        // The pipe is full: a wake-up is waiting already.
    }
    errno = savedErrno;
}

extern "C" void onEndSignal(int signalNumber) {
    gEndSignal = signalNumber;
    wakeUp();
}
extern "C" void onContinue(int) {
    gStopAsked = 0;
    gResumed = 1;
    gContinued = 1;
    wakeUp();
}
// A handler that stopped from within the library, or on another thread beside it, could
// leave the terminal half given back: the stop is only noted here.
extern "C" void onStop(int) {
    gStopAsked = 1;
    wakeUp();
}
extern "C" void onResize(int) {
    gResized = 1;
    wakeUp();
}

}  // namespace

void TerminalSignals::install(int wakeUpWrite) {
    gWakeUpWrite = wakeUpWrite;
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &action, &previousEndActions_[i]);
    // A stop and a continue that come at once are taken in the order they came: each holds
    // the other back while its handler runs. Else the kernel, delivering both on one return
    // to the program, runs the later one's handler first, inside the earlier one's, and the
    // earlier one's note is the one that stands.
    struct sigaction continueAction = action;
    continueAction.sa_handler = onContinue;
    sigaddset(&continueAction.sa_mask, SIGTSTP);
    sigaction(SIGCONT, &continueAction, &previousContinueAction_);
    // Resizes are ours too: with a handler in place the library installs none of its own,
    // so it never reads the window size by itself.
    action.sa_handler = onResize;
    sigaction(SIGWINCH, &action, &previousResizeAction_);
    installed_ = true;
    // Stops are ours as well, and again the library installs no handler of its own. A
    // program started with stops ignored (by a shell without job control) is not stopped.
    sigaction(SIGTSTP, nullptr, &previousStopAction_);
    if (previousStopAction_.sa_handler == SIG_IGN && !(previousStopAction_.sa_flags & SA_SIGINFO)) return;
    action.sa_handler = onStop;
    sigaddset(&action.sa_mask, SIGCONT);
    sigaction(SIGTSTP, &action, nullptr);
    stopHandled_ = true;
}

void TerminalSignals::restore() {
    if (!installed_) return;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &previousEndActions_[i], nullptr);
    sigaction(SIGCONT, &previousContinueAction_, nullptr);
    if (stopHandled_) sigaction(SIGTSTP, &previousStopAction_, nullptr);
    stopHandled_ = false;
    sigaction(SIGWINCH, &previousResizeAction_, nullptr);
    installed_ = false;
    gWakeUpWrite = -1;
}

int TerminalSignals::endSignal() { return gEndSignal; }

void TerminalSignals::askToEnd(int signalNumber) { gEndSignal = signalNumber; }

bool TerminalSignals::stopAsked() { return gStopAsked != 0; }

bool TerminalSignals::takeResumedOrResized() {
    if (!gResized && !gResumed) return false;
    gResized = 0;
    gResumed = 0;
    return true;
}

void TerminalSignals::noteResumed() { gResumed = 1; }

bool TerminalSignals::takeContinued() {
    if (!gContinued) return false;
    gContinued = 0;
    return true;
}

void TerminalSignals::stopUnlessCancelled() {
    // Stops and continues are held back from the look at the note to the stop's own
    // signal, and once let through the kernel lets the last of them decide: a continue
    // after the stop's signal cancels it, a stop meanwhile is the same stop, and a continue
    // already waiting (it came after the note) leaves the program running. Unheld, a stop
    // coming in between would stop the program there, and this one, made after the
    // continue that ended that stop, would stop it again.
    sigset_t held, previous, pending;
    sigemptyset(&held);
    sigaddset(&held, SIGTSTP);
    sigaddset(&held, SIGCONT);
    pthread_sigmask(SIG_BLOCK, &held, &previous);
    struct sigaction defaultStop {}, ours {};
    defaultStop.sa_handler = SIG_DFL;
    sigemptyset(&defaultStop.sa_mask);
    sigaction(SIGTSTP, &defaultStop, &ours);
    sigemptyset(&pending);
    sigpending(&pending);
    if (gStopAsked && sigismember(&pending, SIGCONT) != 1) raise(SIGTSTP);
    gStopAsked = 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);  // stops here, until continued
    sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace kova
