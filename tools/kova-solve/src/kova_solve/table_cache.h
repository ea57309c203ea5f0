#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kova::solve {

// Distance tables kept between runs, one file each: a header (magic, name, size,
// checksum) and the bytes. A file that is missing, short, of another name or size, or
// whose checksum fails is treated as absent, so the caller builds the table again.

// $XDG_CACHE_HOME/kova when that is an absolute path, else $HOME/.cache/kova; empty when
// neither is known.
std::filesystem::path cacheDirectory();

std::uint64_t checksum(const std::vector<std::uint8_t>& bytes);

std::optional<std::vector<std::uint8_t>> loadTable(const std::filesystem::path& file, const std::string& name,
                                                   std::uint64_t size);

// Writes through a temporary file renamed into place, so a reader never sees half a file.
// False when the file could not be written.
bool saveTable(const std::filesystem::path& file, const std::string& name, const std::vector<std::uint8_t>& bytes);

}  // namespace kova::solve
