#include "screens/review_screen.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/pointer_clicks.h"
#include "console/screen_text.h"
#include "console/text.h"
#include "puzzle/board.h"
#include "puzzle/deal_code.h"
#include "puzzle/layouts.h"
#include "puzzle/piece_styles.h"
#include "puzzle/solve_review.h"
#include "saved/score_book.h"
#include "screens/side_panel.h"

namespace kova {

namespace {

// The chart's frame and what stands inside it.
constexpr int kFrameTop = 2;
constexpr int kFrameBottom = 22;
constexpr int kFrameLeft = 2;
constexpr int kFrameRight = 57;
constexpr int kChartTop = 3;
constexpr int kChartRows = 16;  // rows 3 to 18, two levels a row
constexpr int kChartBottom = kChartTop + kChartRows - 1;
constexpr int kLevels = 2 * kChartRows;
constexpr int kMarkRow = 19;     // the marks, and the cursor's arrow
constexpr int kNumberRow = 20;   // the moves' numbers, every ten
constexpr int kLabelColumn = 4;  // the distances' figures, two columns
constexpr int kAxisColumn = 6;
constexpr int kFirstColumn = 7;  // the moves' columns
constexpr int kColumns = 50;

// The panel beside it.
constexpr int kPanel = kGameScreen.panelColumn;
constexpr int kPanelWidth = 21;
constexpr int kTitleRow = 2;
constexpr int kNameRow = 3;
constexpr int kModeRow = 4;
constexpr int kCrossTop = 5;  // the small cross's frame, rows 5 to 12, columns 60 to 79
constexpr int kInfoRow = 14;  // three rows: the move, its distance, whether it brought the cross closer
constexpr int kTotalsRow = 24;

// Colours, the PC's by number.
constexpr int kFieldColour = 3;    // cyan, as the board's field
constexpr int kFrameColour = 1;    // blue on the field
constexpr int kOptimalColour = 2;  // green: up to the optimal line
constexpr int kExtraColour = 1;    // blue: above it
constexpr int kMarkColour = 4;     // red: a move that did not bring the cross closer
constexpr int kCursorColour = 7;   // light grey: the cursor's column
constexpr int kTitleColour = 14;   // yellow
constexpr int kLegendMark = 0xFE;  // a small square, in each colour

constexpr char kLowerHalf = '\xDC';
constexpr char kFullBlock = '\xDB';
constexpr char kMarkArrow = '\x1E';    // a triangle pointing up at the column
constexpr char kCursorArrow = '\x18';  // an arrow pointing up at it

constexpr std::chrono::milliseconds kRefresh{250};   // while the tables are being got ready
constexpr std::chrono::milliseconds kFillSlice{20};  // asking for distances, between two looks at the keys

constexpr char kArrows[] = {'\x1B', '\x1A', '\x18', '\x19'};  // Left, Right, Up, Down in code page 437

char arrowOf(Action move) {
    switch (move) {
        case Action::MoveLeft: return kArrows[0];
        case Action::MoveRight: return kArrows[1];
        case Action::MoveUp: return kArrows[2];
        case Action::MoveDown: return kArrows[3];
        default: return ' ';
    }
}

// The review's hot keys, on the panel's rows 18 to 22.
enum class ReviewCommand { None, Back, Forward, PreviousMark, NextMark, Optimal, Leave };

struct ReviewKey {
    int row;
    std::string_view letter;
    std::string_view rest;
    ReviewCommand command;
};

constexpr ReviewKey kReviewKeys[] = {
    {18, "A", N_("nterior "), ReviewCommand::Back},
    {19, "S", N_("iguiente "), ReviewCommand::Forward},
    // TRANSLATORS: the review's panel, after the arrows Up and Down in column 60 (to the
    // previous or next move marked as not bringing the cross closer): at most 19 columns.
    {20, "\x18\x19", N_(" marcas "), ReviewCommand::NextMark},
    // TRANSLATORS: the review's panel, after the letter O in column 60 (an optimal line from
    // the start, step by step): at most 20 columns. The keys stay the same in every language.
    {21, "O", N_("ptimo "), ReviewCommand::Optimal},
    {22, "ESC", "", ReviewCommand::Leave},
};

std::string keyRest(const ReviewKey& key) { return key.rest.empty() ? std::string() : screenText(key.rest); }

ReviewCommand keyCommand(PcKey key) {
    const PcKey upper = key.upperCased();
    if (upper == kKeyLeft || upper == PcKey('A')) return ReviewCommand::Back;
    if (upper == kKeyRight || upper == PcKey('S')) return ReviewCommand::Forward;
    if (upper == kKeyUp) return ReviewCommand::PreviousMark;
    if (upper == kKeyDown) return ReviewCommand::NextMark;
    if (upper == PcKey('O')) return ReviewCommand::Optimal;
    if (upper == kKeyEsc || upper == kKeyEnter) return ReviewCommand::Leave;
    return ReviewCommand::None;
}

void printAtIn(TextScreen& screen, int row, int column, int foreground, int background, std::string_view text) {
    screen.setColours(foreground, background);
    screen.moveCursor(row, column);
    screen.printText(text);
}

void printPanelRow(TextScreen& screen, int row, std::string_view text) {
    printAtIn(screen, row, kPanel, kPanelTextColour, kPanelBackground,
              leftPart(std::string(text) + spaces(kPanelWidth), kPanelWidth));
}

std::string boxRow(char left, char fill, char right, int inside) {
    return left + std::string(static_cast<std::size_t>(inside), fill) + right;
}

// A double frame around a cyan field.
void drawFrame(TextScreen& screen, int top, int left, int bottom, int right) {
    const int inside = right - left - 1;
    printAtIn(screen, top, left, kFrameColour, kFieldColour, boxRow('\xC9', '\xCD', '\xBB', inside));
    for (int row = top + 1; row < bottom; ++row)
        printAtIn(screen, row, left, kFrameColour, kFieldColour, boxRow('\xBA', ' ', '\xBA', inside));
    printAtIn(screen, bottom, left, kFrameColour, kFieldColour, boxRow('\xC8', '\xCD', '\xBC', inside));
}

// The chart's caption in its frame's top line, and the colours' legend in its bottom line.
void drawCaptions(TextScreen& screen) {
    // TRANSLATORS: the review's chart, in its frame's top line from column 4: what it shows
    // (the moves still to go after each move): at most 50 columns.
    std::string caption = screenText("faltan, movimiento a movimiento");
    // Padded in place: GCC 12 warns falsely (-Wrestrict) on " " + std::string in Release.
    caption.insert(caption.begin(), ' ');
    caption += ' ';
    printAtIn(screen, kFrameTop, kLabelColumn, kFrameColour, kFieldColour, caption);
    const struct {
        int colour;
        const char* text;
    } legend[] = {
        // TRANSLATORS: the review chart's legend, in its frame's bottom line: the green part of
        // a bar, up to the optimal line: at most 12 columns.
        {kOptimalColour, N_("óptimo")},
        // TRANSLATORS: the review chart's legend: the blue part of a bar, above the optimal
        // line: at most 12 columns.
        {kExtraColour, N_("de más")},
        // TRANSLATORS: the review chart's legend: the red mark of a move that did not bring the
        // cross closer: at most 14 columns.
        {kMarkColour, N_("no acerca")},
    };
    screen.moveCursor(kFrameBottom, kLabelColumn);
    for (const auto& item : legend) {
        screen.setColours(kFrameColour, kFieldColour);
        screen.printText(" ");
        screen.setColours(item.colour, kFieldColour);
        screen.printText(std::string(1, static_cast<char>(item.colour == kMarkColour ? kMarkArrow : kLegendMark)));
        screen.setColours(kFrameColour, kFieldColour);
        screen.printText(" ");
        screen.printText(screenText(item.text));
        screen.printText(" \xCD");
    }
}

// What the review shows and how it walks its moves: the chart, the panel and the totals,
// drawn from the review's figures, and `shown` kept up to date with them.
class ReviewScreen {
public:
    ReviewScreen(TextScreen& screen, ReviewShown& shown, const PlayLog& log, const ReviewSettings& settings)
        : screen_(screen), shown_(shown), review_(log), settings_(settings) {
        if (settings.optimum) known_ = settings.optimum;
        shown_.mode = orderingModeOf(review_.puzzle());
        shown_.moves = review_.moves();
        if (settings.seconds) shown_.time = clockText(*settings.seconds);
        code_ = dealCode(log.from()).value_or("");
        // A short game takes the chart's width, up to three columns a move.
        width_ = std::clamp(kColumns / (review_.moves() + 1), 1, 3);
    }

