/*
 * Keeps computed tables on disk, each behind a header with its name, size and checksum. saveTable
 * writes the header and bytes to a temporary file and renames it into place; loadTable rebuilds
 * the expected header, compares it and returns the bytes only if everything agrees. A missing,
 * mismatched or damaged file gives an empty result rather than an error.
 */
#include "kova_solve/table_cache.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace kova::solve {

namespace {

constexpr char kMagic[8] = {'K', 'O', 'V', 'A', 'T', 'B', 'L', '1'};
constexpr std::size_t kNameBytes = 48;

struct Header {
    char magic[8];
    char name[kNameBytes];
    std::uint64_t size;
    std::uint64_t sum;
};

Header headerFor(const std::string& name, std::uint64_t size, std::uint64_t sum) {
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    // The zeroed header keeps at least one NUL after the name and lets loadTable compare the whole
    // field; names that agree in their first 47 bytes look the same.
    std::memcpy(header.name, name.data(), std::min(name.size(), kNameBytes - 1));
    header.size = size;
    header.sum = sum;
    return header;
}

}  // namespace

std::filesystem::path cacheDirectory() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative path is passed over; if HOME is not absolute either, the result is an empty path.
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "kova";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".cache" / "kova";
    return {};
}

// A 64-bit multiply-rotate hash over eight bytes at a time: fast enough to check a
// table on every load, and any damaged byte changes it.
std::uint64_t checksum(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        // Multiplication carries changes only towards higher bits, so this shift brings them back
        // down before the next word.
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i) hash = (hash ^ bytes[i]) * 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 32);
}

std::optional<std::vector<std::uint8_t>> loadTable(const std::filesystem::path& file, const std::string& name,
                                                   std::uint64_t size) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    // The sum is left at 0 and not compared here, as it can be checked only after the bytes are
    // read.
    const Header expected = headerFor(name, size, 0);
    if (std::memcmp(header.magic, expected.magic, sizeof header.magic) != 0 ||
        std::memcmp(header.name, expected.name, kNameBytes) != 0 || header.size != size)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return std::nullopt;
    // Bytes left after the table mean the file is not what saveTable wrote.
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    if (checksum(bytes) != header.sum) return std::nullopt;
    return bytes;
}

bool saveTable(const std::filesystem::path& file, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    std::filesystem::path temporary = file;
    // The process id keeps two processes saving the same table from writing to one temporary file.
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const Header header = headerFor(name, bytes.size(), checksum(bytes));
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late write failure shows in the test below, before the
        // rename.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace kova::solve
