#pragma once

#include <string>

#include "console/input_event.h"
#include "console/pc_key.h"
#include "console/text_screen.h"

namespace kova {

// The comment prompt's place on the 80-column game screen: "Operador:" from column 4 of
// row 23, the comment from column 14; erasing it blanks columns 4 to 38.
inline constexpr int kPromptRow = 23;
inline constexpr int kPromptColumn = 4;
inline constexpr int kCommentColumn = 14;
inline constexpr int kPromptWidth = 35;
inline constexpr int kCommentMaxLength = 25;

struct OperatorComment {
    std::string text;     // 0..kCommentMaxLength code page 437 characters, codes 32..255
    PcKey lastPromptKey;  // kKeyEnter when accepted, kKeyEsc when cancelled
};

// What an input means to the comment prompt: Enter accepts and Esc cancels, Backspace
// erases, a typed character or a paste's text types its characters; any other key is
// refused, and other input (the pointer) has no part here.
struct PromptCommand {
    enum class Kind : unsigned char { Ignore, Accept, Cancel, Erase, Type, Refuse };
    Kind kind = Kind::Ignore;
    std::string characters;  // for Type
    bool operator==(const PromptCommand&) const = default;
};
PromptCommand promptCommand(const InputEvent& input);

// Asks for the record's comment on row 23 with a blinking mark where the next character
// goes; Backspace drops the last character, Enter accepts and Esc cancels, and either
// leaves the prompt's columns blank. A key it cannot take beeps. Keys typed ahead wait
// their turn: every one is taken, in order.
OperatorComment readOperatorComment(TextScreen& screen);
// The same, going on with the text of `comment` (a prompt left open when the program
// ended), and keeping `comment.text` up to date as it is typed, for whoever watches it.
void readOperatorComment(TextScreen& screen, OperatorComment& comment);

}  // namespace kova
