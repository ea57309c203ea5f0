#pragma once

// Exact distances near the goal, for the tests of what reads distances (the review of a
// solve, the step back to a good position) without the solver's tables: a plain
// breadth-first search over the game's own moves from the ordered cross.

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "puzzle/deal.h"
#include "puzzle/game.h"
#include "puzzle/hints.h"

namespace kova {

// The distance of every position within `depth` moves of the ordered cross, as a hint
// source: Ready with the distance and a move that lowers it; Failed for a position farther
// off. It can also be not ready for its first `lateCalls` questions, as tables that are
// still being got ready are.
class NearGoalDistances final : public HintSource {
public:
    NearGoalDistances(Puzzle puzzle, int depth) {
        const Action moves[] = {Action::MoveLeft, Action::MoveRight, Action::MoveUp, Action::MoveDown};
        Game start;
        start.start(orderedDeal(puzzle), FullHistoryRule::KeepMove);
        std::vector<Game> level = {start};
        distances_[keyOf(start.position(), start.offsets())] = 0;
        for (int d = 1; d <= depth; ++d) {
            std::vector<Game> next;
            for (const Game& game : level)
                for (Action move : moves) {
                    Game moved = game;
                    if (moved.apply(move).outcome == Outcome::Refused) continue;
                    if (distances_.emplace(keyOf(moved.position(), moved.offsets()), d).second) next.push_back(moved);
                }
            level = std::move(next);
        }
    }

    int lateCalls = 0;
    int calls = 0;
    // Not ready either while this says so (a clock's time not come yet).
    std::function<bool()> notReady;

    Hint hintFor(Puzzle, const Board& position, const BarOffsets& offsets) override {
        if (++calls <= lateCalls || (notReady && notReady()))
            return {Hint::Status::Calculating, 0, Action::None, "tabla NUMEROS"};
        const std::optional<int> found = distance(position, offsets);
        if (!found) return {Hint::Status::Failed, 0, Action::None, "sin tablas de pistas"};
        for (Action move : {Action::MoveLeft, Action::MoveRight, Action::MoveUp, Action::MoveDown}) {
            if (*found == 0 || !isMoveAllowed(moveOperator(move), offsets)) continue;
            Board after = position;
            BarOffsets afterOffsets = offsets;
            applyMove(after, afterOffsets, moveOperator(move));
            if (distance(after, afterOffsets) == *found - 1) return {Hint::Status::Ready, *found, move, {}};
        }
        return {Hint::Status::Ready, *found, Action::None, {}};
    }

    std::optional<int> distance(const Board& position, const BarOffsets& offsets) const {
        const auto found = distances_.find(keyOf(position, offsets));
        if (found == distances_.end()) return std::nullopt;
        return found->second;
    }

private:
    using Key = std::pair<Board, int>;
    static Key keyOf(const Board& position, const BarOffsets& offsets) {
        return {position, offsets.xOffset * 3 + offsets.yOffset};
    }
    std::map<Key, int> distances_;
};

// The deal that `moves` make from the ordered cross of `puzzle`.
inline Deal dealAfter(Puzzle puzzle, const std::vector<Action>& moves) {
    Deal deal = orderedDeal(puzzle);
    for (Action move : moves) applyMove(deal.position, deal.offsets, moveOperator(move));
    return deal;
}

}  // namespace kova
