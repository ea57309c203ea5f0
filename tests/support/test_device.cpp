/*
 * Simulates a device on a virtual clock, so waits finish at once. Scripted input sits in `keys_`
 * by arrival time, moves to `waiting_` once due and is popped from there; stops lie in `stops_` in
 * the same order. Both waiting calls turn the program's deadline into a steady moment, work
 * through the stops that come first and then jump `elapsed_` forward through `advanceTo`, which
 * also rings the bells due on the way.
 */
#include "support/test_device.h"

#include <algorithm>
#include <cmath>

#include "console/pc_keys.h"

namespace kova {

namespace {

constexpr double kSecondsPerDay = 86400.0;

double secondsOf(std::chrono::nanoseconds duration) { return std::chrono::duration<double>(duration).count(); }

}  // namespace

void TestDevice::pushKeys(const std::vector<PcKey>& keys) {
    for (const PcKey& key : keys) pushKey(key);
}

void TestDevice::pushKeyAt(double time, const PcKey& key) { pushInputAt(time, keyEvent(key)); }

// The distance from now() is added to the steady clock, so 43201.5 at 43200 lands 1.5 s ahead.
// Nothing wraps at midnight: at 86399, a time of 1 counts as past and becomes now, while 86401
// means two seconds on.
Instant TestDevice::momentOf(double time) const {
    const auto fromNow = std::chrono::nanoseconds(std::llround((time - now()) * 1e9));
    return instant() + std::max(fromNow, std::chrono::nanoseconds(0));
}

void TestDevice::pushInputAt(double time, const InputEvent& input) { queueInput(momentOf(time), input); }

void TestDevice::pushClick(int row, int column) {
    pushPointer(PointerAction::Press, row, column);
    pushPointer(PointerAction::Release, row, column);
}

void TestDevice::pushPaste(const std::string& text) {
    std::string printable;
    for (char c : text)
        if (isTextCharacter(static_cast<unsigned char>(c))) printable += c;
    if (!printable.empty()) queueInput(instant(), textEvent(printable));
}

void TestDevice::queueInput(Instant time, const InputEvent& input) {
    // upper_bound puts input of equal time behind what is already there, which keeps a click's
    // press ahead of its release.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](Instant t, const TimedKey& k) { return t < k.time; });
    keys_.insert(at, TimedKey{time, input});
}

void TestDevice::stopAt(double time, double seconds) {
    const Stop stop{momentOf(time), std::chrono::nanoseconds(std::llround(seconds * 1e9))};
    const auto at = std::upper_bound(stops_.begin(), stops_.end(), stop.at, [](Instant t, const Stop& s) { return t < s.at; });
    stops_.insert(at, stop);
}

bool TestDevice::stopBefore(Instant moment) {
    // At equal times the stop goes before the input, as the comparison is strict.
    if (stops_.empty() || stops_.front().at > moment || (!keys_.empty() && keys_.front().time < stops_.front().at))
        return false;
    const Stop stop = stops_.front();
    stops_.pop_front();
    advanceTo(stop.at);
    const Instant stoppedAt = instant();
    advanceTo(stoppedAt + stop.length);
    // This shifts what steadyAt gives for a deadline, so callers must convert the deadline again
    // after each stop.
    clock_.wasAway(stoppedAt, instant());
    return true;
}

void TestDevice::setRandomSequence(std::vector<double> values) {
    randoms_ = std::move(values);
    nextRandom_ = 0;
}

// Only the day's offset changes; input and stops already queued keep their steady moments.
void TestDevice::setClock(double seconds) { dayAtStart_ = seconds - secondsOf(elapsed_); }

double TestDevice::now() const {
    const double day = std::fmod(dayAtStart_ + secondsOf(elapsed_), kSecondsPerDay);
    return day < 0 ? day + kSecondsPerDay : day;
}

void TestDevice::present(const TextScreen&) { ++presents_; }

// What does not fit in the queue yet is admitted as room is made, as though it came just
// then: a test may script any number of keys at once.
void TestDevice::admitArrived() {
    while (!keys_.empty() && keys_.front().time <= instant() && waiting_.size() < InputQueue::kMostWaiting) {
        InputEvent input = std::move(keys_.front().input);
        keys_.pop_front();
        if (input.kind == InputKind::Text) {
            waiting_.startPaste();
            waiting_.addPasted(input.text);
        } else {
            waiting_.push(std::move(input));
        }
    }
}

InputEvent TestDevice::takeWaiting() {
    emptyPolls_ = 0;
    return waiting_.pop();
}

InputEvent TestDevice::waitForInput(Instant deadline) {
    admitArrived();
    if (!waiting_.empty()) return takeWaiting();
    while (stopBefore(clock_.steadyAt(deadline))) {
    }
    const Instant until = clock_.steadyAt(deadline);
    if (!keys_.empty() && keys_.front().time <= until) {
        advanceTo(keys_.front().time);
        admitArrived();
        return takeWaiting();
    }
    if (keys_.empty()) {
        if (until == kNoDeadline) throw KeysExhausted();
        // Only polls that leave the clock still count here; with a limit of 3, the third in a row
        // throws.
        if (until <= instant() && stopAfterEmptyPolls_ > 0 && ++emptyPolls_ >= stopAfterEmptyPolls_)
            throw KeysExhausted();
    }
    advanceTo(until);
    return {};
}

void TestDevice::pauseUntil(Instant deadline) {
    if (deadline == kNoDeadline) throw std::logic_error("a pause without end");
    while (stopBefore(clock_.steadyAt(deadline))) {
    }
    advanceTo(clock_.steadyAt(deadline));
}

void TestDevice::beep() {
    ++beeps_;
    if (bells_.request(instant())) ++bellsRung_;
}

void TestDevice::acceptPaste(bool accept) {
    // Input already due is admitted under the old setting before it changes.
    admitArrived();
    waiting_.acceptText(accept);
}

double TestDevice::unit() {
    if (nextRandom_ < randoms_.size()) return randoms_[nextRandom_++];
    lcg_ = lcg_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift leaves 53 bits and the divisor is 2^53, so the result is at least 0 and below 1.
    return static_cast<double>(lcg_ >> 11) / 9007199254740992.0;
}

void TestDevice::advanceTo(Instant moment) {
    if (moment <= instant()) return;
    if (moment != kNoDeadline) emptyPolls_ = 0;
    while (bells_.nextDue() <= moment) {
        // The clock steps to each bell's due moment so that ringDue sees that time; max keeps an
        // overdue bell from turning it back.
        elapsed_ = std::max(elapsed_, bells_.nextDue() - Instant{});
        if (bells_.ringDue(instant())) ++bellsRung_;
    }
    elapsed_ = moment - Instant{};
}

}  // namespace kova
