#include "ui/screen_description.h"

#include <algorithm>
#include <string_view>

#include "console/cp437.h"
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

std::string_view moveName(std::string_view op) {
    if (op == kMoveLeft) return "izquierda";
    if (op == kMoveRight) return "derecha";
    if (op == kMoveUp) return "arriba";
    if (op == kMoveDown) return "abajo";
    return {};
}

std::string_view arrowName(unsigned char arrow) {
    switch (arrow) {
        case 0x18: return "arriba";
        case 0x19: return "abajo";
        case 0x1A: return "derecha";
        case 0x1B: return "izquierda";
        default: return {};
    }
}

constexpr std::string_view kGroupNames[] = {"vacío", "azul", "marrón", "rojo", "verde"};

std::string pieceName(const Game& game, int row, int col) {
    const int value = game.position()[row][col];
    if (value == 0) return std::string(kGroupNames[0]);
    std::string name = game.puzzle() == Puzzle::ColourGroups ? std::string(kGroupNames[value]) : std::to_string(value);
    if (value == game.goal()[row][col]) name += " en su sitio";
    return name;
}

// A band of the board, its cells in order: "fila 3: vacío, 3, 4 en su sitio, ...".
std::string bandLine(const Game& game, bool horizontal, int line) {
    std::string text = horizontal ? "fila " : "columna ";
    text += std::to_string(line) + ":";
    for (int i = 1; i <= 6; ++i) {
        text += i == 1 ? " " : ", ";
        text += horizontal ? pieceName(game, line, i) : pieceName(game, i, line);
    }
    return text;
}

// The board read from the screen alone: each band cell's label.
std::string screenBandLine(const TextScreen& screen, bool horizontal, int line) {
    std::string text = horizontal ? "fila " : "columna ";
    text += std::to_string(line) + ":";
    for (int i = 1; i <= 6; ++i) {
        const int row = horizontal ? line : i, col = horizontal ? i : line;
        const std::string label = readText(screen, kGameScreen.boardTop + 3 * row + 1, kGameScreen.boardLeft + 6 * col + 2,
                                           kGameScreen.boardLeft + 6 * col + 3);
        text += i == 1 ? " " : ", ";
        text += label.empty() ? "-" : label;
    }
    return text;
}

bool isGameScreen(const TextScreen& screen) {
    return screen.width() == 80 && screen.cell(kGameScreen.boardTop + 2, kGameScreen.boardLeft + 4).character == 0xC9 &&
           screen.cell(kGameScreen.boardTop + 21, kGameScreen.boardLeft + 4).character == 0xC8;
}

void describeGame(const TextScreen& screen, const Game* game, std::vector<std::string>& lines) {
    const int panel = kGameScreen.panelColumn;
    const bool study = readText(screen, kGameScreen.listTop - 1, panel, 80) == "estudio";
    lines.push_back(study ? "ESTUDIO" : readText(screen, 8, panel, 80));
    if (game) {
        for (int row : {3, 4}) lines.push_back("Brazo horizontal, " + bandLine(*game, true, row));
        for (int col : {3, 4}) lines.push_back("Brazo vertical, " + bandLine(*game, false, col));
        const MoveHistory& history = game->history();
        const std::string_view move = moveName(history.entry(history.current()).opText());
        if (history.current() > 0 && !move.empty())
            lines.push_back("Movimiento " + std::to_string(history.current()) + ": " + std::string(move));
    } else {
        for (int row : {3, 4}) lines.push_back("Brazo horizontal, " + screenBandLine(screen, true, row));
        for (int col : {3, 4}) lines.push_back("Brazo vertical, " + screenBandLine(screen, false, col));
    }
    // The hint panel: the distance, and the key of the next move as a word.
    const std::string distance = readText(screen, 10, panel, 80);
    if (distance.rfind("faltan", 0) == 0 || distance.rfind("calculando", 0) == 0) {
        lines.push_back(distance);
        const std::string key = readText(screen, 11, panel, 80);
        const std::string_view arrow = arrowName(screen.cell(11, panel + 6).character);
        if (key.rfind("tecla", 0) == 0 && !arrow.empty()) lines.push_back("tecla " + std::string(arrow));
        else if (!key.empty()) lines.push_back(key);
    }
    if (study) {
        std::string list;
        for (int row = kGameScreen.listTop + 1; row <= kGameScreen.listTop + 10; ++row) {
            const std::string number = readText(screen, row, panel - 1, panel + 3);
            const std::string_view move = moveName(screen.text(row, panel + 5, 2));
            if (number.empty() || move.empty()) continue;
            list += (list.empty() ? "Lista: " : ", ") + number + " " + std::string(move);
        }
        if (!list.empty()) lines.push_back(list);
    }
    const int banner = panel - 3;
    if (unspaced(readText(screen, 18, banner, 80)) == "RESUELTO")
        lines.push_back("RESUELTO. " + readText(screen, 20, banner, 80) + " " + unspaced(readText(screen, 21, banner, 80)));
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
            lines.push_back("Menú " + readText(screen, top + 1, left + 1, screen.width()));
            if (selected > 0)
                lines.push_back(entries[static_cast<std::size_t>(selected - 1)] + ", " + std::to_string(selected) + " de " +
                                std::to_string(entries.size()));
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
    for (const std::string& line : now)
        if (std::find(before.begin(), before.end(), line) == before.end()) changed.push_back(line);
    return changed;
}

}  // namespace kova
