#pragma once

#include <cstdint>
#include <optional>

#include "puzzle/board.h"
#include "puzzle/layouts.h"

namespace kova {

class RandomSource;

// A position to play from: the puzzle, where its pieces lie and where the arms stand. A
// game starts from a deal; the shuffle deals one, the study mode starts from the ordered
// cross, and a deal can be numbered, and so written down, without the solver.
struct Deal {
    Puzzle puzzle = Puzzle::Numbers;
    Board position{};
    BarOffsets offsets{};

    bool operator==(const Deal&) const = default;
};

// The puzzle's ordered cross, both arms centred.
Deal orderedDeal(Puzzle puzzle);

// The ordered cross scrambled by the shuffle, both arms centred.
Deal shuffledDeal(Puzzle puzzle, RandomSource& random);

// True when the moves can reach the deal from the ordered cross: offsets within 0..2,
// exactly the puzzle's twelve pieces on the arms and nothing elsewhere, and for the
// numbered pieces the parity the moves reach at those offsets.
bool isReachable(const Deal& deal);

// The deal's number among the positions of its puzzle (0..positionCount(puzzle) - 1,
// see puzzle/position_index.h); nullopt for a deal that is not reachable.
std::optional<std::uint64_t> indexOfDeal(const Deal& deal);

// The deal of a number; nullopt past the puzzle's last position.
std::optional<Deal> dealAtIndex(Puzzle puzzle, std::uint64_t index);

}  // namespace kova
