#pragma once

#include <optional>
#include <string_view>

namespace kova {

// How a game's deal was dealt. The history ranks the best results of each apart, so that
// an easy deal never beats a shuffled one.
enum class DealOrigin : unsigned char {
    Random,    // the shuffle
    Distance,  // --distancia N: exactly N moves from the ordered cross
    Code,      // --partida CODE, a link, the page's "Otra vez"
    Day,       // the day's deal (--partida hoy)
};

// The word of the history and of the kept game for an origin ("azar", "distancia",
// "codigo", "dia"), and back.
constexpr std::string_view originWord(DealOrigin origin) {
    switch (origin) {
        case DealOrigin::Random: return "azar";
        case DealOrigin::Distance: return "distancia";
        case DealOrigin::Code: return "codigo";
        case DealOrigin::Day: return "dia";
    }
    return "azar";
}

constexpr std::optional<DealOrigin> originOfWord(std::string_view word) {
    for (const DealOrigin origin : {DealOrigin::Random, DealOrigin::Distance, DealOrigin::Code, DealOrigin::Day})
        if (originWord(origin) == word) return origin;
    return std::nullopt;
}

}  // namespace kova
