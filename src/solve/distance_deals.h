#pragma once

#include <cstdint>
#include <span>

#include "puzzle/random_source.h"
#include "solve/geometry.h"
#include "solve/solver.h"

namespace kova::solve {

// Deals of a chosen difficulty: random positions exactly `distance` moves from the ordered
// cross, the distance proven by the exact solvers.

// God's numbers: no position is farther from the ordered cross.
inline constexpr int kNumberedMaxDistance = 44;
inline constexpr int kColourMaxDistance = 32;

// A random NUMEROS position at `distance` (1..44). Up to 42 moves: a random position, solved;
// when it lies as far or farther, the position `distance` moves before the end of its
// shortest solution (every part of a shortest way is one), and when it lies up to two moves
// short, a random neighbour one move farther, as long as there is one; else another
// position. The 5 901 positions at 43 and 44 are too rare to be met that way (one in
// 365 000): they come from a list of them (farNumberedPositions).
CrossState numberedAtDistance(const NumberedSolver& solver, int distance, RandomSource& random);

// A random COLORES position at `distance` (1..32), every one of them alike likely: the
// distance table lists them all.
CrossState colourAtDistance(const ColourSolver& solver, int distance, RandomSource& random);

// Every NUMEROS position 43 or 44 moves from the ordered cross, as numbers of the deal
// codes' numbering (puzzle/deal_code.h), those at 43 first, each part in ascending order.
// Found by a complete breadth-first search (bench/plain_bfs.cpp).
std::span<const std::uint32_t> farNumberedPositions(int distance);

}  // namespace kova::solve
