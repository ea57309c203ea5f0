#include "solve/table_cache.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "language/charset.h"
#include "language/translate.h"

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

constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::string_view kProbePrefix = ".probe";

std::filesystem::path temporaryFor(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += std::string(kTemporaryMark) + std::to_string(::getpid());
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

// A file written whole before it takes its name. Where the system allows it, it has no
// name at all until then, so a run that ends part way (a signal, a crash) leaves nothing
// behind; elsewhere it is written under NAME.tmpPID, which a later run removes once that
// process is gone (removeStaleTemporaries).
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& file) : file_(file), temporary_(temporaryFor(file)) {
#ifdef O_TMPFILE
        if (::access("/proc/self/fd", X_OK) == 0)
            fd_ = ::open(file.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
        unnamed_ = fd_ >= 0;
#endif
        if (fd_ < 0) {
            fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
            temporaryNamed_ = fd_ >= 0;
        }
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (temporaryNamed_) ::unlink(temporary_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }

    // Closes the file and puts it in place of `file`; false when it could not be.
    bool publish() {
        if (fd_ < 0) return false;
        if (unnamed_) {
            // Named only now that it is whole, then renamed into place as a named one is.
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            ::unlink(temporary_.c_str());  // a leftover of an earlier process of this number
            temporaryNamed_ = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0;
        }
        // A failing close can mean the data never reached the file.
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (!closed || !temporaryNamed_ || ::rename(temporary_.c_str(), file_.c_str()) != 0) return false;
        temporaryNamed_ = false;
        return true;
    }

private:
    std::filesystem::path file_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool unnamed_ = false;         // opened without a name
    bool temporaryNamed_ = false;  // `temporary_` names it, to be removed unless renamed
};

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
    TemporaryFile checked(checkedFile(file));
    if (writeAll(checked.fd(), &identity, sizeof identity)) checked.publish();
}

// The tables mapped now, as address ranges, for the fault handler to tell a cut table
// from any other fault; lock-free, so that the handler may read them.
constexpr int kMappingSlots = 16;
std::atomic<std::uintptr_t> gMappingStart[kMappingSlots];
std::atomic<std::uintptr_t> gMappingEnd[kMappingSlots];

// The slot that now holds the range, or -1 when all are taken (such a table then faults
// as any other memory would).
int noteMapping(const void* base, std::size_t length) {
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    for (int slot = 0; slot < kMappingSlots; ++slot) {
        std::uintptr_t empty = 0;
        if (gMappingStart[slot].compare_exchange_strong(empty, start)) {
            gMappingEnd[slot].store(start + length);
            return slot;
        }
    }
    return -1;
}

void forgetMapping(int slot) {
    if (slot < 0) return;
    gMappingEnd[slot].store(0);
    gMappingStart[slot].store(0);
}

bool inMappedTable(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (int slot = 0; slot < kMappingSlots; ++slot) {
        const std::uintptr_t start = gMappingStart[slot].load();
        if (start != 0 && at >= start && at < gMappingEnd[slot].load()) return true;
    }
    return false;
}

char gCutTableMessage[160];
std::size_t gCutTableMessageLength = 0;

extern "C" void onBusError(int, siginfo_t* info, void*) {
    if (inMappedTable(info->si_addr)) {
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, gCutTableMessage, gCutTableMessageLength);
        ::_exit(1);
    }
    // Not a table: the handler is reset, and the fault comes again with its usual effect.
}

