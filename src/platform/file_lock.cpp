/*
 * Polls a lock with tries that never wait, sleeping longer between them until the deadline.
 */
#include "platform/file_lock.h"

#include <algorithm>

namespace kova::platform {

bool lockBefore(FileSystem& files, int file, std::chrono::steady_clock::time_point deadline,
                EndSignalGuard& signals) {
    using Clock = std::chrono::steady_clock;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        switch (files.tryLock(file)) {
            case LockAttempt::Locked:
            case LockAttempt::Unsupported: return true;
            case LockAttempt::Failed: return false;
            case LockAttempt::Busy: break;
        }
        // Checked after a try, so a deadline already past still gets one attempt.
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return false;
        if (signals.waitFor(std::min<Clock::duration>(pause, deadline - now))) return false;
        // Sleeps run 1, 2, 4, 8, 16, then 32 ms.
        pause = std::min(pause * 2, std::chrono::milliseconds(32));
    }
}

}  // namespace kova::platform
