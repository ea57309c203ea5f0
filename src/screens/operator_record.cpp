/*
 * Asks for a comment and appends a record of the game to a file, leaving the outcome in the
 * PromptRow on each path: cancelled, saved or failed.
 */
#include "screens/operator_record.h"

#include <string>

#include "console/screen_text.h"
#include "screens/comment_prompt.h"
#include "saved/record_file.h"
#include "puzzle/piece_styles.h"

namespace kova {

void drawSaveFailure(TextScreen& screen) {
    screen.setColours(7, 1);
    screen.moveCursor(kPromptRow, kPromptColumn);
    // TRANSLATORS: row 23 from column 4, where the comment prompt was: at most 35 columns.
    screen.printText(screenText("No se pudo guardar KOVA.TXT"));
}

// Starts at the same place as the notice; kPromptWidth has to cover its longest translation, or
// the end would stay on screen.
void clearSaveFailure(TextScreen& screen) {
    screen.setColours(7, 1);
    screen.moveCursor(kPromptRow, kPromptColumn);
    screen.printText(std::string(kPromptWidth, ' '));
}

void saveOperatorRecord(TextScreen& screen, const Game& game, RecordFile& records, PromptRow& row) {
    // Esc returns before a record is built, so a cancelled prompt leaves the file untouched.
    if (readOperatorComment(screen, row.comment) == kKeyEsc) {
        row.show(PromptRow::Shows::Cancelled);
        return;
    }
    const std::string record = buildOperatorRecord(row.comment, game.position(), kPieceStyles.fileLabels,
                                                   game.history().operatorsToCurrent());
    if (records.append(record)) {
        row.show(PromptRow::Shows::Saved);
        return;
    }
    row.show(PromptRow::Shows::SaveFailure);
    drawSaveFailure(screen);
    screen.beep();
}

}  // namespace kova
