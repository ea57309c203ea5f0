#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kova::solve {

// A distance table's bytes: held in memory, or mapped read-only from the cache. Copies
// share the bytes.
class TableBytes {
public:
    TableBytes() = default;
    TableBytes(std::vector<std::uint8_t> bytes);

    // The `size` bytes at `offset` of a read-only mapping of `mapLength` bytes at `base`,
    // which is unmapped when the last table that shares it goes.
    static TableBytes mapped(void* base, std::size_t mapLength, std::size_t offset, std::size_t size);

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::uint8_t operator[](std::size_t i) const { return data_[i]; }
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    bool operator==(const std::vector<std::uint8_t>& other) const;

private:
    std::shared_ptr<const void> holder_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Distance tables kept between runs, one file each: a header (magic, name, size,
// checksum) and the bytes. A file that is missing, not a regular file, short, of another
// name or size, or whose checksum fails is treated as absent, so the caller builds the
// table again.
//
// The checksum covers every byte but is only computed when a table is written or when the
// file has changed since it was last checked: next to each table, NAME.tbl.ok records the
// identity of the file that passed (device, inode, size, modification and change times)
// with its checksum, and a file that still matches it is mapped without reading it. Any
// write to the table, a copy or a replacement changes its identity.

// $XDG_CACHE_HOME/kova when that is an absolute path, else $HOME/.cache/kova; empty when
// neither is known.
std::filesystem::path cacheDirectory();

std::uint64_t checksum(std::span<const std::uint8_t> bytes);

// The table stored in `file`, mapped read-only, or nullopt when there is none to trust.
std::optional<TableBytes> loadTable(const std::filesystem::path& file, const std::string& name, std::uint64_t size);

// Writes through a temporary file renamed into place, so a reader never sees half a file,
// and records the new file as checked. False when the file could not be written.
bool saveTable(const std::filesystem::path& file, const std::string& name, std::span<const std::uint8_t> bytes);

// Whether tables can be stored in `directory` (created when missing); when not, `reason`
// says why.
bool cacheWritable(const std::filesystem::path& directory, std::string& reason);

}  // namespace kova::solve
