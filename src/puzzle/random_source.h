#pragma once

#include <random>

namespace kova {

// Where the shuffle takes its random numbers from.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Seeds the source from a real number (the program passes the clock, in seconds).
    virtual void seed(double seed) = 0;
    // The next number, uniform in [0, 1); never 1.
    virtual double unit() = 0;
};

// The game's random source: a 64-bit Mersenne Twister seeded from the clock, with a second
// source of entropy mixed in so that two runs started in the same hundredth of a second
// still differ.
class SeededRandom final : public RandomSource {
public:
    void seed(double clockSeconds) override;
    // 53 random bits, so the result is never 1.
    double unit() override;

private:
    std::mt19937_64 generator_{0};
};

}  // namespace kova
