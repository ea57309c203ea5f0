#include "screens/hint_panel.h"

#include <string>

#include "console/screen_text.h"
#include "console/text.h"
#include "screens/side_panel.h"
#include "screens/game_screen.h"

namespace kova {

namespace {

constexpr int kDistanceRow = 10;
constexpr int kKeyRow = 11;
constexpr int kPanelWidth = 21;  // columns 60 to 80
constexpr int kMarkColour = 14;  // yellow

// Code page 437 arrows.
constexpr char kArrowUp = '\x18';
constexpr char kArrowDown = '\x19';
constexpr char kArrowRight = '\x1A';
constexpr char kArrowLeft = '\x1B';

// Where the mark of a move stands: two cells outside the frame, at the end of the band
// the arm moves towards.
struct Mark {
    int row;
    int column;
    int rowStep;     // to the second cell
    int columnStep;
    char arrow;
};

Mark markOf(Action move) {
    switch (move) {
        case Action::MoveLeft: return {12, 4, 1, 0, kArrowLeft};
        case Action::MoveRight: return {12, 47, 1, 0, kArrowRight};
        case Action::MoveUp: return {2, 25, 0, 1, kArrowUp};
        default: return {23, 25, 0, 1, kArrowDown};
    }
}

// The arrows of a move's mark, or blanks in the screen's own colours where it stood.
void drawMark(TextScreen& screen, Action move, char shown) {
    const Mark mark = markOf(move);
    screen.setColours(shown == ' ' ? kPanelTextColour : kMarkColour, kPanelBackground);
    for (int i = 0; i < 2; ++i) {
        screen.moveCursor(mark.row + i * mark.rowStep, mark.column + i * mark.columnStep);
        screen.printText(std::string(1, shown));
    }
}

void printPanelRow(TextScreen& screen, int row, std::string_view text) {
    screen.setColours(kPanelTextColour, kPanelBackground);
    screen.moveCursor(row, kGameScreen.panelColumn);
    screen.printText(leftPart(std::string(text) + spaces(kPanelWidth), kPanelWidth));
}

}  // namespace

void drawHintKey(TextScreen& screen) { drawHotKeys(screen, std::span(&kHintHotKey, 1)); }

void drawHint(TextScreen& screen, GameShown& shown, const Hint& hint) {
    clearHint(screen, shown);
    shown.hint = hint;
    // The answer to P has the focus until the board is drawn again.
    screen.setFocus(kDistanceRow, kGameScreen.panelColumn);
    switch (hint.status) {
        case Hint::Status::Ready: {
            // TRANSLATORS: the hint panel, row 10 from column 60: at most 21 columns.
            printPanelRow(screen, kDistanceRow, fill(screenText("faltan %s"), {std::to_string(hint.distance)}));
            if (hint.move == Action::None) return;
            // TRANSLATORS: the hint panel, row 11 from column 60, before the arrow of the key to
            // press: at most 21 columns.
            printPanelRow(screen, kKeyRow, fill(screenText("tecla %s"), {std::string(1, markOf(hint.move).arrow)}));
            drawMark(screen, hint.move, markOf(hint.move).arrow);
            return;
        }
        case Hint::Status::Calculating:
            // TRANSLATORS: the hint panel, row 10 from column 60: at most 21 columns.
            printPanelRow(screen, kDistanceRow, screenText("calculando..."));
            printPanelRow(screen, kKeyRow, cp437FromUtf8(hint.note));
            return;
        case Hint::Status::Failed: printPanelRow(screen, kDistanceRow, cp437FromUtf8(hint.note)); return;
    }
}

void clearHintKey(TextScreen& screen) { printPanelRow(screen, kHintHotKey.row, ""); }

void clearHint(TextScreen& screen, GameShown& shown) {
    shown.hint.reset();
    printPanelRow(screen, kDistanceRow, "");
    printPanelRow(screen, kKeyRow, "");
    for (Action move : {Action::MoveLeft, Action::MoveRight, Action::MoveUp, Action::MoveDown}) drawMark(screen, move, ' ');
}

}  // namespace kova
