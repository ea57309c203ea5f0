#pragma once

#include "app/program_state.h"
#include "modes/comment_prompt.h"
#include "modes/game_input.h"
#include "modes/operator_record.h"
#include "modes/ordering_game.h"
#include "modes/study_mode.h"

namespace kova {

// The modes given the parts of the program's state they use, as the main loop gives them.

inline void playOrderingGame(ProgramState& program, Puzzle puzzle) {
    ScoreKeeping score{program.score, program.optimum ? program.optimum : program.hints, program.bestResults};
    playOrderingGame(program.screen, program.game, puzzle, program.random,
                     program.options.hints ? program.hints : nullptr, Dealing{},
                     BoardLook{.groupMarks = program.options.symbols}, program.keeper,
                     program.options.score ? &score : nullptr);
}

inline void playStudy(ProgramState& program) { playStudy(program.screen, program.game, program.records); }

// One round of a mode's input loop, with the pointer as it is at a game's start.
inline GameCommand handlePlayKeys(ProgramState& program) {
    GameInput input;
    return handlePlayKeys(program.screen, program.game, input);
}

inline GameCommand handleStudyKeys(ProgramState& program) {
    GameInput input;
    return handleStudyKeys(program.screen, program.game, program.records, input);
}

inline void saveOperatorRecord(ProgramState& program) {
    saveOperatorRecord(program.screen, program.game, program.records);
}

inline OperatorComment readOperatorComment(ProgramState& program) { return readOperatorComment(program.screen); }

}  // namespace kova
