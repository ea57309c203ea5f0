#pragma once

#include <string>

#include "app/main_loop.h"
#include "app/program_state.h"
#include "console/pc_key.h"
#include "screens/comment_prompt.h"
#include "screens/operator_record.h"
#include "screens/study_mode.h"

namespace kova {

// The modes are played as the main loop plays them (app/main_loop.h: playOrderingGame,
// playStudy). These run parts of ESTUDIO's G on their own, on the program's parts.

// The comment prompt, as G opens it: the text it was left with and the key that left it.
struct OperatorComment {
    std::string text;
    PcKey lastPromptKey;
};
inline OperatorComment readOperatorComment(ProgramState& program) {
    OperatorComment comment;
    comment.lastPromptKey = readOperatorComment(program.screen, comment.text);
    return comment;
}

// G on ESTUDIO's screen: the prompt, then the record of the game on screen.
inline PromptRow saveOperatorRecord(ProgramState& program) {
    GameShown& shown = program.shown.show(GameShown(GameMode::Estudio));
    shown.promptRow.openPrompt({});
    saveOperatorRecord(program.screen, program.game, program.records, shown.promptRow);
    return shown.promptRow;
}

}  // namespace kova