    void run() {
        drawAll();
        ClickTracker clicks;
        for (;;) {
            if (askDistances()) drawAll();
            const InputEvent event = screen_.waitForInputUntil(deadline());
            if (event.empty()) continue;
            ReviewCommand command = ReviewCommand::None;
            if (event.kind == InputKind::Key) command = keyCommand(event.key);
            if (const std::optional<PointerClick> click = clicks.take(event)) command = clicked(*click);
            if (command == ReviewCommand::Leave) return;
            if (command != ReviewCommand::None) act(command);
        }
    }

private:
    // The distances still missing, asked for a slice of time at most; true when any came.
    bool askDistances() {
        if (!settings_.distances || review_.complete() || review_.waiting().status == Hint::Status::Failed)
            return false;
        const Instant until = screen_.now() + kFillSlice;
        const bool changed = review_.fill(*settings_.distances, [this, until] { return screen_.now() >= until; });
        return changed || review_.waiting() != shown_.waiting;
    }

    // When to ask again: at once while answers come, every kRefresh while the tables are got
    // ready, never once everything is known or cannot be.
    Instant deadline() const {
        if (!settings_.distances || review_.complete()) return kNoDeadline;
        switch (review_.waiting().status) {
            case Hint::Status::Ready: return screen_.now();
            case Hint::Status::Calculating: return screen_.now() + kRefresh;
            case Hint::Status::Failed: return kNoDeadline;
        }
        return kNoDeadline;
    }

