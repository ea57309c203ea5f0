#pragma once

#include <string>
#include <string_view>

namespace kova {

// The control sequence that asks a terminal to put a text on the system's clipboard: OSC 52
// with the selection "c" and the text's bytes in base64, ended by ST. A terminal that does
// not take it (or refuses it, as many do unless told to) ignores it.
std::string clipboardControl(std::string_view text);

}  // namespace kova
