#include "solve/table_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace kova::solve {

namespace {

constexpr char kMagic[8] = {'K', 'O', 'V', 'A', 'T', 'B', 'L', '1'};
constexpr char kCheckedMagic[8] = {'K', 'O', 'V', 'A', 'O', 'K', '0', '1'};
constexpr std::size_t kNameBytes = 48;

struct Header {
    char magic[8];
    char name[kNameBytes];
    std::uint64_t size;
    std::uint64_t sum;
};

// What NAME.tbl.ok holds: the identity of the table file that was last checked whole.
struct CheckedIdentity {
    char magic[8];
    std::uint64_t device;
    std::uint64_t inode;
    std::uint64_t size;
    std::int64_t modified[2];
    std::int64_t changed[2];
    std::uint64_t sum;

    bool operator==(const CheckedIdentity&) const = default;
};

Header headerFor(const std::string& name, std::uint64_t size, std::uint64_t sum) {
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    std::memcpy(header.name, name.data(), std::min(name.size(), kNameBytes - 1));
    header.size = size;
    header.sum = sum;
    return header;
}

CheckedIdentity identityOf(const struct stat& status, std::uint64_t sum) {
    CheckedIdentity identity{};
    std::memcpy(identity.magic, kCheckedMagic, sizeof kCheckedMagic);
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = static_cast<std::uint64_t>(status.st_size);
    identity.modified[0] = status.st_mtim.tv_sec;
    identity.modified[1] = status.st_mtim.tv_nsec;
    identity.changed[0] = status.st_ctim.tv_sec;
    identity.changed[1] = status.st_ctim.tv_nsec;
    identity.sum = sum;
    return identity;
}

std::filesystem::path checkedFile(const std::filesystem::path& file) {
    std::filesystem::path checked = file;
    checked += ".ok";
    return checked;
}

std::filesystem::path temporaryFor(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    return temporary;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Opens a regular file for reading without ever waiting: a FIFO or device in its place
// counts as no file.
int openRegular(const std::filesystem::path& file, struct stat& status) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool readChecked(const std::filesystem::path& file, CheckedIdentity& identity) {
    struct stat status {};
    const int fd = openRegular(checkedFile(file), status);
    if (fd < 0) return false;
    const bool read = ::read(fd, &identity, sizeof identity) == static_cast<ssize_t>(sizeof identity);
    ::close(fd);
    return read;
}

// Best effort: without the record the next start checks the table whole again.
void recordChecked(const std::filesystem::path& file, const CheckedIdentity& identity) {
    const std::filesystem::path target = checkedFile(file);
    const std::filesystem::path temporary = temporaryFor(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    const bool written = writeAll(fd, &identity, sizeof identity);
    if (::close(fd) == 0 && written && ::rename(temporary.c_str(), target.c_str()) == 0) return;
    ::unlink(temporary.c_str());
}

}  // namespace

TableBytes::TableBytes(std::vector<std::uint8_t> bytes) {
    auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    data_ = owned->data();
    size_ = owned->size();
    holder_ = std::move(owned);
}

TableBytes TableBytes::mapped(void* base, std::size_t mapLength, std::size_t offset, std::size_t size) {
    TableBytes table;
    table.holder_ = std::shared_ptr<const void>(base, [mapLength](const void* map) { ::munmap(const_cast<void*>(map), mapLength); });
    table.data_ = static_cast<const std::uint8_t*>(base) + offset;
    table.size_ = size;
    return table;
}

bool TableBytes::operator==(const std::vector<std::uint8_t>& other) const {
    return std::equal(data_, data_ + size_, other.begin(), other.end());
}

std::filesystem::path cacheDirectory() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "kova";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".cache" / "kova";
    return {};
}

// A 64-bit multiply-rotate hash over eight bytes at a time: any damaged byte changes it.
std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i) hash = (hash ^ bytes[i]) * 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 32);
}

std::optional<TableBytes> loadTable(const std::filesystem::path& file, const std::string& name, std::uint64_t size) {
    struct stat status {};
    const int fd = openRegular(file, status);
    if (fd < 0) return std::nullopt;
    const std::size_t length = sizeof(Header) + size;
    if (static_cast<std::uint64_t>(status.st_size) != length) {
        ::close(fd);
        return std::nullopt;
    }
    void* base = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (base == MAP_FAILED) return std::nullopt;
    TableBytes table = TableBytes::mapped(base, length, sizeof(Header), size);

    Header header;
    std::memcpy(&header, base, sizeof header);
    const Header expected = headerFor(name, size, 0);
    if (std::memcmp(header.magic, expected.magic, sizeof header.magic) != 0 ||
        std::memcmp(header.name, expected.name, kNameBytes) != 0 || header.size != size)
        return std::nullopt;
    const CheckedIdentity identity = identityOf(status, header.sum);
    CheckedIdentity checked{};
    if (readChecked(file, checked) && checked == identity) return table;
    if (checksum(table.bytes()) != header.sum) return std::nullopt;
    recordChecked(file, identity);
    return table;
}

bool saveTable(const std::filesystem::path& file, const std::string& name, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    const std::filesystem::path temporary = temporaryFor(file);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    const std::uint64_t sum = checksum(bytes);
    const Header header = headerFor(name, bytes.size(), sum);
    bool saved = writeAll(fd, &header, sizeof header) && writeAll(fd, bytes.data(), bytes.size());
    struct stat status {};
    if (::close(fd) != 0) saved = false;
    saved = saved && ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!saved) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The bytes just written are the ones summed: the file needs no second check.
    if (::stat(file.c_str(), &status) == 0) recordChecked(file, identityOf(status, sum));
    return true;
}

bool cacheWritable(const std::filesystem::path& directory, std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        reason = error.message();
        return false;
    }
    const std::filesystem::path probe = directory / (".probe" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace kova::solve
