#pragma once

#include "console/key_texts.h"
#include "console/text_screen.h"
#include "modes/record_file.h"
#include "puzzle/random_source.h"
#include "puzzle/game_state.h"

namespace kova {

// Everything that lives for the whole run, in one place, passed explicitly.
struct ProgramState {
    TextScreen& screen;
    RandomSource& random;
    RecordFile& records;
    KeyTexts keys = makeKeyTexts();
    GameState game{};
};

}  // namespace kova
