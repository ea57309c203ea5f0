#pragma once

#include "console/pc_key.h"
#include "console/text_screen.h"
#include "modes/game_command.h"
#include "modes/game_input.h"
#include "modes/game_keeper.h"
#include "modes/record_file.h"
#include "puzzle/game.h"
#include "puzzle/move_history.h"

namespace kova {

// ESTUDIO: starts from the ordered cross, lists every move beside the board, steps back
// (A) and forth (S), starts over (O) and saves the operator on screen (G) to `records`,
// until Esc.
// `keeper`, when given, is told of the game while it is on screen.
void playStudy(TextScreen& screen, Game& game, RecordFile& records, GameKeeper* keeper = nullptr);

// Takes up a study kept by an earlier run (checked by readKeptGame) on the screen it left:
// the move list, and the comment prompt with its text or the notice of a failed save.
void resumeStudy(TextScreen& screen, Game& game, const KeptGame& kept, RecordFile& records,
                 GameKeeper* keeper = nullptr);

// What the study's G works with: where records go, and who is told of the prompt's text
// and of a save that failed.
struct StudyScreen {
    RecordFile& records;
    GameKeeper* keeper = nullptr;
    bool saveFailureShown = false;  // until the next key

    // G: the comment prompt (going on with `startText`) and the record.
    void save(TextScreen& screen, const Game& game, std::string_view startText = {});
    void noteSaveFailure(bool shown);
};

// The study mode's meaning of a key: the ordering game's keys, O to start over and G to
// save, the letters in either case.
GameCommand studyCommand(PcKey key);

// Reads input until a command makes a move (or finds the history full) or is Leave,
// handling A, S, O and G on the way; returns the command that ended it.
GameCommand handleStudyKeys(TextScreen& screen, Game& game, RecordFile& records, GameInput& input);
GameCommand handleStudyKeys(TextScreen& screen, Game& game, StudyScreen& study, GameInput& input);

// Draws the page of ten list entries that holds entry `current`, up to that entry; the
// rest of the page, and every row at entry 0, is blank.
void drawMoveList(TextScreen& screen, const MoveHistory& history);

}  // namespace kova
