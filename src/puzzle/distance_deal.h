#pragma once

#include <string>

#include "puzzle/deal_code.h"
#include "puzzle/hints.h"
#include "puzzle/random_source.h"

namespace kova {

// God's numbers: no position lies farther from the ordered cross (kova-solve --census).
inline constexpr int kNumberedGodsNumber = 44;
inline constexpr int kColourGodsNumber = 32;
// The farthest deal `--distancia` asks for; COLORES deals its own farthest in its place.
inline constexpr int kMaxDealDistance = kNumberedGodsNumber;

// What asking for a deal at a distance gave: the deal, or that the solver's tables are
// still being got ready (`note` says how far), or why there are none (`note`).
struct DistanceDeal {
    Hint::Status status = Hint::Status::Failed;
    Deal deal;
    std::string note;
};

// Where deals of a chosen difficulty come from: a random position exactly `distance` moves
// from the ordered cross of `puzzle`, proven by the exact solver (a distance past the
// puzzle's God's number counts as that). Asking may start getting the tables ready and
// then returns at once, saying so; once they are there it takes milliseconds.
class DistanceDealSource {
public:
    virtual ~DistanceDealSource() = default;
    virtual DistanceDeal dealAt(Puzzle puzzle, int distance, RandomSource& random) = 0;
};

}  // namespace kova
