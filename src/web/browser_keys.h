#pragma once

#include <string_view>
#include <string>

#include "console/pc_key.h"

namespace kova {

// Modifier bits of a browser key event, as the page passes them.
inline constexpr int kBrowserShift = 1;
inline constexpr int kBrowserCtrl = 2;
inline constexpr int kBrowserAlt = 4;

// The PC key of a browser key press: `key` is the event's key value in UTF-8 ("ArrowUp",
// "F5", "a", "ñ", "Enter"), `modifiers` its kBrowser* bits. The keys are those the
// terminal device gives for the same key: special keys by the PC's scan codes with their
// Shift, Ctrl and Alt forms, Alt+character by the PC's Alt codes, Ctrl+letter as its
// control character, printable characters by their code page 437 codes. No key (PcKey{})
// when the press is no key of the PC (a modifier alone, a dead key, a composition step).
PcKey keyForBrowserKey(std::string_view key, int modifiers);

// The text of a paste or composition on the page (UTF-8), as a prompt takes it: its
// characters that code page 437 has and a prompt can take, at most `most` of them. A line
// break or any other control character in it is text, not a command, so it is left out.
std::string textForPastedText(std::string_view text, std::size_t most = std::string_view::npos);

}  // namespace kova
