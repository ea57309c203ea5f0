#pragma once

#include <cstdint>
#include <random>

// The random source: a 64-bit Mersenne Twister seeded from the clock, with a second
// source of entropy mixed in so that two runs started in the same hundredth of a
// second still differ.
class RandomSource {
public:
    void seed(double clockSeconds);
    // Uniform in [0, 1): 53 random bits, so the result is never 1.
    double unit();

private:
    std::mt19937_64 generator_{0};
};
