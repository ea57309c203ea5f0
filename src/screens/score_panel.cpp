#include "screens/score_panel.h"

#include <string>

#include "console/screen_text.h"
#include "console/text.h"
#include "puzzle/deal_code.h"
#include "screens/side_panel.h"
#include "screens/game_screen.h"

namespace kova {

namespace {

constexpr int kPanelWidth = 21;  // columns 60 to 80
constexpr int kNoticeWidth = 79;  // row 25 from column 1, short of the last cell

// A panel row, padded to the panel's width, without a line end (the result rows lie below
// row 23, where a line end would scroll the screen).
void printPanelRow(TextScreen& screen, int row, std::string_view text) {
    screen.setColours(kPanelTextColour, kPanelBackground);
    screen.moveCursor(row, kGameScreen.panelColumn);
    screen.printText(leftPart(std::string(text) + spaces(kPanelWidth), kPanelWidth));
}

// The deal's code, so that `kova --partida CODE` deals it again.
std::string dealCodeText(const std::string& code) {
    // TRANSLATORS: the score panel, row 4 from column 60, %s the deal's code (9 columns): at
    // most 21 columns.
    return code.empty() ? std::string() : fill(screenText("partida %s"), {code});
}

std::string optimumText(const ScoreResult& result) {
    switch (result.optimumStatus) {
        case Hint::Status::Ready:
            // TRANSLATORS: the score's result, row 22 from column 60: the fewest moves that
            // solve the deal, then how many more the player made: at most 21 columns.
            return fill(tr("mínimo %1$s (+%2$s)"),
                        {std::to_string(result.optimum), std::to_string(result.moves - result.optimum)});
        // TRANSLATORS: the score's result, row 22 from column 60: at most 21 columns.
        case Hint::Status::Calculating: return tr("mínimo: calculando...");
        // TRANSLATORS: the score's result, row 22 from column 60: at most 21 columns.
        case Hint::Status::Failed: return tr("mínimo: no disponible");
    }
    return {};
}

// The ranking's best results, when it has any: the fewest moves above the optimum and the
// fastest time.
std::optional<std::string> bestText(const RankingFigures& figures) {
    if (!figures.bestMilliseconds) return std::nullopt;
    const std::string fastest = clockText(*figures.bestMilliseconds / 1000);
    // TRANSLATORS: the score's best results, row 23 from column 60: the fewest moves above
    // the optimum, then the fastest time: at most 21 columns.
    if (figures.bestExcess) return fill(tr("mejor +%1$s, %2$s"), {std::to_string(*figures.bestExcess), fastest});
    // TRANSLATORS: the score's best results, row 23 from column 60, the fastest time alone:
    // at most 21 columns.
    return fill(tr("mejor %s"), {fastest});
}

// The games solved of the ranking, or for the day's deal its streak.
std::string solvedText(const Ranking& ranking, const RankingFigures& figures) {
    const std::string solved = std::to_string(figures.solved);
    switch (ranking.origin) {
        case DealOrigin::Random: break;
        // TRANSLATORS: the score's result, row 24 from column 60: the games solved of deals at
        // that distance (%2$s, --distancia): at most 21 columns.
        case DealOrigin::Distance: return fill(tr("resueltas %1$s a %2$s"), {solved, std::to_string(ranking.distance)});
        // TRANSLATORS: the score's result, row 24 from column 60: the games solved of deals
        // named by a code: at most 21 columns.
        case DealOrigin::Code: return fill(tr("resueltas %s (código)"), {solved});
        // TRANSLATORS: the score's result, row 24 from column 60: the day's deal solved so many
        // UTC days in a row, and the most ever: at most 21 columns.
        case DealOrigin::Day: return fill(tr("racha %1$s, máx. %2$s"), {std::to_string(figures.streak.value_or(0)),
                                                                           std::to_string(figures.longestStreak.value_or(0))});
    }
    // TRANSLATORS: the score's result, row 24 from column 60, the games solved: at most 21 columns.
    return fill(tr("resueltas %s"), {solved});
}

void printNoticeRow(TextScreen& screen, std::string_view text) {
    screen.setColours(kPanelTextColour, kPanelBackground);
    screen.moveCursor(kScoreRows.notice, 1);
    screen.printText(leftPart(std::string(text) + spaces(kNoticeWidth), kNoticeWidth));
}

}  // namespace

void drawScore(TextScreen& screen, ScoreShown& shown, const ScoreTally& tally, Instant now) {
    drawScoreMoves(screen, shown, tally.moves());
    drawScoreTime(screen, shown, tally.secondsAt(now));
    shown.code = dealCode(tally.deal()).value_or("");
    printPanelRow(screen, kScoreRows.code, dealCodeText(shown.code));
}

void drawScoreMoves(TextScreen& screen, ScoreShown& shown, int moves) {
    shown.moves = moves;
    // TRANSLATORS: the score panel, row 2 from column 60, the moves made: at most 21 columns.
    printPanelRow(screen, kScoreRows.moves, fill(screenText("movimientos %s"), {std::to_string(moves)}));
}

void drawScoreTime(TextScreen& screen, ScoreShown& shown, long long seconds) {
    shown.time = clockText(seconds);
    // TRANSLATORS: the score panel, row 3 from column 60, the time since the deal: at most 21 columns.
    printPanelRow(screen, kScoreRows.time, fill(screenText("tiempo %s"), {shown.time}));
}

void drawScoreResult(TextScreen& screen, ScoreShown& shown, const ScoreResult& result) {
    // The rows beside the banner, from the optimum's down: for a deal solved as it was dealt
    // that it was so, else the best results when they are kept.
    shown.result = {optimumText(result)};
    if (result.dealtSolved) {
        // TRANSLATORS: the score's result, row 23 from column 60, for a deal that was solved
        // as it was dealt: at most 21 columns.
        shown.result.push_back(tr("ya estaba resuelta"));
        // TRANSLATORS: the score's result, row 24 from column 60, under "ya estaba resuelta":
        // the game is not counted among those solved: at most 21 columns.
        shown.result.push_back(tr("no cuenta"));
    } else if (result.figures) {
        shown.result.push_back(bestText(*result.figures).value_or(""));
        shown.result.push_back(solvedText(result.ranking, *result.figures));
    }
    const int rows[] = {kScoreRows.optimum, kScoreRows.best, kScoreRows.solved};
    for (std::size_t i = 0; i < shown.result.size(); ++i) printPanelRow(screen, rows[i], cp437FromUtf8(shown.result[i]));
}

void drawScoreNotice(TextScreen& screen, ScoreShown& shown, std::string_view notice) {
    shown.notice = utf8FromCp437(notice);
    shown.resultShown = false;
    printNoticeRow(screen, notice);
}

void drawShareKey(TextScreen& screen) { drawHotKeys(screen, {&kShareHotKey, 1}); }

std::string sharedResultText(const SharedResult& result) {
    // TRANSLATORS: the result to share: the moves made, one.
    std::string parts = result.moves == 1 ? std::string(tr("1 movimiento"))
                                          // TRANSLATORS: the result to share: the moves made (more than one).
                                          : fill(tr("%s movimientos"), {std::to_string(result.moves)});
    const auto add = [&parts](std::string_view part) { parts.append(", ").append(part); };
    if (result.optimum)
        add(fill(tr("mínimo %1$s (+%2$s)"), {std::to_string(*result.optimum), std::to_string(result.moves - *result.optimum)}));
    add(clockText(result.seconds));
    // TRANSLATORS: the result to share: the day's deal solved so many UTC days in a row.
    if (result.streak) add(fill(tr("racha %s"), {std::to_string(*result.streak)}));
    const char* puzzle = result.puzzle == Puzzle::ColourGroups ? tr("COLORES") : tr("NUMEROS");
    // TRANSLATORS: the result to share, which spoils nothing: the name of the game, the date
    // (2027-01-04), the puzzle (NUMEROS or COLORES) and the result ("27 movimientos, mínimo 25
    // (+2), 1:23"). On row 25 of the screen: at most 79 columns in all.
    return fill(tr("Kova %1$s %2$s: %3$s"), {utcDateText(result.date), puzzle, parts});
}

void drawSharedResult(TextScreen& screen, ScoreShown& shown, const std::string& text) {
    shown.notice.clear();
    shown.resultShown = true;
    printNoticeRow(screen, cp437FromUtf8(text));
}

}  // namespace kova
