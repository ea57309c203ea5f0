#pragma once

#include <string>
#include <vector>

#include "app/program_state.h"
#include "screens/ordering_game.h"

namespace kova {

// Start-up and the main menu loop: seeds the random source, plays the
// title (unless the options leave it out), then shows the menu and runs the chosen mode until
// FIN or Esc. Returns the exit status.
int runKova(ProgramState& program);

// The main menu's texts: the title, then the five entries.
std::vector<std::string> mainMenuItems();

// The modes as the main loop plays them, with what the program's state and options give
// them: NUMEROS or COLORES (dealt as `dealing` says, else by the shuffle) and ESTUDIO.
void playOrderingGame(ProgramState& program, Puzzle puzzle, const Dealing& dealing = {});
void playStudy(ProgramState& program);

}  // namespace kova