    int lineEnd() const { return shown_.optimalLine ? review_.optimalSteps() : review_.moves(); }

    std::optional<int> optimum() const { return review_.optimum() ? review_.optimum() : known_; }

    bool marked(int move) const { return move >= 1 && move <= review_.moves() && review_.closer(move) == false; }

    void act(ReviewCommand command) {
        int& cursor = shown_.cursor;
        switch (command) {
            case ReviewCommand::Back:
                if (cursor == 0) return screen_.beep();
                --cursor;
                break;
            case ReviewCommand::Forward:
                if (cursor >= lineEnd()) return screen_.beep();
                ++cursor;
                break;
            case ReviewCommand::PreviousMark:
            case ReviewCommand::NextMark: {
                const int step = command == ReviewCommand::NextMark ? 1 : -1;
                int move = cursor + step;
                while (!shown_.optimalLine && move >= 1 && move <= review_.moves() && !marked(move)) move += step;
                if (shown_.optimalLine || move < 1 || move > review_.moves()) return screen_.beep();
                cursor = move;
                break;
            }
            case ReviewCommand::Optimal:
                // The optimal line from its start, then a step at each press; past its end, back
                // to the game's moves where the cursor was.
                if (!shown_.optimalLine) {
                    if (!optimum()) return screen_.beep();
                    gameCursor_ = cursor;
                    shown_.optimalLine = true;
                    cursor = 0;
                } else if (cursor < review_.optimalSteps()) {
                    ++cursor;
                } else if (review_.optimum() && review_.optimalSteps() < *review_.optimum()) {
                    return screen_.beep();  // the next step is not known yet
                } else {
                    shown_.optimalLine = false;
                    cursor = gameCursor_;
                }
                break;
            case ReviewCommand::None:
            case ReviewCommand::Leave: return;
        }
        drawAll();
    }

    ReviewCommand clicked(const PointerClick& click) {
        for (const ReviewKey& key : kReviewKeys)
            if (clickedOn(click, placeOfText(key.row, kPanel, std::string(key.letter) + keyRest(key))))
                return key.command;
        const TextPlace chart{kChartTop, kFirstColumn, kFirstColumn + kColumns - 1};
        const auto onChart = [&chart](int row, int column) {
            return row >= kChartTop && row <= kNumberRow && column >= chart.first && column <= chart.last;
        };
        if (!onChart(click.pressRow, click.pressColumn) || !onChart(click.row, click.column))
            return ReviewCommand::None;
        const int move = first_ + (click.column - kFirstColumn) / width_;
        if (move > lineEnd() || move >= first_ + visibleMoves()) return ReviewCommand::None;
        shown_.cursor = move;
        drawAll();
        return ReviewCommand::None;
    }

    // The first move the chart shows, so that the cursor is in sight.
    void scrollToCursor() {
        const int cursor = shown_.cursor;
        if (cursor < first_) first_ = cursor;
        if (cursor >= first_ + visibleMoves()) first_ = cursor - visibleMoves() + 1;
    }

    void drawAll() {
        scrollToCursor();
        updateShown();
        drawChart();
        drawPanel();
        drawTotals();
        screen_.setFocus(kInfoRow, kPanel);
    }

