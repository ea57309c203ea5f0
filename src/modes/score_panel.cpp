#include "modes/score_panel.h"

#include <string>

#include "console/screen_text.h"
#include "console/text.h"
#include "puzzle/deal_code.h"
#include "modes/side_panel.h"
#include "ui/game_screen.h"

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
std::string dealCodeText(const Deal& deal) {
    const std::optional<std::string> code = dealCode(deal);
    // TRANSLATORS: the score panel, row 4 from column 60, %s the deal's code (9 columns): at
    // most 21 columns.
    return code ? fill(screenText("partida %s"), {*code}) : std::string();
}

std::string optimumText(const ScoreResult& result) {
    switch (result.optimumStatus) {
        case Hint::Status::Ready:
            // TRANSLATORS: the score's result, row 22 from column 60: the fewest moves that
            // solve the deal, then how many more the player made: at most 21 columns.
            return fill(screenText("mínimo %1$s (+%2$s)"),
                        {std::to_string(result.optimum), std::to_string(result.moves - result.optimum)});
        // TRANSLATORS: the score's result, row 22 from column 60: at most 21 columns.
        case Hint::Status::Calculating: return screenText("mínimo: calculando...");
        // TRANSLATORS: the score's result, row 22 from column 60: at most 21 columns.
        case Hint::Status::Failed: return screenText("mínimo: no disponible");
    }
    return {};
}

std::string bestText(const BestResults& best) {
    const std::string fastest = best.fastestSeconds ? clockText(*best.fastestSeconds) : std::string();
    // TRANSLATORS: the score's best results, row 23 from column 60: the fewest moves above
    // the optimum, then the fastest time: at most 21 columns.
    if (best.fewestExtra) return fill(screenText("mejor +%1$s, %2$s"), {std::to_string(*best.fewestExtra), fastest});
    // TRANSLATORS: the score's best results, row 23 from column 60, the fastest time alone:
    // at most 21 columns.
    return fill(screenText("mejor %s"), {fastest});
}

}  // namespace

void drawScore(TextScreen& screen, const ScoreTally& tally, Instant now) {
    drawScoreMoves(screen, tally.moves());
    drawScoreTime(screen, tally.secondsAt(now));
    printPanelRow(screen, kScoreRows.code, dealCodeText(tally.deal()));
}

void drawScoreMoves(TextScreen& screen, int moves) {
    // TRANSLATORS: the score panel, row 2 from column 60, the moves made: at most 21 columns.
    printPanelRow(screen, kScoreRows.moves, fill(screenText("movimientos %s"), {std::to_string(moves)}));
}

void drawScoreTime(TextScreen& screen, long long seconds) {
    // TRANSLATORS: the score panel, row 3 from column 60, the time since the deal: at most 21 columns.
    printPanelRow(screen, kScoreRows.time, fill(screenText("tiempo %s"), {clockText(seconds)}));
}

void drawScoreResult(TextScreen& screen, const ScoreResult& result) {
    printPanelRow(screen, kScoreRows.optimum, optimumText(result));
    if (result.dealtSolved) {
        // TRANSLATORS: the score's result, row 23 from column 60, for a deal that was solved
        // as it was dealt: at most 21 columns.
        printPanelRow(screen, kScoreRows.best, screenText("ya estaba resuelta"));
        // TRANSLATORS: the score's result, row 24 from column 60, under "ya estaba resuelta":
        // the game is not counted among those solved: at most 21 columns.
        printPanelRow(screen, kScoreRows.solved, screenText("no cuenta"));
        return;
    }
    if (!result.best) return;
    printPanelRow(screen, kScoreRows.best, bestText(*result.best));
    // TRANSLATORS: the score's result, row 24 from column 60, the games solved: at most 21 columns.
    printPanelRow(screen, kScoreRows.solved, fill(screenText("resueltas %s"), {std::to_string(result.best->solved)}));
}

void drawScoreNotice(TextScreen& screen, std::string_view notice) {
    screen.setColours(kPanelTextColour, kPanelBackground);
    screen.moveCursor(kScoreRows.notice, 1);
    screen.printText(leftPart(notice, kNoticeWidth));
}

}  // namespace kova
