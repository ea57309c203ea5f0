#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "window/screen_image.h"

namespace kova {

// Where the window looks for the PC font's glyph file (glyphs.bin, converted at build time
// from console-data), for a program at `program`: beside it in the build tree, then where
// an installation puts it, PREFIX/share/games/kova beside PREFIX/games.
std::vector<std::filesystem::path> glyphFilePlaces(const std::filesystem::path& program);

// The glyphs of the first sound glyph file of those places; nothing when none is.
std::optional<PcGlyphs> loadGlyphs(const std::vector<std::filesystem::path>& places);

}  // namespace kova
