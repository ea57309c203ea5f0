#pragma once

#include <string>

#include "console/key_code.h"

namespace kova {

struct ProgramState;

// The comment prompt's place on the 80-column game screen: "Operador:" from column 4 of
// row 23, the comment from column 14; erasing it blanks columns 4 to 38.
inline constexpr int kPromptRow = 23;
inline constexpr int kPromptColumn = 4;
inline constexpr int kCommentColumn = 14;
inline constexpr int kPromptWidth = 35;
inline constexpr int kCommentMaxLength = 25;

struct OperatorComment {
    std::string text;        // 0..kCommentMaxLength code page 437 characters, codes 32..255
    KeyCode lastPromptKey;   // KEY_ENTER when accepted, KEY_ESC when cancelled
};

// Asks for the record's comment on row 23 with a blinking mark where the next character
// goes; Backspace drops the last character, Enter accepts and Esc cancels, and either
// leaves the prompt's columns blank. A key it cannot take beeps. After each key, the keys
// typed ahead are discarded.
OperatorComment readOperatorComment(ProgramState& program);

}  // namespace kova
