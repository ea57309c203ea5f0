/*
 * Mixes the clock with system entropy to seed a 64-bit generator, then scales its output to
 * fractions.
 */
#include "puzzle/random_source.h"

#include <chrono>
#include <cmath>

namespace kova {

void SeededRandom::seed(double clockSeconds) {
    std::random_device entropy;
    // Rounded to hundredths of a second: 1.23 gives 123.
    const auto clockPart = static_cast<std::uint64_t>(std::llround(clockSeconds * 100.0));
    const auto timePart = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq sequence{static_cast<std::uint32_t>(clockPart), static_cast<std::uint32_t>(clockPart >> 32),
                           entropy(), entropy(), static_cast<std::uint32_t>(timePart),
                           static_cast<std::uint32_t>(timePart >> 32)};
    generator_.seed(sequence);
}

// Dropping 11 of the 64 bits leaves 53, which a double holds exactly; the largest result is 1 -
// 2^-53.
double SeededRandom::unit() { return static_cast<double>(generator_() >> 11) * 0x1.0p-53; }

}  // namespace kova
