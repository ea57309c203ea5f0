#include "support/test_device.h"

#include <algorithm>
#include <cmath>

namespace kova {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}

void TestDevice::pushKeys(const std::vector<KeyCode>& keys) {
    for (const KeyCode& key : keys) pushKey(key);
}

void TestDevice::pushKeyAt(double time, const KeyCode& key) {
    TimedKey timed{time, key};
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](double t, const TimedKey& k) { return t < k.time; });
    keys_.insert(at, timed);
}

void TestDevice::setRandomSequence(std::vector<double> values) {
    randoms_ = std::move(values);
    nextRandom_ = 0;
}

void TestDevice::present(const TextScreen&) { ++presents_; }

KeyCode TestDevice::pollKey() {
    if (!keys_.empty() && keys_.front().time <= now_) {
        KeyCode key = keys_.front().key;
        keys_.pop_front();
        emptyPolls_ = 0;
        return key;
    }
    if (keys_.empty() && stopAfterEmptyPolls_ > 0 && ++emptyPolls_ >= stopAfterEmptyPolls_) throw KeysExhausted();
    advanceClock();
    return {};
}

double TestDevice::clockSeconds() {
    advanceClock();
    return now_;
}

double TestDevice::unit() {
    if (nextRandom_ < randoms_.size()) return randoms_[nextRandom_++];
    lcg_ = lcg_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(lcg_ >> 11) / 9007199254740992.0;
}

void TestDevice::advanceClock() {
    now_ += clockStep_;
    if (now_ >= kSecondsPerDay) now_ -= kSecondsPerDay;
}

}  // namespace kova
