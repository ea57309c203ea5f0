#pragma once

#include <string>

namespace kova {

// What the system says of a failure (an errno value), in the language in use: the failures
// a player meets (a file missing or not allowed, a full or read-only disk, a directory where
// a file should be...) in the words of the catalogue, any other as the C library names it.
std::string systemErrorText(int error);

}  // namespace kova
