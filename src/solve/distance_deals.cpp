#include "solve/distance_deals.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "puzzle/deal_code.h"
#include "solve/spaces.h"

namespace kova::solve {

namespace {

// The farthest a random position may lie short of the distance wanted and still be
// climbed from.
constexpr int kClimb = 2;

std::size_t below(RandomSource& random, std::size_t count) {
    return std::min(count - 1, static_cast<std::size_t>(random.unit() * static_cast<double>(count)));
}

// A NUMEROS position drawn alike from all reachable ones: any offset pair, any order of
// the pieces of the parity reachable there.
CrossState randomNumberedState(RandomSource& random) {
    CrossState state;
    state.offset = static_cast<int>(below(random, kOffsetCount));
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) state.pieceAt[slot] = static_cast<std::uint8_t>(slot);
    for (std::size_t slot = kSlotCount - 1; slot > 0; --slot) std::swap(state.pieceAt[slot], state.pieceAt[below(random, slot + 1)]);
    if (isOddArrangement(state) != geometry().oddOffset[static_cast<std::size_t>(state.offset)])
        std::swap(state.pieceAt[10], state.pieceAt[11]);
    return state;
}

int distanceOf(const NumberedSolver& solver, const CrossState& state) { return static_cast<int>(solver.solve(state).size()); }

// A neighbour of `state` (at `distance`) one move farther, drawn at random; none when every
// neighbour is nearer.
std::optional<CrossState> fartherNeighbour(const NumberedSolver& solver, const CrossState& state, int distance,
                                           RandomSource& random) {
    std::vector<CrossState> farther;
    for (int move = 0; move < kMoveCount; ++move) {
        if (geometry().target[static_cast<std::size_t>(state.offset)][static_cast<std::size_t>(move)] < 0) continue;
        const CrossState next = movedState(state, move);
        if (distanceOf(solver, next) == distance + 1) farther.push_back(next);
    }
    if (farther.empty()) return std::nullopt;
    return farther[below(random, farther.size())];
}

// A position at `distance` reached from a random one, or none when the one drawn does not
// lead there.
std::optional<CrossState> tryNumbered(const NumberedSolver& solver, int distance, RandomSource& random) {
    CrossState state = randomNumberedState(random);
    const std::vector<int> moves = solver.solve(state);
    int at = static_cast<int>(moves.size());
    if (at >= distance) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(at - distance); ++i) state = movedState(state, moves[i]);
        return state;
    }
    if (at + kClimb < distance) return std::nullopt;
    for (; at < distance; ++at) {
        const std::optional<CrossState> next = fartherNeighbour(solver, state, at, random);
        if (!next) return std::nullopt;
        state = *next;
    }
    return state;
}

CrossState stateOfDealNumber(std::uint32_t number) {
    const CodedDeal deal = dealOfNumber(number);
    return stateFromBoard(deal.position, deal.offsets);
}

}  // namespace

CrossState numberedAtDistance(const NumberedSolver& solver, int distance, RandomSource& random) {
    distance = std::clamp(distance, 0, kNumberedMaxDistance);
    for (;;) {
        std::optional<CrossState> found;
        if (distance > 42) {
            const std::span<const std::uint32_t> far = farNumberedPositions(distance);
            found = stateOfDealNumber(far[below(random, far.size())]);
        } else {
            found = tryNumbered(solver, distance, random);
        }
        // The solver has the last word on every deal.
        if (found && distanceOf(solver, *found) == distance) return *found;
    }
}

CrossState colourAtDistance(const ColourSolver& solver, int distance, RandomSource& random) {
    distance = std::clamp(distance, 0, kColourMaxDistance);
    const std::span<const std::uint8_t> table = solver.table().bytes();
    const auto wanted = static_cast<std::uint8_t>(distance);
    const auto count = static_cast<std::size_t>(std::count(table.begin(), table.end(), wanted));
    std::size_t skip = below(random, count);
    for (std::size_t index = 0; index < table.size(); ++index) {
        if (table[index] != wanted) continue;
        if (skip-- == 0) return ColourSpace().stateAt(index);
    }
    return orderedState(true);  // not reached: the table holds every distance up to 32
}

}  // namespace kova::solve
