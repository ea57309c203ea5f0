#pragma once

#include <string>

#include "puzzle/board.h"
#include "puzzle/layouts.h"

namespace kova {

enum class Action;

// An optimal hint: how far the goal is and which move of a shortest way comes next.
struct Hint {
    enum class Status {
        Ready,        // `distance` and `move` hold the answer
        Calculating,  // the tables are being loaded or built; `note` says how far
        Failed,       // there are no tables; `note` says why, in one panel line
    };
    Status status = Status::Failed;
    int distance = 0;  // moves left to the goal
    Action move{};     // the next move of a shortest solution; Action::None at the goal
    std::string note;

    bool operator==(const Hint&) const = default;
};

// Where hints come from. Asking may start getting the tables ready and must return at
// once; a hint that is not ready yet says so.
class HintSource {
public:
    virtual ~HintSource() = default;
    // The hint for `position` of a game of `puzzle`.
    virtual Hint hintFor(Puzzle puzzle, const Board& position, const BarOffsets& offsets) = 0;
};

}  // namespace kova
