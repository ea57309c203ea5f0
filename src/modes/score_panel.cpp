#include "modes/score_panel.h"

#include <string>

#include "console/text.h"
#include "puzzle/deal_code.h"
#include "modes/side_panel.h"
#include "ui/game_screen.h"

namespace kova {

namespace {

constexpr int kMovesRow = 2;
constexpr int kTimeRow = 3;
constexpr int kCodeRow = 4;
constexpr int kOptimumRow = 22;
constexpr int kBestRow = 23;
constexpr int kSolvedRow = 24;
constexpr int kNoticeRow = 25;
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
    return code ? "partida " + *code : std::string();
}

std::string optimumText(const ScoreResult& result) {
    switch (result.optimumStatus) {
        case Hint::Status::Ready:
            return "m\xA1nimo " + std::to_string(result.optimum) + " (+" + std::to_string(result.moves - result.optimum) + ")";
        case Hint::Status::Calculating: return "m\xA1nimo: calculando...";
        case Hint::Status::Failed: return "m\xA1nimo: no disponible";
    }
    return {};
}

std::string bestText(const BestResults& best) {
    std::string text = "mejor";
    if (best.fewestExtra) text.append(" +").append(std::to_string(*best.fewestExtra)).append(",");
    if (best.fastestSeconds) text.append(" ").append(clockText(*best.fastestSeconds));
    return text;
}

}  // namespace

void drawScore(TextScreen& screen, const ScoreTally& tally, Instant now) {
    drawScoreMoves(screen, tally.moves());
    drawScoreTime(screen, tally.secondsAt(now));
    printPanelRow(screen, kCodeRow, dealCodeText(tally.deal()));
}

void drawScoreMoves(TextScreen& screen, int moves) { printPanelRow(screen, kMovesRow, "movimientos " + std::to_string(moves)); }

void drawScoreTime(TextScreen& screen, long long seconds) { printPanelRow(screen, kTimeRow, "tiempo " + clockText(seconds)); }

void drawScoreResult(TextScreen& screen, const ScoreResult& result) {
    printPanelRow(screen, kOptimumRow, optimumText(result));
    if (!result.best) return;
    printPanelRow(screen, kBestRow, bestText(*result.best));
    printPanelRow(screen, kSolvedRow, "resueltas " + std::to_string(result.best->solved));
}

void drawScoreNotice(TextScreen& screen, std::string_view notice) {
    screen.setColours(kPanelTextColour, kPanelBackground);
    screen.moveCursor(kNoticeRow, 1);
    screen.printText(leftPart(notice, kNoticeWidth));
}

}  // namespace kova
