#pragma once

#include <functional>
#include <optional>
#include <span>

#include "console/pc_key.h"
#include "console/pointer_clicks.h"
#include "console/text_screen.h"
#include "screens/game_command.h"
#include "screens/side_panel.h"
#include "puzzle/game.h"

namespace kova {

// The move of an arrow key, or Action::None for any other key.
Action arrowAction(PcKey key);

// A game screen's meaning of a key: the command of its panel's hot key (a letter in either
// case), else an arrow's move; every other key is ignored (kIgnoreCommand).
GameCommand panelKeyCommand(std::span<const HotKey> hotKeys, PcKey key);

// The pointer on the board of a game screen. A click on a cell of the horizontal band left
// of the centre block moves the arm one step left, right of it right; on the vertical band
// above it up, below it down; the centre block and places off the bands give nothing. A
// press on a band dragged along it moves the arm one step for each cell the pointer
// crosses, as it crosses it: along the horizontal band when it went more across than down
// (or the press was on that band alone), else along the vertical one. The steps past the
// end of travel are the arrows' refusals.
class BoardPointer {
public:
    // A left press, a drag and a release, on screen cells (row, column).
    void press(int row, int column);
    void drag(int row, int column);
    void release(int row, int column);
    // The next move the pointer has given and the arm has not made yet, or Action::None.
    Action nextMove();
    // Forgets the press and the moves still to come.
    void reset() { *this = {}; }

private:
    enum class Axis : unsigned char { Undecided, Across, Down };
    bool pressed_ = false;
    bool wandered_ = false;  // the pointer left the cell it was pressed on
    bool horizontalBand_ = false;
    bool verticalBand_ = false;
    int pressRow_ = 0;  // the board cell pressed on
    int pressCol_ = 0;
    Axis axis_ = Axis::Undecided;
    int target_ = 0;  // steps along the axis the pointer asks for (negative: left or up)
    int made_ = 0;    // of those, the ones given already
};

// A game screen's reading of its input: each key by the screen's meaning of it, a click on
// a hot key of its panel as that hot key's command, and the pointer on the board as moves.
class GameInput {
public:
    using KeyCommands = std::function<GameCommand(PcKey)>;

    // The next command: of a key (every key gives one, kIgnoreCommand included), of a click
    // on a hot key, or a move of the board pointer; nothing once `deadline` has passed, or
    // when the device wakes the wait early (Device::waitForInput).
    // Text and other pointer input are passed over.
    std::optional<GameCommand> next(TextScreen& screen, const KeyCommands& keyCommands,
                                    std::span<const HotKey> hotKeys, Instant deadline = kNoDeadline);

private:
    ClickTracker clicks_;
    BoardPointer board_;
};

// What the game modes sound for an action: one beep for a refusal, three for a history
// that was full.
void beepFor(TextScreen& screen, Outcome outcome);

// True when the outcome changed the position on the board.
bool changesPosition(Outcome outcome);

// True when the outcome ends a key loop of the game modes: a move made, or one that found
// the history full.
bool endsWithMove(Outcome outcome);

}  // namespace kova
