/*
 * Rings bells one at a time through ringDue, which new requests and later polls share.
 */
#include "console/bell_queue.h"

namespace kova {

bool BellQueue::request(Instant now) {
    if (waiting_ < kMostBellsWaiting) ++waiting_;
    return ringDue(now);
}

bool BellQueue::ringDue(Instant now) {
    if (waiting_ == 0 || now < nextAllowed_) return false;
    --waiting_;
    // Measured from the actual ring, so a late poll cannot bunch bells.
    nextAllowed_ = now + kBellSpacing;
    return true;
}

Instant BellQueue::nextDue() const { return waiting_ == 0 ? kNoDeadline : nextAllowed_; }

}  // namespace kova
