/*
 * Asks for a comment, builds a record from it and the game's position and moves, and appends it; a
 * failed append puts a notice on the prompt's row, which stays until clearSaveFailure blanks it.
 */
#include "modes/operator_record.h"

#include <string>

#include "modes/comment_prompt.h"
#include "modes/program_state.h"
#include "modes/record_file.h"
#include "puzzle/piece_styles.h"

namespace kova {

namespace {

void showSaveFailure(TextScreen& screen) {
    screen.setColours(7, 1);
    screen.moveCursor(kPromptRow, kPromptColumn);
    screen.printText("No se pudo guardar KOVA.TXT");
    screen.beep();
}

}  // namespace

void clearSaveFailure(TextScreen& screen) {
    screen.setColours(7, 1);
    screen.moveCursor(kPromptRow, kPromptColumn);
    screen.printText(std::string(kPromptWidth, ' '));
}

bool saveOperatorRecord(ProgramState& program) {
    const OperatorComment comment = readOperatorComment(program);
    // Esc returns before a record is built, so nothing is appended. A successful save returns
    // false too: in both cases there is no notice to clear.
    if (comment.lastPromptKey == program.keys.KEY_ESC) return false;
    const Game& game = program.game;
    const std::string record = buildOperatorRecord(comment.text, game.position(), kPieceStyles.fileLabels,
                                                   game.history().operatorsToCurrent());
    if (program.records.append(record)) return false;
    showSaveFailure(program.screen);
    return true;
}

}  // namespace kova
