/*
 * Finds the glyph file and reads it: one function lists the candidate paths, the other tries a
 * list of paths in order and returns the glyphs of the first file that has the right size and that
 * readGlyphs accepts.
 */
#include "window/window_font.h"

#include <fstream>
#include <iterator>
#include <string>

namespace kova {

namespace {

constexpr const char* kGlyphFile = "glyphs.bin";
constexpr std::size_t kGlyphFileSize = sizeof(PcGlyphs);

}  // namespace

std::vector<std::filesystem::path> glyphFilePlaces(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    return {folder / kGlyphFile, folder.parent_path() / "share" / "games" / "kova" / kGlyphFile};
}

std::optional<PcGlyphs> loadGlyphs(const std::vector<std::filesystem::path>& places) {
    for (const std::filesystem::path& place : places) {
        std::error_code error;
        // The size is tested before reading, so a file of another length is passed over unread.
        // The overloads taking an error code keep a missing file from throwing.
        if (!std::filesystem::is_regular_file(place, error) || std::filesystem::file_size(place, error) != kGlyphFileSize)
            continue;
        std::ifstream in(place, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (auto glyphs = readGlyphs(bytes)) return glyphs;
    }
    return std::nullopt;
}

}  // namespace kova
