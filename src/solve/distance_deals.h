#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "puzzle/distance_deal.h"
#include "puzzle/game.h"
#include "puzzle/random_source.h"
#include "solve/geometry.h"

namespace kova::solve {

// Deals of a chosen difficulty: random positions exactly `distance` moves from the ordered
// cross, the distance proven by an exact solver.

// God's numbers: no position is farther from the ordered cross.
inline constexpr int kNumberedMaxDistance = kNumberedGodsNumber;
inline constexpr int kColourMaxDistance = kColourGodsNumber;

int maxDistance(Puzzle puzzle);

// An exact solver: the moves of a shortest solution of a reachable state.
using ShortestSolution = std::function<std::vector<int>(const CrossState&)>;

// A random position of `puzzle` at `distance` (1 to its maxDistance; a farther distance
// counts as the farthest). A random position is drawn and solved: when it lies as far or
// farther, the deal is the position `distance` moves before the end of its shortest
// solution (every part of a shortest way is one); when it lies one or two moves short, a
// random neighbour one move farther, while there is one; else another position is drawn.
// The farthest positions are too rare to be met that way (NUMEROS at 43 and 44, one
// position in 365 000; COLORES at 31 and 32, one in 3 500) and come from farPositions.
// The solver has the last word: the deal returned is solved once more and lies at
// exactly that distance.
CrossState stateAtDistance(Puzzle puzzle, const ShortestSolution& solve, int distance, RandomSource& random);
// The same with the farthest positions given: `far` is farPositions(puzzle, distance)
// (none at other distances), for a program that loads them when they are needed.
CrossState stateAtDistance(Puzzle puzzle, const ShortestSolution& solve, int distance, RandomSource& random,
                           std::span<const std::uint32_t> far);
// Whether a deal at `distance` is drawn from farPositions.
bool hasFarPositions(Puzzle puzzle, int distance);

// Every position of `puzzle` at `distance` when that is one of the farthest two (NUMEROS
// 43 and 44, COLORES 31 and 32), as numbers of the deal codes' numbering
// (puzzle/deal_code.h); none at other distances.
std::span<const std::uint32_t> farPositions(Puzzle puzzle, int distance);

}  // namespace kova::solve
