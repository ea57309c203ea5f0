/*
 * Gives the game modes their input as key texts, with clicks turned into the keys they stand for.
 * Both public waits share one loop, which serves the keys queued in PointerKeys before it reads
 * the screen, so the caller must pass the same PointerKeys each time or lose the rest of a drag.
 * boardClickKeys measures a drag once, from its press place to its release place, and arrowAction
 * maps the resulting keys to moves.
 */
#include "modes/game_keys.h"

#include <cstdlib>

#include "console/text.h"
#include "ui/game_screen.h"

namespace kova {

KeyCode normalizeGameKey(const KeyCode& key) { return key.size() == 1 ? toUpper(key) : key; }

namespace {

KeyCode waitForGameKeyUntil(TextScreen& screen, PointerKeys& pointer, const ClickKeys& clickKeys, Instant deadline) {
    for (;;) {
        // Queued keys come out one per call, even when the deadline has already passed.
        if (!pointer.waiting.empty()) {
            KeyCode key = std::move(pointer.waiting.front());
            pointer.waiting.pop_front();
            return normalizeGameKey(key);
        }
        const InputEvent input = deadline == kNoDeadline ? screen.waitForInput() : screen.waitForInputUntil(deadline);
        if (input.empty()) return {};
        if (input.kind == InputKind::Key) return normalizeGameKey(input.key);
        // A click that gives no keys leaves the queue empty, and the wait goes on.
        if (const auto click = pointer.clicks.take(input))
            for (KeyCode& key : clickKeys(*click)) pointer.waiting.push_back(std::move(key));
    }
}

enum class Band { None, Horizontal, Vertical, Both };

Band bandOf(BoardPlace place) {
    const bool horizontal = (place.row == 3 || place.row == 4) && place.col >= 1 && place.col <= 6;
    const bool vertical = (place.col == 3 || place.col == 4) && place.row >= 1 && place.row <= 6;
    if (horizontal && vertical) return Band::Both;
    return horizontal ? Band::Horizontal : vertical ? Band::Vertical : Band::None;
}

// The count must not be negative, as the cast would make it huge; callers pass std::abs. Zero
// gives no keys.
std::vector<KeyCode> steps(const KeyCode& key, int count) { return std::vector<KeyCode>(static_cast<std::size_t>(count), key); }

}  // namespace

KeyCode waitForGameKey(TextScreen& screen, PointerKeys& pointer, const ClickKeys& clickKeys) {
    return waitForGameKeyUntil(screen, pointer, clickKeys, kNoDeadline);
}

KeyCode waitForGameKeyFor(TextScreen& screen, PointerKeys& pointer, const ClickKeys& clickKeys,
                          std::chrono::milliseconds duration) {
    return waitForGameKeyUntil(screen, pointer, clickKeys, screen.now() + duration);
}

std::vector<KeyCode> boardClickKeys(const KeyTexts& keys, const PointerClick& click) {
    const BoardPlace from = boardPlaceAt(click.pressRow, click.pressColumn);
    const BoardPlace to = boardPlaceAt(click.row, click.column);
    // Only the press place has to lie on a band; the release place just sets the distance.
    const Band band = bandOf(from);
    if (band == Band::None) return {};
    const int across = to.col - from.col;
    const int down = to.row - from.row;
    if (across == 0 && down == 0) {
        // A click: the arm moves one step towards the side of the centre clicked on.
        if (band == Band::Horizontal) return {from.col < 3 ? keys.KEY_LEFT : keys.KEY_RIGHT};
        if (band == Band::Vertical) return {from.row < 3 ? keys.KEY_UP : keys.KEY_DOWN};
        return {};
    }
    // A drag: along the horizontal band when it went more across than down (or the press
    // was on that band alone), else along the vertical one.
    const bool alongHorizontal = band == Band::Horizontal || (band == Band::Both && std::abs(across) >= std::abs(down));
    // From row 3, column 3 to row 1, column 5, across is 2 and down is -2: the tie goes to the
    // horizontal band and gives KEY_RIGHT twice.
    if (alongHorizontal) return steps(across < 0 ? keys.KEY_LEFT : keys.KEY_RIGHT, std::abs(across));
    return steps(down < 0 ? keys.KEY_UP : keys.KEY_DOWN, std::abs(down));
}

Action arrowAction(const KeyTexts& keys, const KeyCode& key) {
    if (key == keys.KEY_LEFT) return Action::MoveLeft;
    if (key == keys.KEY_RIGHT) return Action::MoveRight;
    if (key == keys.KEY_UP) return Action::MoveUp;
    if (key == keys.KEY_DOWN) return Action::MoveDown;
    return Action::None;
}

void beepFor(TextScreen& screen, Outcome outcome) {
    const int beeps = outcome == Outcome::Refused ? 1 : outcome == Outcome::HistoryRestarted ? 3 : 0;
    for (int i = 0; i < beeps; ++i) screen.beep();
}

// Names the outcomes that leave the board alone, so any other outcome, a new one included, counts
// as a change.
bool changesPosition(Outcome outcome) {
    return outcome != Outcome::Ignored && outcome != Outcome::Refused;
}

bool endsWithMove(Outcome outcome) { return outcome == Outcome::Moved || outcome == Outcome::HistoryRestarted; }

}  // namespace kova
