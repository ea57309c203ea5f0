/*
 * Waits on a second thread for ending signals and device changes, and posts SDL events for them.
 * holdEndSignals has to come first, so that a signal stays pending for the signalfd instead of
 * taking its default action. start then opens the descriptors and the thread polls them until stop
 * wakes it through a pipe.
 */
#include "window/window_watch.h"

#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>

namespace kova {

namespace {

constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Setting the descriptor to -1 makes a second call harmless, so stop can be called by hand and
// again by the destructor.
void closeFile(int& file) {
    if (file >= 0) ::close(file);
    file = -1;
}

void pushEvent(std::uint32_t type, int code) {
    SDL_Event event{};
    event.type = type;
    event.user.code = code;
    SDL_PushEvent(&event);
}

// The mask and the signalfd share this set: a signal read from the signalfd but not blocked would
// still be delivered in the ordinary way.
sigset_t endSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signalNumber : kEndSignals) sigaddset(&ending, signalNumber);
    return ending;
}

}  // namespace

bool WindowWatch::holdEndSignals() {
    const sigset_t ending = endSignals();
    return pthread_sigmask(SIG_BLOCK, &ending, nullptr) == 0;
}

bool WindowWatch::start(std::uint32_t eventType) {
    const sigset_t ending = endSignals();
    // Non-blocking, so that the read loop in watch ends when no signal is left instead of hanging
    // there.
    signals_ = signalfd(-1, &ending, SFD_CLOEXEC | SFD_NONBLOCK);
    int stop[2];
    if (signals_ < 0 || pipe2(stop, O_CLOEXEC) != 0) {
        closeFile(signals_);
        return false;
    }
    stopRead_ = stop[0];
    stopWrite_ = stop[1];
    // Without /dev/input (a container, say) pads come only as SDL finds them itself.
    devices_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (devices_ >= 0 && inotify_add_watch(devices_, "/dev/input", IN_CREATE | IN_DELETE | IN_ATTRIB) < 0)
        closeFile(devices_);
    thread_ = std::thread([this, eventType] { watch(eventType); });
    return true;
}

void WindowWatch::watch(std::uint32_t eventType) const {
    for (;;) {
        std::array<pollfd, 3> waits = {{{stopRead_, POLLIN, 0}, {signals_, POLLIN, 0}, {devices_, POLLIN, 0}}};
        const nfds_t count = devices_ >= 0 ? 3 : 2;
        if (poll(waits.data(), count, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Stopping is looked at first, so signals that arrive together with it are not posted.
        if (waits[0].revents != 0) return;
        signalfd_siginfo taken{};
        while (read(signals_, &taken, sizeof taken) == static_cast<ssize_t>(sizeof taken))
            pushEvent(eventType, static_cast<int>(taken.ssi_signo));
        if (count == 3 && waits[2].revents != 0) {
            alignas(inotify_event) char changes[4096];
            // The details are thrown away: reading just empties the queue, or poll would return at
            // once again. Several changes read together become one event, and its code 0 is no
            // signal's number.
            while (read(devices_, changes, sizeof changes) > 0) {
            }
            pushEvent(eventType, 0);
        }
    }
}

void WindowWatch::stop() {
    if (thread_.joinable()) {
        const char byte = 0;
        // The byte makes stopRead_ readable, which ends the poll and lets the join return. Without
        // it the thread could wait for ever, and so would a join.
        if (write(stopWrite_, &byte, 1) == 1) thread_.join();
        else thread_.detach();
    }
    closeFile(stopRead_);
    closeFile(stopWrite_);
    closeFile(signals_);
    closeFile(devices_);
}

}  // namespace kova
