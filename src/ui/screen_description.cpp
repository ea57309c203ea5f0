#include "ui/screen_description.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/cp437.h"
#include "language/translate.h"
#include "puzzle/piece_styles.h"
#include "ui/game_screen.h"

namespace kova {

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isDrawing(unsigned char c) { return c >= 0xB0 && c <= 0xDF; }

// Columns `first`..`last` of a row as UTF-8, line and block characters left out, runs of
// blanks as one and no blank at either end.
std::string readText(const TextScreen& screen, int row, int first, int last) {
    std::string out;
    bool blank = false;
    for (int column = first; column <= std::min(last, screen.width()); ++column) {
        const unsigned char c = screen.cell(row, column).character;
        if (c == ' ' || c == 0 || c == 0xFF || isDrawing(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        appendUtf8(out, cp437ToUnicode(c));
    }
    return out;
}

std::string readRow(const TextScreen& screen, int row) { return readText(screen, row, 1, screen.width()); }

// Spaced-out capitals ("R E S U E L T O") as the word they spell.
std::string unspaced(std::string text) {
    std::erase(text, ' ');
    return text;
}

// A text as readText gives it from the screen: runs of blanks as one, none at either end.
std::string asRead(std::string_view text) {
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The value that `shown` (as readText reads it) has in the place of the "%s" of `pattern`:
// what stands between the texts before and after the place, without the blanks around it.
// None when `shown` is not the pattern; an empty value for a pattern without a place that
// `shown` is.
std::optional<std::string> patternValue(const std::string& shown, std::string_view pattern) {
    const std::size_t place = pattern.find("%s");
    if (place == std::string_view::npos) return shown == asRead(pattern) ? std::optional<std::string>("") : std::nullopt;
    const std::string before = asRead(pattern.substr(0, place));
    const std::string after = asRead(pattern.substr(place + 2));
    if (shown.size() <= before.size() + after.size() || !shown.starts_with(before) || !shown.ends_with(after))
        return std::nullopt;
    return asRead(shown.substr(before.size(), shown.size() - before.size() - after.size()));
}

bool showsPattern(const std::string& shown, std::string_view pattern) { return patternValue(shown, pattern).has_value(); }

// The directions, as the moves and the hint's arrows are told.
const char* moveName(std::string_view op) {
    if (op == kMoveLeft) return tr("izquierda");
    if (op == kMoveRight) return tr("derecha");
    if (op == kMoveUp) return tr("arriba");
    if (op == kMoveDown) return tr("abajo");
    return nullptr;
}

const char* arrowName(unsigned char arrow) {
    switch (arrow) {
        case 0x18: return tr("arriba");
        case 0x19: return tr("abajo");
        case 0x1A: return tr("derecha");
        case 0x1B: return tr("izquierda");
        default: return nullptr;
    }
}

constexpr const char* kGroupNames[] = {N_("vacío"), N_("azul"), N_("marrón"), N_("rojo"), N_("verde")};

std::string pieceName(const Game& game, int row, int col) {
    const int value = game.position()[row][col];
    if (value == 0) return tr(kGroupNames[0]);
    const std::string name = game.puzzle() == Puzzle::ColourGroups ? tr(kGroupNames[value]) : std::to_string(value);
    // TRANSLATORS: the screen reader's text: a piece on its goal cell ("7 en su sitio", "azul en su sitio").
    return value == game.goal()[row][col] ? fill(tr("%s en su sitio"), {name}) : name;
}

// A band of the board, its cells in order: "Brazo horizontal, fila 3: vacío, 3, 4 en su sitio, ...".
// `cell(i)` names its i-th cell.
template <typename CellName>
std::string bandLine(bool horizontal, int line, CellName cell) {
    std::string cells;
    for (int i = 1; i <= 6; ++i) {
        if (i > 1) cells += ", ";
        cells += cell(i);
    }
    // TRANSLATORS: the screen reader's text: an arm of the cross, its band (row or column
    // number) and its six cells.
    return fill(horizontal ? tr("Brazo horizontal, fila %s: %s") : tr("Brazo vertical, columna %s: %s"),
                {std::to_string(line), cells});
}

std::string bandLine(const Game& game, bool horizontal, int line) {
    return bandLine(horizontal, line,
                    [&](int i) { return horizontal ? pieceName(game, line, i) : pieceName(game, i, line); });
}

// The board read from the screen alone: each band cell's label.
std::string screenBandLine(const TextScreen& screen, bool horizontal, int line) {
    return bandLine(horizontal, line, [&](int i) {
        const int row = horizontal ? line : i, col = horizontal ? i : line;
        const std::string label = readText(screen, kGameScreen.boardTop + 3 * row + 1, kGameScreen.boardLeft + 6 * col + 2,
                                           kGameScreen.boardLeft + 6 * col + 3);
        return label.empty() ? std::string("-") : label;
    });
}


bool isCount(std::string_view text) { return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos; }

// A time as the score shows it: "0:42", "1:02:03".
bool isClock(std::string_view text) {
    return isCount(text.substr(0, 1)) && text.find_first_not_of("0123456789:") == std::string_view::npos;
}

// The moves of a score row "movimientos 12", or none.
std::optional<std::string> scoreMoves(const std::string& row) {
    std::optional<std::string> moves = patternValue(row, tr("movimientos %s"));
    return moves && isCount(*moves) ? moves : std::nullopt;
}

// The time of a score row "tiempo 0:42", or none.
std::optional<std::string> scoreTime(const std::string& row) {
    std::optional<std::string> time = patternValue(row, tr("tiempo %s"));
    return time && isClock(*time) ? time : std::nullopt;
}

// Once solved: the moves made and the time taken in words, then the rows beside the banner.
void describeScoreResult(const TextScreen& screen, const std::string& moves, const std::string& time,
                         std::vector<std::string>& lines) {
    // TRANSLATORS: the screen reader's text: the score once the puzzle is solved, the moves
    // made and the time taken (as the score shows it, 0:42).
    lines.push_back(moves == "1" ? fill(tr("Resuelto en 1 movimiento, tiempo %s"), {time})
                                 // TRANSLATORS: the screen reader's text: the score once the puzzle
                                 // is solved, the moves made (more than one) and the time taken.
                                 : fill(tr("Resuelto en %1$s movimientos, tiempo %2$s"), {moves, time}));
    for (int row = kScoreRows.optimum; row <= kScoreRows.solved; ++row) {
        const std::string text = readText(screen, row, kGameScreen.panelColumn, 80);
        if (!text.empty()) lines.push_back(text);
    }
    const std::string notice = readRow(screen, kScoreRows.notice);
    if (!notice.empty()) lines.push_back(notice);
}

bool isGameScreen(const TextScreen& screen) {
    return screen.width() == 80 && screen.cell(kGameScreen.boardTop + 2, kGameScreen.boardLeft + 4).character == 0xC9 &&
           screen.cell(kGameScreen.boardTop + 21, kGameScreen.boardLeft + 4).character == 0xC8;
}

void describeGame(const TextScreen& screen, const Game* game, std::vector<std::string>& lines) {
    const int panel = kGameScreen.panelColumn;
    const bool study = readText(screen, kGameScreen.listTop - 1, panel, 80) == asRead(tr("estudio"));
    lines.push_back(study ? tr("ESTUDIO") : readText(screen, 8, panel, 80));
    if (game) {
        for (int row : {3, 4}) lines.push_back(bandLine(*game, true, row));
        for (int col : {3, 4}) lines.push_back(bandLine(*game, false, col));
        const MoveHistory& history = game->history();
        const char* move = moveName(history.entry(history.current()).opText());
        // TRANSLATORS: the screen reader's text: the move on the screen, its number and direction.
        if (history.current() > 0 && move) lines.push_back(fill(tr("Movimiento %s: %s"), {std::to_string(history.current()), move}));
    } else {
        for (int row : {3, 4}) lines.push_back(screenBandLine(screen, true, row));
        for (int col : {3, 4}) lines.push_back(screenBandLine(screen, false, col));
    }
    // The hint panel: the distance, and the key of the next move as a word.
    const std::string distance = readText(screen, 10, panel, 80);
    if (showsPattern(distance, tr("faltan %s")) || distance == asRead(tr("calculando..."))) {
        lines.push_back(distance);
        const std::string key = readText(screen, 11, panel, 80);
        const char* arrow = nullptr;
        for (int column = panel; column <= 80 && !arrow; ++column) arrow = arrowName(screen.cell(11, column).character);
        if (arrow && showsPattern(key, tr("tecla %s"))) lines.push_back(fill(tr("tecla %s"), {arrow}));
        else if (!key.empty()) lines.push_back(key);
    }
    if (study) {
        std::string list;
        for (int row = kGameScreen.listTop + 1; row <= kGameScreen.listTop + 10; ++row) {
            const std::string number = readText(screen, row, panel - 1, panel + 3);
            const char* move = moveName(screen.text(row, panel + 5, 2));
            if (number.empty() || !move) continue;
            list += (list.empty() ? "" : ", ") + number + " " + move;
        }
        // TRANSLATORS: the screen reader's text: ESTUDIO's move list ("1 izquierda, 2 arriba").
        if (!list.empty()) lines.push_back(fill(tr("Lista: %s"), {list}));
    }
    const int banner = panel - 3;
    const std::string solvedWord = unspaced(tr("R E S U E L T O"));
    const bool solved = unspaced(readText(screen, 18, banner, 80)) == solvedWord;
    // The score: its moves and time while playing (once solved, told with the result), its deal.
    const std::string movesRow = readText(screen, kScoreRows.moves, panel, 80);
    const std::string timeRow = readText(screen, kScoreRows.time, panel, 80);
    const std::optional<std::string> moves = scoreMoves(movesRow), time = scoreTime(timeRow);
    const bool scored = moves && time;
    if (scored && !solved) lines.insert(lines.end(), {movesRow, timeRow});
    const std::string code = readText(screen, kScoreRows.code, panel, 80);
    if (scored && showsPattern(code, tr("partida %s"))) lines.push_back(code);
    if (solved)
        lines.push_back(solvedWord + ". " + readText(screen, 20, banner, 80) + " " + unspaced(readText(screen, 21, banner, 80)));
    if (scored && solved) describeScoreResult(screen, *moves, *time, lines);
    // ESTUDIO's prompt row: the prompt and what has been typed, or the notice a save left.
    if (!study) return;
    std::string prompt = readText(screen, 23, 1, 80);
    if (prompt.size() > 1 && prompt.back() == '_') prompt.pop_back();
    while (!prompt.empty() && prompt.back() == ' ') prompt.pop_back();
    if (!prompt.empty()) lines.push_back(prompt);
}

// The main menu's box: its title row, then an entry a row, the highlighted one selected.
bool describeMenu(const TextScreen& screen, std::vector<std::string>& lines) {
    for (int top = 1; top <= kScreenRows; ++top)
        for (int left = 1; left <= screen.width(); ++left) {
            if (screen.cell(top, left).character != 0xDA || screen.cell(top + 2, left).character != 0xC3) continue;
            std::vector<std::string> entries;
            int selected = 0;
            for (int row = top + 3; row <= kScreenRows && screen.cell(row, left).character == 0xB3; ++row) {
                entries.push_back(readText(screen, row, left + 1, screen.width()));
                if (screen.cell(row, left + 1).background == 7) selected = static_cast<int>(entries.size());
            }
            if (entries.empty()) continue;
            // TRANSLATORS: the screen reader's text: the menu and its title.
            lines.push_back(fill(tr("Menú %s"), {readText(screen, top + 1, left + 1, screen.width())}));
            if (selected == 0) return true;
            // TRANSLATORS: the screen reader's text: the menu's selected entry, its place and
            // how many there are ("NUMEROS, 1 de 5").
            lines.push_back(fill(tr("%1$s, %2$s de %3$s"), {entries[static_cast<std::size_t>(selected - 1)],
                                                             std::to_string(selected), std::to_string(entries.size())}));
            return true;
        }
    return false;
}

}  // namespace

std::vector<std::string> describeScreen(const TextScreen& screen, const Game* game) {
    std::vector<std::string> lines;
    if (isGameScreen(screen)) {
        describeGame(screen, game, lines);
        return lines;
    }
    if (describeMenu(screen, lines)) return lines;
    for (int row = 1; row <= kScreenRows; ++row) {
        const std::string text = readRow(screen, row);
        if (text.empty()) continue;
        // The title's caption, "K O V A", is the name.
        lines.push_back(text == "K O V A" ? "KOVA" : text);
    }
    // A figure of & alone is no text.
    std::erase_if(lines, [](const std::string& line) { return line.find_first_not_of("& ") == std::string::npos; });
    return lines;
}

std::vector<std::string> describeChange(const std::vector<std::string>& before, const std::vector<std::string>& now) {
    std::vector<std::string> changed;
    for (const std::string& line : now) {
        // The running score's moves and time are read with the screen only: the time would
        // speak every second, the moves after every move beside the move itself.
        if (scoreMoves(line) || scoreTime(line)) continue;
        if (std::find(before.begin(), before.end(), line) == before.end()) changed.push_back(line);
    }
    return changed;
}

}  // namespace kova
