/*
 * Turns keys and pointer events into game commands, and tells what an outcome sounds like and
 * means for the board. The input loop hands out the board pointer's pending steps first, one for
 * each call, and waits for new input only when none is left. Keys go through the caller's mapping;
 * pointer events are tried as a click on a hot key, then given to the board.
 */
#include "screens/game_input.h"

#include <cstdlib>

#include "screens/game_screen.h"

namespace kova {

Action arrowAction(PcKey key) {
    if (key == kKeyLeft) return Action::MoveLeft;
    if (key == kKeyRight) return Action::MoveRight;
    if (key == kKeyUp) return Action::MoveUp;
    if (key == kKeyDown) return Action::MoveDown;
    return Action::None;
}

GameCommand panelKeyCommand(std::span<const HotKey> hotKeys, PcKey key) {
    if (const std::optional<GameCommand> command = hotKeyCommand(hotKeys, key)) return *command;
    const Action move = arrowAction(key);
    return move == Action::None ? kIgnoreCommand : GameCommand::play(move);
}

void BoardPointer::press(int row, int column) {
    reset();
    const BoardPlace place = boardPlaceAt(row, column);
    // The bands are two cells wide and cross in the centre: (3, 4) lies on both, (3, 1) on the
    // horizontal one alone, (1, 1) on neither, and then drags and the release are ignored.
    horizontalBand_ = (place.row == 3 || place.row == 4) && place.col >= 1 && place.col <= 6;
    verticalBand_ = (place.col == 3 || place.col == 4) && place.row >= 1 && place.row <= 6;
    pressed_ = horizontalBand_ || verticalBand_;
    pressRow_ = place.row;
    pressCol_ = place.col;
}

void BoardPointer::drag(int row, int column) {
    if (!pressed_) return;
    const BoardPlace place = boardPlaceAt(row, column);
    const int across = place.col - pressCol_;
    const int down = place.row - pressRow_;
    // Once the pointer has left its cell, coming back counts too: the target returns to 0 and the
    // steps already given are followed by opposite ones.
    if (across == 0 && down == 0 && !wandered_) return;
    wandered_ = true;
    // The axis is chosen once, when the pointer first leaves its cell, and kept until the next
    // reset; from the centre, an equal distance both ways goes across.
    if (axis_ == Axis::Undecided) {
        const bool alongHorizontal = !verticalBand_ || (horizontalBand_ && std::abs(across) >= std::abs(down));
        axis_ = alongHorizontal ? Axis::Across : Axis::Down;
    }
    // Measured from the cell pressed on, not from the last event: after 3 cells right and 1 back
    // it is 2, so with 3 steps made nextMove() gives one to the left.
    target_ = axis_ == Axis::Across ? across : down;
}

void BoardPointer::release(int row, int column) {
    if (!pressed_) return;
    // The release place counts as a last drag, which has to come before pressed_ is cleared, as
    // drag() does nothing after that.
    drag(row, column);
    pressed_ = false;
    if (wandered_ || (horizontalBand_ && verticalBand_)) return;
    // A click: one step towards the side of the centre clicked on.
    if (horizontalBand_) {
        axis_ = Axis::Across;
        // A press on this band alone has column 1, 2, 5 or 6, as 3 and 4 are the centre.
        target_ = pressCol_ < 3 ? -1 : 1;
    } else {
        axis_ = Axis::Down;
        target_ = pressRow_ < 3 ? -1 : 1;
    }
}

Action BoardPointer::nextMove() {
    if (made_ == target_) return Action::None;
    const bool forward = made_ < target_;
    made_ += forward ? 1 : -1;
    if (axis_ == Axis::Across) return forward ? Action::MoveRight : Action::MoveLeft;
    return forward ? Action::MoveDown : Action::MoveUp;
}

std::optional<GameCommand> GameInput::next(TextScreen& screen, const KeyCommands& keyCommands,
                                           std::span<const HotKey> hotKeys, Instant deadline) {
    for (;;) {
        if (const Action move = board_.nextMove(); move != Action::None) return GameCommand::play(move);
        // Empty at the deadline, or when the device wakes the wait for the game to look again.
        const InputEvent input = screen.waitForInputUntil(deadline);
        if (input.empty()) return std::nullopt;
        if (input.kind == InputKind::Key) return keyCommands(input.key);
        if (input.kind != InputKind::Pointer) continue;
        if (const auto click = clicks_.take(input)) {
            if (const auto command = hotKeyClicked(hotKeys, *click)) return *command;
        }
        switch (input.action) {
            case PointerAction::Press:
                if (input.button == PointerButton::Left) {
                    board_.press(input.row, input.column);
                } else {
                    // Another button drops the press and any steps still owed.
                    board_.reset();
                }
                break;
            case PointerAction::Drag: board_.drag(input.row, input.column); break;
            case PointerAction::Release: board_.release(input.row, input.column); break;
        }
    }
}

void beepFor(TextScreen& screen, Outcome outcome) {
    const int beeps = outcome == Outcome::Refused ? 1 : outcome == Outcome::HistoryRestarted ? 3 : 0;
    for (int i = 0; i < beeps; ++i) screen.beep();
}

bool changesPosition(Outcome outcome) {
    // Defined by exclusion: an outcome not named here counts as a change.
    return outcome != Outcome::Ignored && outcome != Outcome::Refused;
}

bool endsWithMove(Outcome outcome) { return outcome == Outcome::Moved || outcome == Outcome::HistoryRestarted; }

}  // namespace kova
