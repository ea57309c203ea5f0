/*
 * Blocks the caller in one poll on standard input, a pipe and a timer descriptor. The pipe and
 * timer are made together by open; waitFor then arms the timer and polls, without reporting what
 * ended the wait. Pipe and timer are non-blocking, so emptying them cannot hang.
 */
#include "terminal/wait_handles.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace kova {

bool WaitHandles::open() {
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    wakeUpRead_ = ends[0];
    wakeUpWrite_ = ends[1];
    // steady_clock is CLOCK_MONOTONIC, so its instants are the timer's absolute times.
    timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer_ >= 0) return true;
    // Gives back the pipe too, so that a failed open leaves the handles at -1.
    close();
    return false;
}

void WaitHandles::close() {
    for (int* handle : {&wakeUpRead_, &wakeUpWrite_, &timer_}) {
        if (*handle >= 0) ::close(*handle);
        *handle = -1;
    }
}

void WaitHandles::drainWakeUps() const {
    char bytes[64];
    while (read(wakeUpRead_, bytes, sizeof bytes) > 0) {
    }
}

void WaitHandles::armTimer(Instant until) const {
    const auto sinceBoot = std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceBoot);
    itimerspec setting{};
    setting.it_value.tv_sec = static_cast<time_t>(seconds.count());
    // The part under a second: 5.25 s on the clock gives tv_sec 5 and tv_nsec 250000000.
    setting.it_value.tv_nsec = static_cast<long>((sinceBoot - seconds).count());
    timerfd_settime(timer_, TFD_TIMER_ABSTIME, &setting, nullptr);
}

void WaitHandles::waitFor(Instant until, bool input) {
    const bool timed = until != kNoDeadline;
    if (timed) {
        // A deadline already passed returns without polling; wake-up bytes stay in the pipe for a
        // later wait.
        if (until <= std::chrono::steady_clock::now()) return;
        armTimer(until);
    }
    // poll skips a negative descriptor, so -1 leaves the terminal out; the timer stands last so
    // that a count of 2 drops it.
    pollfd watched[3] = {{input ? STDIN_FILENO : -1, POLLIN, 0}, {wakeUpRead_, POLLIN, 0}, {timer_, POLLIN, 0}};
    ppoll(watched, timed ? 3 : 2, nullptr, nullptr);
    if (watched[1].revents & POLLIN) drainWakeUps();
    if (timed) {
        std::uint64_t expirations = 0;
        if (read(timer_, &expirations, sizeof expirations) < 0) {
            // Not gone off yet: woken by input or a signal; the next wait sets it anew.
        }
    }
}

}  // namespace kova