    void updateShown() {
        ReviewShown& shown = shown_;
        shown.optimum = optimum();
        shown.notCloser = review_.complete() ? std::optional<int>(review_.notCloser()) : std::nullopt;
        shown.waiting = review_.waiting();
        shown.optimalSteps = review_.optimalSteps();
        const int cursor = shown.cursor;
        if (shown.optimalLine) {
            const Deal position = review_.optimalPosition(cursor);
            shown.position = position.position;
            shown.move = review_.optimalMove(cursor);
            shown.distance = review_.optimum() ? std::optional<int>(*review_.optimum() - cursor) : std::nullopt;
            shown.closer = cursor > 0 ? std::optional<bool>(true) : std::nullopt;
        } else {
            shown.position = review_.positionAfter(cursor).position;
            shown.move = review_.moveAt(cursor);
            shown.distance = review_.distanceAfter(cursor);
            shown.closer = cursor > 0 ? review_.closer(cursor) : std::nullopt;
        }
    }

    // The chart's top, a multiple of four at or above every distance known.
    int chartTop() const {
        int top = optimum().value_or(0);
        for (int move = 0; move <= review_.moves(); ++move)
            top = std::max(top, review_.distanceAfter(move).value_or(0));
        return std::max(4, (top + 3) / 4 * 4);
    }

    // The levels of a distance's bar, out of kLevels: none only for the goal itself.
    static int levelsOf(int distance, int top) {
        if (distance <= 0) return 0;
        return std::clamp((distance * kLevels + top / 2) / top, 1, kLevels);
    }

    // The moves the chart has room for at its width a move.
    int visibleMoves() const { return kColumns / width_; }

    void drawChart() {
        const int top = chartTop();
        const std::optional<int> best = optimum();
        // The distances' figures: the top, its half and nought, at the rows whose upper edge
        // (the bottom row's lower edge) they stand for.
        for (int row = kChartTop; row <= kChartBottom; ++row) {
            std::string label = "  ";
            if (row == kChartTop) label = std::to_string(top);
            if (row == kChartTop + kChartRows / 2) label = std::to_string(top / 2);
            if (row == kChartBottom) label = "0";
            std::string padded = spaces(2 - std::min<int>(2, static_cast<int>(label.size())));
            padded += label;
            label = leftPart(padded, 2);
            printAtIn(screen_, row, kLabelColumn, kFrameColour, kFieldColour, label);
            printAtIn(screen_, row, kAxisColumn, kFrameColour, kFieldColour,
                      row == kChartTop || row == kChartTop + kChartRows / 2 || row == kChartBottom ? "\xB4" : "\xB3");
        }
        // The moves' numbers, every ten (every five at the widest), from each one's column.
        const int every = width_ == 3 ? 5 : 10;
        std::string numbers(static_cast<std::size_t>(kColumns), ' ');
        for (int column = 0; column < kColumns; ++column) {
            const int move = first_ + column / width_;
            const bool past = column >= visibleMoves() * width_;
            drawColumn(kFirstColumn + column, past ? -1 : move, column % width_ == width_ / 2, top, best);
            if (past || column % width_ != 0 || move % every != 0 || move > review_.moves()) continue;
            const std::string number = std::to_string(move);
            for (std::size_t i = 0; i < number.size() && static_cast<std::size_t>(column) + i < numbers.size(); ++i)
                numbers[static_cast<std::size_t>(column) + i] = number[i];
        }
        printAtIn(screen_, kNumberRow, kFirstColumn, kFrameColour, kFieldColour, numbers);
    }

