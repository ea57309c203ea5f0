#include "solve/distance_deals.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "puzzle/deal_code.h"

namespace kova::solve {

namespace {

// The farthest a random position may lie short of the distance wanted and still be
// climbed from.
constexpr int kClimb = 2;

std::size_t below(RandomSource& random, std::size_t count) {
    return std::min(count - 1, static_cast<std::size_t>(random.unit() * static_cast<double>(count)));
}

// A position drawn alike from all reachable ones: any offset pair, any order of the
// pieces (of the numbered pieces, of the parity reachable there).
CrossState randomState(Puzzle puzzle, RandomSource& random) {
    const bool colours = puzzle == Puzzle::ColourGroups;
    CrossState state;
    state.offset = static_cast<int>(below(random, kOffsetCount));
    for (std::size_t slot = 0; slot < kSlotCount; ++slot)
        state.pieceAt[slot] = static_cast<std::uint8_t>(colours ? slot / 3 : slot);
    for (std::size_t slot = kSlotCount - 1; slot > 0; --slot) std::swap(state.pieceAt[slot], state.pieceAt[below(random, slot + 1)]);
    if (!colours && isOddArrangement(state) != geometry().oddOffset[static_cast<std::size_t>(state.offset)])
        std::swap(state.pieceAt[10], state.pieceAt[11]);
    return state;
}

int distanceOf(const ShortestSolution& solve, const CrossState& state) { return static_cast<int>(solve(state).size()); }

// A neighbour of `state` (at `distance`) one move farther, drawn at random; none when every
// neighbour is nearer.
std::optional<CrossState> fartherNeighbour(const ShortestSolution& solve, const CrossState& state, int distance,
                                           RandomSource& random) {
    std::vector<CrossState> farther;
    for (int move = 0; move < kMoveCount; ++move) {
        if (geometry().target[static_cast<std::size_t>(state.offset)][static_cast<std::size_t>(move)] < 0) continue;
        const CrossState next = movedState(state, move);
        if (distanceOf(solve, next) == distance + 1) farther.push_back(next);
    }
    if (farther.empty()) return std::nullopt;
    return farther[below(random, farther.size())];
}

// A position at `distance` reached from a random one, or none when the one drawn does not
// lead there.
std::optional<CrossState> fromRandomState(Puzzle puzzle, const ShortestSolution& solve, int distance, RandomSource& random) {
    CrossState state = randomState(puzzle, random);
    const std::vector<int> moves = solve(state);
    int at = static_cast<int>(moves.size());
    if (at >= distance) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(at - distance); ++i) state = movedState(state, moves[i]);
        return state;
    }
    if (at + kClimb < distance) return std::nullopt;
    for (; at < distance; ++at) {
        const std::optional<CrossState> next = fartherNeighbour(solve, state, at, random);
        if (!next) return std::nullopt;
        state = *next;
    }
    return state;
}

}  // namespace

int maxDistance(Puzzle puzzle) { return puzzle == Puzzle::ColourGroups ? kColourMaxDistance : kNumberedMaxDistance; }

bool hasFarPositions(Puzzle puzzle, int distance) { return distance >= maxDistance(puzzle) - 1; }

CrossState stateAtDistance(Puzzle puzzle, const ShortestSolution& solve, int distance, RandomSource& random) {
    return stateAtDistance(puzzle, solve, distance, random, farPositions(puzzle, std::clamp(distance, 0, maxDistance(puzzle))));
}

CrossState stateAtDistance(Puzzle puzzle, const ShortestSolution& solve, int distance, RandomSource& random,
                           std::span<const std::uint32_t> far) {
    distance = std::clamp(distance, 0, maxDistance(puzzle));
    for (;;) {
        std::optional<CrossState> found;
        if (!far.empty()) {
            const Deal deal = dealOfNumber(far[below(random, far.size())]);
            found = stateFromBoard(deal.position, deal.offsets);
        } else {
            found = fromRandomState(puzzle, solve, distance, random);
        }
        if (found && distanceOf(solve, *found) == distance) return *found;
    }
}

}  // namespace kova::solve
