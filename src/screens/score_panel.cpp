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

std::string bestText(const BestResults& best) {
    const std::string fastest = best.fastestSeconds ? clockText(*best.fastestSeconds) : std::string();
    // TRANSLATORS: the score's best results, row 23 from column 60: the fewest moves above
    // the optimum, then the fastest time: at most 21 columns.
    if (best.fewestExtra) return fill(tr("mejor +%1$s, %2$s"), {std::to_string(*best.fewestExtra), fastest});
    // TRANSLATORS: the score's best results, row 23 from column 60, the fastest time alone:
    // at most 21 columns.
    return fill(tr("mejor %s"), {fastest});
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
    } else if (result.best) {
        shown.result.push_back(bestText(*result.best));
        // TRANSLATORS: the score's result, row 24 from column 60, the games solved: at most 21 columns.
        shown.result.push_back(fill(tr("resueltas %s"), {std::to_string(result.best->solved)}));
    }
    const int rows[] = {kScoreRows.optimum, kScoreRows.best, kScoreRows.solved};
    for (std::size_t i = 0; i < shown.result.size(); ++i) printPanelRow(screen, rows[i], cp437FromUtf8(shown.result[i]));
}

void drawScoreNotice(TextScreen& screen, ScoreShown& shown, std::string_view notice) {
    shown.notice = utf8FromCp437(notice);
    screen.setColours(kPanelTextColour, kPanelBackground);
    screen.moveCursor(kScoreRows.notice, 1);
    screen.printText(leftPart(notice, kNoticeWidth));
}

}  // namespace kova
