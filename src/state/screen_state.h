#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "puzzle/hints.h"
#include "puzzle/layouts.h"
#include "state/game_mode.h"

namespace kova {

// What the screen shows and what it means, as one value: which screen is up and what stands
// on it. Each screen writes its part as it goes (its loop keeps its shape: every wait for
// input finds the value up to date), and whatever must know the screen reads this rather
// than the cells: the kept game, the screen reader's description, the page. On a game
// screen the board and its history are the game's own (Game, puzzle/game.h); the part here
// is what is shown beside them, as a save is the history and what the interface shows.
//
// An element that must survive a restart or be read aloud is a field here, then a line of
// the kept game's codec (saved/kept_game.cpp) or of the description (screens/screen_description.cpp).
// Texts are UTF-8 unless they say otherwise.

// The title animation.
struct TitleShown {
    bool operator==(const TitleShown&) const = default;
};

// A boxed selection menu: its title and entries as shown, without the blanks around them,
// the highlighted entry, and a notice below the box (a kept game that could not be taken up).
struct MenuShown {
    std::string title;
    std::vector<std::string> entries;
    int selected = 1;  // 1..entries.size()
    std::string notice;

    bool operator==(const MenuShown&) const = default;
};

// A help page: its number of how many, its texts top to bottom (the header's, then the
// page's), the figures it draws side by side after the first `figuresAfter` of them (the
// left one first; each a cross, row by row: "1 2", "3 4 5 6", ...), and the footer's two
// lines.
struct HelpShown {
    int page = 1;
    int pages = 1;
    std::vector<std::string> lines;
    std::size_t figuresAfter = 0;
    std::vector<std::vector<std::string>> figures;
    std::vector<std::string> footer;

    bool operator==(const HelpShown&) const = default;
};

// The most characters a comment takes.
inline constexpr int kCommentMaxLength = 25;

// The row under ESTUDIO's board where the comment prompt opens: blank, the prompt with what
// has been typed, or the notice of a record that could not be written. It holds one of them
// at a time: the prompt takes the notice's place, and the notice comes only once the prompt
// has closed. Once closed, and until the next key, it also says how the prompt ended.
struct PromptRow {
    enum class Shows : unsigned char {
        Nothing,
        Prompt,       // the prompt, with `comment`
        SaveFailure,  // "No se pudo guardar KOVA.TXT"
        Saved,        // blank: the record was just written
        Cancelled,    // blank: the prompt was just left with Esc
    };
    Shows shows = Shows::Nothing;
    std::string comment;  // the prompt's text, code page 437; empty unless it shows the prompt

    bool promptOpen() const { return shows == Shows::Prompt; }
    void openPrompt(std::string text) {
        shows = Shows::Prompt;
        comment = std::move(text);
    }
    // Closes the prompt, or ends the notice, with what the row tells now.
    void show(Shows what) {
        shows = what;
        comment.clear();
    }

    bool operator==(const PromptRow&) const = default;
};

// The score of NUMEROS and COLORES (--marcador) beside the board: the moves made and the time
// played as shown, the deal's code, and once solved the rows beside the banner as shown; a
// notice about the history on the last row. Once the solved game is in the history, the
// result to share (its hot key C on the panel), and whether the last row shows it.
struct ScoreShown {
    int moves = 0;
    std::string time;  // "0:42"
    std::string code;       // "3KPG-5X5X"; empty for a deal without one
    std::vector<std::string> result;
    std::string notice;
    std::string sharedResult;
    bool resultShown = false;

    bool operator==(const ScoreShown&) const = default;
};

// A game screen of NUMEROS, COLORES or ESTUDIO.
struct GameShown {
    explicit GameShown(GameMode gameMode = GameMode::Numeros) : mode(gameMode) {}

    GameMode mode;
    // A deal at a distance waits for its tables: the ordered cross stands on the board, the
    // hint rows say how far the tables are, and no game is played yet.
    bool waitingForDeal = false;
    // The hint rows: the answer to P, how far its tables are, or why there are none.
    std::optional<Hint> hint;
    // The solved banner, waiting for Enter.
    bool solved = false;
    std::optional<ScoreShown> score;  // with the score on
    // The banner offers the review of the solve (R, with the score on).
    bool reviewOffered = false;
    PromptRow promptRow;              // ESTUDIO

    Puzzle puzzle() const { return puzzleOf(mode); }
    // Whether the game on screen is one to keep when the program is ended: dealt, and not
    // solved.
    bool inPlay() const { return !waitingForDeal && !solved; }

    bool operator==(const GameShown&) const = default;
};

// The review of a solve (R on the solved banner with the score on, kova --repaso): its
// totals and what its cursor shows, as shown: a move of the game (or a step of the optimal
// line), the move that led there, how far the goal then was and whether that move brought
// the cross closer, and that position, drawn small beside the chart. Distances not known yet
// are missing, and `waiting` says why.
struct ReviewShown {
    GameMode mode = GameMode::Numeros;
    int moves = 0;
    std::optional<int> optimum;
    std::optional<int> notCloser;     // the moves that did not bring the cross closer, once all are known
    std::string time;                 // the time played ("1:23"); empty when not known
    Hint waiting{Hint::Status::Ready, 0, Action{}, {}};
    bool optimalLine = false;         // the cursor walks the optimal line, not the game
    int cursor = 0;                   // the move or step shown; 0 is the start
    int optimalSteps = 0;             // the optimal line's length, once known
    Action move{};                    // the move that led to the position shown
    std::optional<int> distance;
    std::optional<bool> closer;
    Board position{};

    bool operator==(const ReviewShown&) const = default;
};

// The screen: one of these at a time, the title's before anything is drawn.
class ScreenState {
public:
    using Screen = std::variant<TitleShown, MenuShown, HelpShown, GameShown, ReviewShown>;

    // Puts `shown` on screen in place of what was there; the part to write as it changes.
    template <typename Shown>
    Shown& show(Shown shown) {
        return screen_.emplace<Shown>(std::move(shown));
    }

    // The part on screen when it is a `Shown`, or null.
    template <typename Shown>
    const Shown* get() const {
        return std::get_if<Shown>(&screen_);
    }
    const Screen& screen() const { return screen_; }

    // Whether the screen waits for text typed (a prompt is open), for a front end that
    // offers a field to type in.
    bool textWanted() const {
        const GameShown* game = get<GameShown>();
        return game && game->promptRow.promptOpen();
    }

    bool operator==(const ScreenState&) const = default;

private:
    Screen screen_;
};

}  // namespace kova
