#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/directories.h"

namespace kova::solve {

// A distance table's bytes: held in memory, or mapped read-only from the cache. Copies
// share the bytes.
class TableBytes {
public:
    TableBytes() = default;
    TableBytes(std::vector<std::uint8_t> bytes);
    // Takes over `size` bytes allocated with new[].
    TableBytes(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size);
    // The bytes of `bytes` from `offset` on.
    TableBytes(std::vector<std::uint8_t> bytes, std::size_t offset);

    // The `size` bytes at `offset` of a read-only mapping, which goes when the last table
    // that shares it does.
    static TableBytes mapped(std::shared_ptr<const void> mapping, std::size_t offset, std::size_t size);

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::uint8_t operator[](std::uint64_t position) const { return data_[position]; }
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

// The tables' folder: $XDG_CACHE_HOME/kova when that is an absolute path, else
// $HOME/.cache/kova; empty when neither is known.
using platform::cacheDirectory;

// Why cacheDirectory() is empty, naming each variable and what is wrong with it (unset, or
// not an absolute path, which the cache does not use).
std::string whyNoCacheDirectory();

std::uint64_t checksum(std::span<const std::uint8_t> bytes);

// How a table comes from its file. A mapping costs nothing to make and loads only the pages
// a search touches, but a file cut while mapped faults (SIGBUS) and one written over in
// place changes the table under the search; a copy, read once at the start, is immune to
// both, for programs that keep their tables for long.
enum class TableLoad { Mapped, Copied };

// The table stored in `file`, mapped read-only or copied, or nullopt when there is none to
// trust. A copy is checked whole unless the file was unchanged while it was read and had
// been checked before.
std::optional<TableBytes> loadTable(const std::filesystem::path& file, const std::string& name, std::uint64_t size,
                                    TableLoad load = TableLoad::Mapped);

// From now on a fault on a mapped table (its file was cut while in use) ends the program
// with status 1 and the line "PROGRAM: ..." on standard error, instead of the fault's core
// dump; any other such fault keeps its usual effect.
void exitOnCutTable(const char* program);

// Writes through a temporary file renamed into place, so a reader never sees half a file,
// and records the new file as checked. False when the file could not be written. The
// temporary file has no name while it is written where the system allows it (else
// .NAME.PID.tmp, removed by the next save once that process is gone), so a run that ends
// part way leaves nothing behind.
bool saveTable(const std::filesystem::path& file, const std::string& name, std::span<const std::uint8_t> bytes);

// Removes the temporary files in `directory` (NAME.tbl.tmpPID, NAME.tbl.ok.tmpPID, which
// earlier versions made, and .probePID) of processes that no longer run: what a run that
// ended part way left.
void removeStaleTemporaries(const std::filesystem::path& directory);

// Whether tables can be stored in `directory` (created when missing); when not, `reason`
// says why.
bool cacheWritable(const std::filesystem::path& directory, std::string& reason);

// The same stored form for a store that is not a file system (the browser's): the header
// of a table file, then the table's bytes.
inline constexpr std::size_t kTableHeaderBytes = 72;
std::vector<std::uint8_t> tableHeader(const std::string& name, std::span<const std::uint8_t> bytes);
// True when `stored` is the stored form of the table `name` of `size` bytes: the header
// names it with that size and the checksum of the bytes after it matches.
bool isSoundStoredTable(std::span<const std::uint8_t> stored, const std::string& name, std::uint64_t size);
// Whether the file system of `directory` has room for a table of `size` bytes now; when
// not, `reason` says how much is needed and how much is free.
bool cacheHasRoom(const std::filesystem::path& directory, std::uint64_t size, std::string& reason);

}  // namespace kova::solve