    // One screen column of move `move` (none past the moves the chart has room for): the
    // bar of the move's distance, green up to the optimal line and blue (red for a marked
    // move) above it; grey above the bar where the cursor stands; in the middle column of a
    // move, its mark or the cursor's arrow below.
    void drawColumn(int screenColumn, int move, bool middle, int top, const std::optional<int>& best) {
        const bool cursor = move >= 0 && move == shown_.cursor;
        std::optional<int> distance;
        if (move >= 0 && move <= review_.moves()) distance = review_.distanceAfter(move);
        const int bar = distance ? levelsOf(*distance, top) : 0;
        const int optimal = best && move >= 0 ? levelsOf(std::max(0, *best - move), top) : 0;
        const int ground = cursor ? kCursorColour : kFieldColour;
        const int extra = marked(move) ? kMarkColour : kExtraColour;
        const auto colourAt = [&](int level) {
            if (level < std::min(optimal, bar)) return kOptimalColour;
            if (level < bar) return extra;
            return ground;
        };
        // The cursor's bar in the bright form of its colours; on the optimal line, only the
        // part up to it.
        const auto barForeground = [&](int colour) {
            const bool lit = shown_.optimalLine ? colour == kOptimalColour : colour != ground;
            return cursor && lit ? colour + 8 : colour;
        };
        for (int row = kChartTop; row <= kChartBottom; ++row) {
            const int lower = 2 * (kChartBottom - row);
            const int lowerColour = colourAt(lower);
            const int upperColour = colourAt(lower + 1);
            if (lowerColour != upperColour)
                printAtIn(screen_, row, screenColumn, barForeground(lowerColour), upperColour,
                          std::string(1, kLowerHalf));
            else if (barForeground(lowerColour) != lowerColour)
                printAtIn(screen_, row, screenColumn, barForeground(lowerColour), lowerColour,
                          std::string(1, kFullBlock));
            else printAtIn(screen_, row, screenColumn, kFrameColour, lowerColour, " ");
        }
        char below = ' ';
        int belowColour = kFrameColour;
        if (middle && marked(move)) {
            below = kMarkArrow;
            belowColour = kMarkColour;
        } else if (middle && cursor) {
            below = kCursorArrow;
            belowColour = 0;
        }
        printAtIn(screen_, kMarkRow, screenColumn, belowColour, cursor ? kCursorColour : kFieldColour,
                  std::string(1, below));
    }

    void drawPanel() {
        printAtIn(screen_, kTitleRow, kPanel, kTitleColour, kPanelBackground, "K O V A");
        screen_.setColours(kHotKeyColour, kPanelBackground);
        // TRANSLATORS: the review's panel, row 3 from column 60, under "K O V A" (as "ordenar"
        // stands on the game's): at most 21 columns.
        printPanelText(kNameRow, screenText("repaso"));
        const std::string mode =
            review_.puzzle() == Puzzle::ColourGroups ? screenText("COLORES") : screenText("NUMEROS");
        printPanelText(kModeRow, code_.empty() ? mode : mode + " " + code_);
        drawCross();
        drawInfo();
        for (const ReviewKey& key : kReviewKeys) {
            if (key.rest.empty()) {
                printAtIn(screen_, key.row, kPanel, kHotKeyColour, kPanelBackground, key.letter);
            } else {
                printAtIn(screen_, key.row, kPanel, kHotKeyColour, kPanelBackground, key.letter);
                screen_.setColours(kPanelTextColour, kPanelBackground);
                screen_.printText(keyRest(key));
            }
        }
    }

    // A black text on the panel's row, the rest of the row blank.
    void printPanelText(int row, const std::string& text) {
        printAtIn(screen_, row, kPanel, kHotKeyColour, kPanelBackground,
                  leftPart(text + spaces(kPanelWidth), kPanelWidth));
    }

