#include "screens/screen_description.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "console/screen_text.h"
#include "language/translate.h"
#include "screens/game_screen.h"

namespace kova {

namespace {

using About = DescribedLine::About;

// A text as a reader hears it: runs of blanks as one, none at either end.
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

// Spaced-out capitals ("R E S U E L T O") as the word they spell.
std::string unspaced(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The directions, as the moves and the hint's keys are told.
const char* directionName(Action move) {
    switch (move) {
        case Action::MoveLeft: return tr("izquierda");
        case Action::MoveRight: return tr("derecha");
        case Action::MoveUp: return tr("arriba");
        case Action::MoveDown: return tr("abajo");
        default: return nullptr;
    }
}

constexpr const char* kGroupNames[] = {N_("vacío"), N_("azul"), N_("marrón"), N_("rojo"), N_("verde")};

// A position as the description reads it: the cells, the goal and the puzzle.
struct Cross {
    const Board& position;
    const Board& goal;
    Puzzle puzzle;
};

std::string pieceName(const Cross& cross, int row, int col) {
    const int value = cross.position[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (value == 0) return tr(kGroupNames[0]);
    const std::string name = cross.puzzle == Puzzle::ColourGroups ? tr(kGroupNames[value]) : std::to_string(value);
    // TRANSLATORS: the screen reader's text: a piece on its goal cell ("7 en su sitio", "azul en su sitio").
    return value == cross.goal[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] ? fill(tr("%s en su sitio"), {name})
                                                                                            : name;
}

// A band of the board, its cells in order: "Brazo horizontal, fila 3: vacío, 3, 4 en su sitio, ...".
DescribedLine bandLine(const Cross& cross, bool horizontal, int line) {
    std::string cells;
    for (int i = 1; i <= 6; ++i) {
        if (i > 1) cells += ", ";
        cells += horizontal ? pieceName(cross, line, i) : pieceName(cross, i, line);
    }
    // TRANSLATORS: the screen reader's text: an arm of the cross, its band (row or column
    // number) and its six cells.
    return {horizontal ? About::HorizontalArm : About::VerticalArm,
            fill(horizontal ? tr("Brazo horizontal, fila %s: %s") : tr("Brazo vertical, columna %s: %s"),
                 {std::to_string(line), cells})};
}

void addBands(const Cross& cross, std::vector<DescribedLine>& lines) {
    for (int row : {3, 4}) lines.push_back(bandLine(cross, true, row));
    for (int col : {3, 4}) lines.push_back(bandLine(cross, false, col));
}

const char* modeName(GameMode mode) {
    switch (mode) {
        case GameMode::Colores: return tr("COLORES");
        case GameMode::Estudio: return tr("ESTUDIO");
        default: return tr("NUMEROS");
    }
}

void describeHint(const Hint& hint, std::vector<DescribedLine>& lines) {
    switch (hint.status) {
        case Hint::Status::Ready:
            lines.push_back({About::Hint, fill(tr("faltan %s"), {std::to_string(hint.distance)})});
            if (const char* key = directionName(hint.move)) lines.push_back({About::Hint, fill(tr("tecla %s"), {key})});
            return;
        case Hint::Status::Calculating:
            lines.push_back({About::Hint, tr("calculando...")});
            if (!hint.note.empty()) lines.push_back({About::Progress, hint.note});
            return;
        case Hint::Status::Failed: lines.push_back({About::Hint, hint.note}); return;
    }
}

// ESTUDIO's list as it stands beside the board: the page of ten entries that holds the entry
// on screen, up to that entry ("1 izquierda, 2 arriba").
void describeMoveList(const MoveHistory& history, std::vector<DescribedLine>& lines) {
    const int current = history.current();
    if (current == 0) return;
    std::string list;
    for (int entry = (current - 1) / 10 * 10 + 1; entry <= current; ++entry) {
        const char* move = directionName(moveAction(history.entry(entry).opText()));
        if (!move) continue;
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "text" + std::string.
        if (!list.empty()) list += ", ";
        list += std::to_string(entry);
        list += ' ';
        list += move;
    }
    // TRANSLATORS: the screen reader's text: ESTUDIO's move list ("1 izquierda, 2 arriba").
    if (!list.empty()) lines.push_back({About::MoveList, fill(tr("Lista: %s"), {list})});
}

// The score while playing: its moves and time, then its deal; once solved, the deal, then
// (after the banner) the result.
void describeRunningScore(const ScoreShown& score, bool solved, std::vector<DescribedLine>& lines) {
    if (!solved) {
        lines.push_back({About::RunningScore, fill(tr("movimientos %s"), {std::to_string(score.moves)})});
        lines.push_back({About::RunningScore, fill(tr("tiempo %s"), {score.time})});
    }
    if (!score.code.empty()) lines.push_back({About::Deal, fill(tr("partida %s"), {score.code})});
}

void describeScoreResult(const ScoreShown& score, std::vector<DescribedLine>& lines) {
    const std::string& time = score.time;
    // TRANSLATORS: the screen reader's text: the score once the puzzle is solved, the moves
    // made and the time taken (as the score shows it, 0:42).
    lines.push_back({About::Result, score.moves == 1 ? fill(tr("Resuelto en 1 movimiento, tiempo %s"), {time})
                                                     // TRANSLATORS: the screen reader's text: the score once the puzzle
                                                     // is solved, the moves made (more than one) and the time taken.
                                                     : fill(tr("Resuelto en %1$s movimientos, tiempo %2$s"),
                                                            {std::to_string(score.moves), time})});
    for (const std::string& row : score.result) lines.push_back({About::Result, row});
    if (!score.notice.empty()) lines.push_back({About::Notice, score.notice});
    // TRANSLATORS: the screen reader's text: the key C beside the solved banner shares the result.
    if (!score.sharedResult.empty() && !score.resultShown) lines.push_back({About::Result, tr("C comparte el resultado")});
    if (score.resultShown) lines.push_back({About::Notice, score.sharedResult});
}

void describePromptRow(const PromptRow& row, std::vector<DescribedLine>& lines) {
    switch (row.shows) {
        case PromptRow::Shows::Nothing: return;
        case PromptRow::Shows::Prompt: {
            std::string prompt = tr("Operador:");
            if (!row.comment.empty()) {
                prompt += ' ';
                prompt += utf8FromCp437(row.comment);
            }
            lines.push_back({About::Prompt, prompt});
            return;
        }
        case PromptRow::Shows::SaveFailure: lines.push_back({About::Prompt, tr("No se pudo guardar KOVA.TXT")}); return;
        // TRANSLATORS: the screen reader's text: ESTUDIO's record was written after its comment.
        case PromptRow::Shows::Saved: lines.push_back({About::Prompt, tr("Operador guardado en KOVA.TXT")}); return;
        // TRANSLATORS: the screen reader's text: the comment prompt was left with Esc, nothing written.
        case PromptRow::Shows::Cancelled: lines.push_back({About::Prompt, tr("Guardar cancelado")}); return;
    }
}

ScreenDescription describeGame(const GameShown& shown, const Game& game) {
    ScreenDescription description;
    std::vector<DescribedLine>& lines = description.lines;
    description.board = game.position();
    lines.push_back({About::Screen, modeName(shown.mode)});
    addBands(Cross{game.position(), game.goal(), game.puzzle()}, lines);
    const MoveHistory& history = game.history();
    const char* move = directionName(moveAction(history.entry(history.current()).opText()));
    // TRANSLATORS: the screen reader's text: the move on the screen, its number and direction.
    if (history.current() > 0 && move)
        lines.push_back({About::Move, fill(tr("Movimiento %s: %s"), {std::to_string(history.current()), move})});
    if (shown.hint) describeHint(*shown.hint, lines);
    if (shown.mode == GameMode::Estudio) describeMoveList(history, lines);
    if (shown.score) describeRunningScore(*shown.score, shown.solved, lines);
    if (shown.solved)
        lines.push_back({About::Banner, unspaced(tr(kBannerTitle)) + ". " + asRead(tr(kBannerPrompt)) + " " +
                                            unspaced(std::string(kBannerKey))});
    // TRANSLATORS: the screen reader's text: the review's key on the solved banner.
    if (shown.solved && shown.reviewOffered) lines.push_back({About::Banner, tr("R: repaso de la partida")});
    if (shown.solved && shown.score) describeScoreResult(*shown.score, lines);
    describePromptRow(shown.promptRow, lines);
    return description;
}

// The review's totals, as its last row gives them, in one line.
std::string reviewTotals(const ReviewShown& review) {
    std::vector<std::string> parts{fill(tr("movimientos %s"), {std::to_string(review.moves)})};
    if (review.optimum)
        parts.push_back(fill(tr("mínimo %1$s (+%2$s)"), {std::to_string(*review.optimum), std::to_string(review.moves - *review.optimum)}));
    if (review.notCloser) parts.push_back(fill(tr("no acercan %s"), {std::to_string(*review.notCloser)}));
    if (!review.time.empty()) parts.push_back(fill(tr("tiempo %s"), {review.time}));
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

// The cursor's move: "Movimiento 4 de 14: abajo, faltan 10, no acerca".
std::string reviewCursor(const ReviewShown& review) {
    std::string text;
    if (review.optimalLine)
        // TRANSLATORS: the screen reader's text: the review's cursor on a step of the optimal line.
        text = fill(tr("Óptimo, paso %1$s de %2$s"), {std::to_string(review.cursor), std::to_string(review.optimalSteps)});
    else if (review.cursor == 0)
        // TRANSLATORS: the screen reader's text: the review's cursor on the start, before any move.
        text = tr("Antes de mover");
    else
        // TRANSLATORS: the screen reader's text: the review's cursor on a move of the game.
        text = fill(tr("Movimiento %1$s de %2$s"), {std::to_string(review.cursor), std::to_string(review.moves)});
    std::vector<std::string> details;
    if (const char* move = directionName(review.move); move && review.cursor > 0) details.emplace_back(move);
    if (review.distance) details.push_back(fill(tr("faltan %s"), {std::to_string(*review.distance)}));
    // TRANSLATORS: the screen reader's text: the review's move brought the cross closer to the goal.
    if (review.closer) details.emplace_back(*review.closer ? tr("acerca") : tr("no acerca"));
    for (std::size_t i = 0; i < details.size(); ++i) {
        text += i == 0 ? ": " : ", ";
        text += details[i];
    }
    return text;
}

ScreenDescription describeReview(const ReviewShown& review) {
    ScreenDescription description;
    std::vector<DescribedLine>& lines = description.lines;
    // TRANSLATORS: the screen reader's text: the review of a solved game, and its puzzle.
    lines.push_back({About::Screen, fill(tr("Repaso de %s"), {modeName(review.mode)})});
    lines.push_back({About::Result, reviewTotals(review)});
    const Board goal = boardFromGrid(layoutsOf(puzzleOf(review.mode)).goal);
    addBands(Cross{review.position, goal, puzzleOf(review.mode)}, lines);
    description.board = review.position;
    lines.push_back({About::Move, reviewCursor(review)});
    if (!review.distance && review.waiting.status != Hint::Status::Ready) describeHint(review.waiting, lines);
    return description;
}

ScreenDescription describeMenu(const MenuShown& menu) {
    ScreenDescription description;
    // TRANSLATORS: the screen reader's text: the menu and its title.
    description.lines.push_back({About::Screen, fill(tr("Menú %s"), {menu.title})});
    if (menu.selected >= 1 && menu.selected <= static_cast<int>(menu.entries.size()))
        // TRANSLATORS: the screen reader's text: the menu's selected entry, its place and
        // how many there are ("NUMEROS, 1 de 5").
        description.lines.push_back({About::Selection, fill(tr("%1$s, %2$s de %3$s"),
                                                            {menu.entries[static_cast<std::size_t>(menu.selected - 1)],
                                                             std::to_string(menu.selected),
                                                             std::to_string(menu.entries.size())})});
    if (!menu.notice.empty()) description.lines.push_back({About::Notice, menu.notice});
    return description;
}

// A help figure, row by row: "1 2; 3 4 5 6; 7 8 9 10; 11 12".
std::string figureText(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        const std::string read = asRead(row);
        if (read.empty()) continue;
        if (!text.empty()) text += "; ";
        text += read;
    }
    return text;
}

ScreenDescription describeHelp(const HelpShown& help) {
    ScreenDescription description;
    std::vector<DescribedLine>& lines = description.lines;
    const auto addFigures = [&] {
        for (std::size_t i = 0; i < help.figures.size(); ++i) {
            const std::string rows = figureText(help.figures[i]);
            // TRANSLATORS: the screen reader's text: the first of two figures side by side, its
            // rows ("1 2; 3 4 5 6; ...").
            const char* left = tr("Figura de la izquierda, fila a fila: %s");
            // TRANSLATORS: the screen reader's text: the second of two figures side by side, its rows.
            const char* right = tr("Figura de la derecha, fila a fila: %s");
            lines.push_back({About::Text, fill(i == 0 ? left : right, {rows})});
        }
    };
    for (std::size_t i = 0; i < help.lines.size(); ++i) {
        if (i == help.figuresAfter) addFigures();
        if (std::string text = asRead(help.lines[i]); !text.empty()) lines.push_back({About::Text, std::move(text)});
    }
    if (help.figuresAfter >= help.lines.size()) addFigures();
    for (const std::string& line : help.footer)
        if (std::string text = asRead(line); !text.empty()) lines.push_back({About::Text, std::move(text)});
    // TRANSLATORS: the screen reader's text: the help page shown and how many there are.
    lines.push_back({About::Text, fill(tr("Página %1$s de %2$s"), {std::to_string(help.page), std::to_string(help.pages)})});
    return description;
}

// The lines of `now` that `before` did not have, as describeChange tells them.
std::vector<DescribedLine> changedLines(const ScreenDescription& before, const ScreenDescription& now) {
    // A change of the position: both bands change in the centre block, so the band that
    // holds every changed cell is the arm that moved, and the other is left untold.
    std::optional<About> quietArm;
    if (before.board && now.board && *before.board != *now.board) {
        bool inHorizontal = true;
        bool inVertical = true;
        for (int row = 1; row <= 6; ++row)
            for (int col = 1; col <= 6; ++col) {
                if ((*before.board)[row][col] == (*now.board)[row][col]) continue;
                inHorizontal = inHorizontal && (row == 3 || row == 4);
                inVertical = inVertical && (col == 3 || col == 4);
            }
        if (inHorizontal) quietArm = About::VerticalArm;
        else if (inVertical) quietArm = About::HorizontalArm;
    }
    std::vector<DescribedLine> fresh;
    for (const DescribedLine& line : now.lines)
        if (line.about != About::RunningScore && std::find(before.lines.begin(), before.lines.end(), line) == before.lines.end())
            fresh.push_back(line);
    const bool moved = std::any_of(fresh.begin(), fresh.end(), [](const DescribedLine& line) { return line.about == About::Move; });
    std::vector<DescribedLine> told;
    std::copy_if(fresh.begin(), fresh.end(), std::back_inserter(told), [](const DescribedLine& line) { return line.about == About::Move; });
    for (const DescribedLine& line : fresh) {
        if (line.about == About::Move || (quietArm && line.about == *quietArm) || (moved && line.about == About::MoveList))
            continue;
        told.push_back(line);
    }
    return told;
}

std::vector<std::string> textsOf(const std::vector<DescribedLine>& lines) {
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const DescribedLine& line : lines) texts.push_back(line.text);
    return texts;
}

bool hasProgress(const std::vector<DescribedLine>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const DescribedLine& line) { return line.about == About::Progress; });
}

}  // namespace

