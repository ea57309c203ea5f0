#include "modes/operator_record.h"

#include "modes/comment_prompt.h"
#include "modes/program_state.h"
#include "modes/record_file.h"
#include "puzzle/game_state.h"

namespace kova {

namespace {

void showSaveFailure(TextScreen& screen) {
    screen.setColours(7, 1);
    screen.moveCursor(kPromptRow, kPromptColumn);
    screen.printText("No se pudo guardar KOVA.TXT");
    screen.beep();
}

}  // namespace

std::vector<std::string_view> operatorsToCurrent(const MoveHistory& history) {
    std::vector<std::string_view> operators;
    for (int entry = 1; entry <= history.current; ++entry)
        operators.push_back(history.entries[static_cast<std::size_t>(entry)].opText());
    return operators;
}

void saveOperatorRecord(ProgramState& program) {
    const OperatorComment comment = readOperatorComment(program);
    if (comment.lastPromptKey == program.keys.KEY_ESC) return;
    const GameState& game = program.game;
    const std::string record = buildOperatorRecord(comment.text, game.position, kPieceStyles.fileLabels,
                                                   operatorsToCurrent(game.history));
    if (!program.records.append(record)) showSaveFailure(program.screen);
}

}  // namespace kova