    // The position shown, small: each cell three columns wide and one row high in its piece's
    // colour, its label black where it is at home, in a frame as the board's.
    void drawCross() {
        drawFrame(screen_, kCrossTop, kPanel, kCrossTop + 7, kPanel + 19);
        const Board goal = boardFromGrid(layoutsOf(review_.puzzle()).goal);
        const bool grouped = review_.puzzle() == Puzzle::ColourGroups;
        const PieceStyles& styles = kPieceStyles;
        for (int row = 1; row <= 6; ++row)
            for (int col = 1; col <= 6; ++col) {
                if (row != 3 && row != 4 && col != 3 && col != 4) continue;
                const int value = shown_.position[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
                const int colour = grouped ? styles.groupColours[static_cast<std::size_t>(value)]
                                           : styles.numberColours[static_cast<std::size_t>(value)];
                std::string_view label = grouped ? styles.groupLabels[static_cast<std::size_t>(value)]
                                                 : styles.numberLabels[static_cast<std::size_t>(value)];
                int labelColour = value == goal[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] ? 0 : 7;
                if (grouped && settings_.look.groupMarks && value != 0) {
                    label = kGroupMarks[static_cast<std::size_t>(value)].label;
                    labelColour = kGroupMarks[static_cast<std::size_t>(value)].colour;
                }
                printAtIn(screen_, kCrossTop + row, kPanel + 1 + 3 * (col - 1), labelColour, colour,
                          std::string(label) + " ");
            }
    }

    void drawInfo() {
        const ReviewShown& shown = shown_;
        const std::string cursor = std::to_string(shown.cursor);
        std::string where;
        if (shown.optimalLine)
            // TRANSLATORS: the review's panel, row 14 from column 60: the step of the optimal line
            // shown, of how many: at most 21 columns.
            where = fill(screenText("óptimo, %1$s de %2$s"), {cursor, std::to_string(optimum().value_or(0))});
        else if (shown.cursor == 0)
            // TRANSLATORS: the review's panel, row 14 from column 60: the start, before the first
            // move: at most 21 columns.
            where = screenText("antes de mover");
        else
            // TRANSLATORS: the review's panel, row 14 from column 60: the move shown, of how
            // many: at most 21 columns.
            where = fill(screenText("movimiento %1$s/%2$s"), {cursor, std::to_string(shown.moves)});
        printPanelRow(screen_, kInfoRow, where);
        if (!shown.distance && shown.waiting.status != Hint::Status::Ready) {
            if (shown.waiting.status == Hint::Status::Calculating) {
                printPanelRow(screen_, kInfoRow + 1, screenText("calculando..."));
                printPanelRow(screen_, kInfoRow + 2, cp437FromUtf8(shown.waiting.note));
            } else {
                printPanelRow(screen_, kInfoRow + 1, cp437FromUtf8(shown.waiting.note));
                printPanelRow(screen_, kInfoRow + 2, "");
            }
            return;
        }
        printPanelRow(
            screen_, kInfoRow + 1,
            shown.distance ? fill(screenText("faltan %s"), {std::to_string(*shown.distance)}) : std::string());
        std::string effect;
        if (shown.cursor > 0 && shown.closer) {
            const std::string arrow(1, arrowOf(shown.move));
            // TRANSLATORS: the review's panel, row 16 from column 60, after the arrow of the move
            // shown: it brought the cross closer to the goal: at most 19 columns.
            effect = *shown.closer ? fill(screenText("%s acerca"), {arrow})
                                   // TRANSLATORS: the review's panel, row 16 from column 60, after the
                                   // arrow of the move shown: it did not bring the cross closer: at
                                   // most 19 columns.
                                   : fill(screenText("%s no acerca"), {arrow});
        } else if (shown.cursor > 0) {
            effect = std::string(1, arrowOf(shown.move));
        }
        printPanelRow(screen_, kInfoRow + 2, effect);
    }

    // The totals below the chart and the panel.
    void drawTotals() {
        std::vector<std::string> parts;
        parts.push_back(fill(tr("movimientos %s"), {std::to_string(shown_.moves)}));
        if (const std::optional<int> best = optimum())
            parts.push_back(
                fill(tr("mínimo %1$s (+%2$s)"), {std::to_string(*best), std::to_string(shown_.moves - *best)}));
        else if (shown_.waiting.status == Hint::Status::Failed) parts.push_back(tr("mínimo: no disponible"));
        else parts.push_back(tr("mínimo: calculando..."));
        // TRANSLATORS: the review's totals, row 24: the moves that did not bring the cross closer.
        if (shown_.notCloser) parts.push_back(fill(tr("no acercan %s"), {std::to_string(*shown_.notCloser)}));
        if (!shown_.time.empty()) parts.push_back(fill(tr("tiempo %s"), {shown_.time}));
        std::string line;
        for (const std::string& part : parts) {
            if (!line.empty()) line += "   ";
            line += part;
        }
        printAtIn(screen_, kTotalsRow, kFrameLeft, kPanelTextColour, kPanelBackground,
                  leftPart(cp437FromUtf8(line) + spaces(78), 78));
    }

    TextScreen& screen_;
    ReviewShown& shown_;
    SolveReview review_;
    const ReviewSettings& settings_;
    std::optional<int> known_;  // the optimum as the score had it
    std::string code_;
    int width_ = 1;       // columns a move
    int first_ = 0;       // the first move on the chart
    int gameCursor_ = 0;  // where the cursor stood on the game's moves, while it walks the optimal line
};

}  // namespace

void reviewSolve(TextScreen& screen, ScreenState& state, const PlayLog& log, const ReviewSettings& settings) {
    screen.selectTextMode();
    screen.setWidth(80);
    screen.setColours(kPanelTextColour, kPanelBackground, kPanelBackground);
    screen.clearScreen();
    drawFrame(screen, kFrameTop, kFrameLeft, kFrameBottom, kFrameRight);
    drawCaptions(screen);
    ReviewShown& shown = state.show(ReviewShown{});
    ReviewScreen(screen, shown, log, settings).run();
}

}  // namespace kova