std::vector<std::string> ScreenDescription::texts() const { return textsOf(lines); }

ScreenDescription describeScreen(const ScreenState& state, const Game& game) {
    return std::visit(
        [&game](const auto& shown) -> ScreenDescription {
            using Shown = std::decay_t<decltype(shown)>;
            if constexpr (std::is_same_v<Shown, GameShown>) return describeGame(shown, game);
            else if constexpr (std::is_same_v<Shown, MenuShown>) return describeMenu(shown);
            else if constexpr (std::is_same_v<Shown, HelpShown>) return describeHelp(shown);
            else if constexpr (std::is_same_v<Shown, ReviewShown>) return describeReview(shown);
            else return ScreenDescription{{{About::Screen, "KOVA"}}, std::nullopt};
        },
        state.screen());
}

std::vector<std::string> describeChange(const ScreenDescription& before, const ScreenDescription& now) {
    return textsOf(changedLines(before, now));
}

std::string spokenText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (!text.empty()) text += std::string_view(".!?").find(text.back()) == std::string_view::npos ? ". " : " ";
        text += line;
    }
    return text;
}

std::vector<std::string> ScreenAnnouncer::announce(ScreenDescription now, Instant time) {
    std::vector<DescribedLine> change = changedLines(told_, now);
    // How far tables are: told as it starts, then at most every kProgressEvery.
    const bool started = !hasProgress(told_.lines);
    const bool due = started || !progressToldAt_ || time - *progressToldAt_ >= kProgressEvery;
    if (!hasProgress(now.lines)) {
        progressToldAt_.reset();
    } else if (due && hasProgress(change)) {
        progressToldAt_ = time;
    } else {
        std::erase_if(change, [](const DescribedLine& line) { return line.about == About::Progress; });
    }
    told_ = std::move(now);
    return textsOf(change);
}

}  // namespace kova