// Reads `length` bytes from the start of `fd`; false when the file is shorter or unreadable.
bool readWhole(int fd, std::uint8_t* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, bytes + done, length - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

TableBytes::TableBytes(std::vector<std::uint8_t> bytes) {
    auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    data_ = owned->data();
    size_ = owned->size();
    holder_ = std::move(owned);
}

TableBytes::TableBytes(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size) {
    std::shared_ptr<const std::uint8_t[]> owned(std::move(bytes));
    data_ = owned.get();
    size_ = size;
    holder_ = std::move(owned);
}

TableBytes::TableBytes(std::vector<std::uint8_t> bytes, std::size_t offset) {
    auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    data_ = owned->data() + offset;
    size_ = owned->size() - offset;
    holder_ = std::move(owned);
}

TableBytes TableBytes::mapped(void* base, std::size_t mapLength, std::size_t offset, std::size_t size) {
    TableBytes table;
    const int slot = noteMapping(base, mapLength);
    table.holder_ = std::shared_ptr<const void>(base, [mapLength, slot](const void* map) {
        forgetMapping(slot);
        ::munmap(const_cast<void*>(map), mapLength);
    });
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

std::string whyNoCacheDirectory() {
    const auto problem = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        if (!value || !value[0]) return tr("sin definir");
        return fill(tr("no es una ruta absoluta (%s)"), {"«" + std::string(value) + "»"});
    };
    const std::string xdg = problem("XDG_CACHE_HOME");
    const std::string home = problem("HOME");
    if (xdg == home) return fill(tr("$XDG_CACHE_HOME y $HOME %s"), {xdg});
    return fill(tr("$XDG_CACHE_HOME %s y $HOME %s"), {xdg, home});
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

namespace {

bool headerMatches(const Header& header, const std::string& name, std::uint64_t size) {
    const Header expected = headerFor(name, size, 0);
    return std::memcmp(header.magic, expected.magic, sizeof header.magic) == 0 &&
           std::memcmp(header.name, expected.name, kNameBytes) == 0 && header.size == size;
}

std::optional<TableBytes> mapTable(int fd, const std::filesystem::path& file, const struct stat& status,
                                   const std::string& name, std::uint64_t size) {
    const std::size_t length = sizeof(Header) + size;
    void* base = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) return std::nullopt;
    TableBytes table = TableBytes::mapped(base, length, sizeof(Header), size);

    Header header;
    std::memcpy(&header, base, sizeof header);
    if (!headerMatches(header, name, size)) return std::nullopt;
    const CheckedIdentity identity = identityOf(status, header.sum);
    CheckedIdentity checked{};
    if (readChecked(file, checked) && checked == identity) return table;
    if (checksum(table.bytes()) != header.sum) return std::nullopt;
    recordChecked(file, identity);
    return table;
}

std::optional<TableBytes> copyTable(int fd, const std::filesystem::path& file, const struct stat& status,
                                    const std::string& name, std::uint64_t size) {
    std::vector<std::uint8_t> whole(sizeof(Header) + size);
    if (!readWhole(fd, whole.data(), whole.size())) return std::nullopt;
    struct stat after {};
    const bool unchanged = ::fstat(fd, &after) == 0 && identityOf(after, 0) == identityOf(status, 0);

    Header header;
    std::memcpy(&header, whole.data(), sizeof header);
    if (!headerMatches(header, name, size)) return std::nullopt;
    TableBytes table(std::move(whole), sizeof(Header));
    const CheckedIdentity identity = identityOf(status, header.sum);
    CheckedIdentity checked{};
    if (unchanged && readChecked(file, checked) && checked == identity) return table;
    if (checksum(table.bytes()) != header.sum) return std::nullopt;
    if (unchanged) recordChecked(file, identity);
    return table;
}

}  // namespace

std::optional<TableBytes> loadTable(const std::filesystem::path& file, const std::string& name, std::uint64_t size,
                                    TableLoad load) {
    struct stat status {};
    const int fd = openRegular(file, status);
    if (fd < 0) return std::nullopt;
    std::optional<TableBytes> table;
    if (static_cast<std::uint64_t>(status.st_size) == sizeof(Header) + size)
        table = load == TableLoad::Copied ? copyTable(fd, file, status, name, size) : mapTable(fd, file, status, name, size);
    ::close(fd);
    return table;
}

void exitOnCutTable(const char* program) {
    const std::string message =
        textForLocale(std::string(program) + ": " + tr("una tabla de distancias ha cambiado en el disco mientras se usaba; vuelva a intentarlo"));
    const int length = std::snprintf(gCutTableMessage, sizeof gCutTableMessage, "%s\n", message.c_str());
    gCutTableMessageLength = length > 0 ? std::min(static_cast<std::size_t>(length), sizeof gCutTableMessage - 1) : 0;
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
}

bool saveTable(const std::filesystem::path& file, const std::string& name, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    TemporaryFile temporary(file);
    if (temporary.fd() < 0) return false;
    const std::uint64_t sum = checksum(bytes);
    const Header header = headerFor(name, bytes.size(), sum);
    const bool written = writeAll(temporary.fd(), &header, sizeof header) &&
                         writeAll(temporary.fd(), bytes.data(), bytes.size());
    if (!written || !temporary.publish()) return false;
    // The bytes just written are the ones summed: the file needs no second check.
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0) recordChecked(file, identityOf(status, sum));
    return true;
}

