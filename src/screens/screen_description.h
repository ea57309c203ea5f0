#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/device.h"
#include "puzzle/board.h"
#include "puzzle/game.h"
#include "state/screen_state.h"

namespace kova {

// What the screen shows, told in lines of text for a screen reader, written from the
// screen's state and the game's own texts (never read back from the cells). Lines are UTF-8,
// in the language of the texts.

// One line of a description, and what it tells, so that a change is told by what it is
// about rather than by its words.
struct DescribedLine {
    enum class About : unsigned char {
        Screen,         // which screen: the menu's title, the game's mode, the title's name
        Selection,      // the menu's highlighted entry
        Text,           // a help page's texts, figures and footer
        HorizontalArm,  // a row of the horizontal band, cell by cell
        VerticalArm,    // a column of the vertical band
        Move,           // the move that led to the position on screen
        Hint,           // the hint rows: the answer to P, or why there is none
        Progress,       // how far the tables of a hint or a deal are
        MoveList,       // ESTUDIO's list
        RunningScore,   // the score's moves and time while playing
        Deal,           // the score's deal code
        Banner,         // the solved banner
        Result,         // the score's result beside the banner
        Prompt,         // ESTUDIO's prompt row: the prompt, a saved or cancelled record, a notice
        Notice,         // a notice below the menu or on the score's last row
    };
    About about = About::Screen;
    std::string text;

    bool operator==(const DescribedLine&) const = default;
};

struct ScreenDescription {
    std::vector<DescribedLine> lines;
    // On a game screen, the position described: a change then tells only the arm it moved.
    std::optional<Board> board;

    // The lines' texts, in order.
    std::vector<std::string> texts() const;
    bool operator==(const ScreenDescription&) const = default;
};

// The screen `state` shows: the title its name; a menu its title, its selected entry ("NUMEROS,
// 1 de 5") and its notice; a help page its texts, its figures one by one, its footer and the
// page number; a game screen its mode, both arms cell by cell (what stands in each, "vacío"
// for a free cell, "en su sitio" for a piece on its goal cell), the move on screen, the hint
// rows, ESTUDIO's move list, the score (its moves, time and deal; once solved, the result in
// words and the rows beside the banner), the solved banner and ESTUDIO's prompt row. `game`
// is the game of a game screen.
ScreenDescription describeScreen(const ScreenState& state, const Game& game);

// What a screen reader announces when the screen went from `before` to `now`: the lines that
// are new, the move first; of the arms, only the one that moved (the other's centre cells
// are the moved arm's); after a move not ESTUDIO's list, whose new entry is the move; never
// the running score, which is read with the screen. Nothing when nothing changed.
std::vector<std::string> describeChange(const ScreenDescription& before, const ScreenDescription& now);

// Lines said one after another: each its own sentence, with a full stop between them unless a
// line ends with its own.
std::string spokenText(const std::vector<std::string>& lines);

// What a screen reader is told as the screen changes, from one telling to the next: the
// change (describeChange), except that how far tables are coming is told when it starts and
// then at most every kProgressEvery, not at every step; the end is the answer it led to.
class ScreenAnnouncer {
public:
    static constexpr std::chrono::seconds kProgressEvery{5};

    // The lines to announce now that the screen shows `now`, at `time`.
    std::vector<std::string> announce(ScreenDescription now, Instant time);
    const ScreenDescription& told() const { return told_; }
    // Starts afresh: the next screen is told whole.
    void reset() { *this = {}; }

private:
    ScreenDescription told_;
    std::optional<Instant> progressToldAt_;
};

}  // namespace kova
