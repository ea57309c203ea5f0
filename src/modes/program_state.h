#pragma once

#include "console/key_texts.h"
#include "console/text_screen.h"
#include "puzzle/game_state.h"

// Everything that lives for the whole run, in one place, passed explicitly.
struct ProgramState {
    TextScreen& screen;
    KeyTexts keys;
    GameState game;
};