std::vector<std::uint8_t> tableHeader(const std::string& name, std::span<const std::uint8_t> bytes) {
    static_assert(sizeof(Header) == kTableHeaderBytes);
    const Header header = headerFor(name, bytes.size(), checksum(bytes));
    std::vector<std::uint8_t> stored(sizeof header);
    std::memcpy(stored.data(), &header, sizeof header);
    return stored;
}

bool isSoundStoredTable(std::span<const std::uint8_t> stored, const std::string& name, std::uint64_t size) {
    if (stored.size() != sizeof(Header) + size) return false;
    Header header;
    std::memcpy(&header, stored.data(), sizeof header);
    return headerMatches(header, name, size) && checksum(stored.subspan(sizeof header)) == header.sum;
}

bool cacheWritable(const std::filesystem::path& directory, std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        reason = error.message();
        return false;
    }
    const std::filesystem::path probe = directory / (std::string(kProbePrefix) + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

namespace {

// The process number in a temporary file's name (NAME.tbl.tmpPID, NAME.tbl.ok.tmpPID or
// .probePID), or 0 when the name is no such file's.
pid_t temporaryOwner(const std::string& name) {
    std::size_t digits = std::string::npos;
    if (name.starts_with(kProbePrefix)) {
        digits = kProbePrefix.size();
    } else {
        const std::size_t mark = name.rfind(kTemporaryMark);
        if (mark == std::string::npos) return 0;
        const std::string_view table = std::string_view(name).substr(0, mark);
        if (!table.ends_with(".tbl") && !table.ends_with(".tbl.ok")) return 0;
        digits = mark + kTemporaryMark.size();
    }
    if (digits >= name.size() || name.size() - digits > 9) return 0;
    pid_t pid = 0;
    for (std::size_t i = digits; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

}  // namespace

void removeStaleTemporaries(const std::filesystem::path& directory) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const pid_t owner = temporaryOwner(it->path().filename().string());
        // Another process's file is left alone while that process lives.
        if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code kindError;
        if (it->symlink_status(kindError).type() == std::filesystem::file_type::regular) ::unlink(it->path().c_str());
    }
}

bool cacheHasRoom(const std::filesystem::path& directory, std::uint64_t size, std::string& reason) {
    struct statvfs space {};
    if (::statvfs(directory.c_str(), &space) != 0) return true;  // unknown: try, as before
    // The blocks kept for the superuser are free to it.
    const std::uint64_t blocks = ::geteuid() == 0 ? space.f_bfree : space.f_bavail;
    const std::uint64_t available = blocks * space.f_frsize;
    const std::uint64_t needed = sizeof(Header) + size;
    if (available >= needed) return true;
    // Rounded so that the two never look alike: what is needed up, what is free down.
    reason = fill(tr("no hay sitio: hacen falta %s MB y quedan %s MB"),
                  {std::to_string((needed + 999999) / 1000000), std::to_string(available / 1000000)});
    return false;
}

}  // namespace kova::solve
