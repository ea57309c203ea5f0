#pragma once

#include <string>

#include "console/input_event.h"
#include "console/pc_key.h"
#include "console/text_screen.h"
#include "state/screen_state.h"

namespace kova {

// The comment prompt's place on the 80-column game screen: "Operador:" from column 4 of
// row 23, the comment from column 14; erasing it blanks columns 4 to 38.
inline constexpr int kPromptRow = 23;
inline constexpr int kPromptColumn = 4;
inline constexpr int kCommentColumn = 14;
inline constexpr int kPromptWidth = 35;
// The comment's longest length, kCommentMaxLength, is the prompt row's (state/screen_state.h).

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
// goes, going on with the text in `comment` (empty, or a prompt left open when the program
// ended) and keeping it up to date as it is typed, for whoever reads it. Backspace drops the
// last character, Enter accepts and Esc cancels, and either leaves the prompt's columns
// blank; returns that key (kKeyEnter or kKeyEsc). A key it cannot take beeps. Keys typed
// ahead wait their turn: every one is taken, in order.
PcKey readOperatorComment(TextScreen& screen, std::string& comment);

}  // namespace kova
