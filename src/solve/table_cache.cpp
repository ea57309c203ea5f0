/*
 * Stores distance tables as files, each a fixed header followed by the table's bytes, and hands
 * them back once name, size and checksum agree. loadTable() opens the file and passes it to
 * mapTable() or copyTable(), which return a TableBytes that keeps its memory alive. Summing a
 * whole table is slow, so a side file ending in .ok records the identity of the table last
 * checked, and a matching record spares the sum. saveTable() writes the table first and that
 * record second, both through replaceWith(). The remaining functions probe the directory, its free
 * space and leftover temporaries.
 */
#include "solve/table_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "language/system_errors.h"
#include "language/translate.h"
#include "platform/atomic_file.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/locale_charset.h"
#include "platform/mapped_file.h"
#include "platform/signal_guard.h"

namespace kova::solve {

namespace {

using platform::FileStatus;

platform::FileSystem& files() { return platform::systemFileSystem(); }

constexpr char kMagic[8] = {'K', 'O', 'V', 'A', 'T', 'B', 'L', '1'};
constexpr char kCheckedMagic[8] = {'K', 'O', 'V', 'A', 'O', 'K', '0', '1'};
constexpr std::size_t kNameBytes = 48;

// Written to disk byte for byte, so the order and size of the fields are the file format: 8 + 48 +
// 8 + 8 = 72 bytes, with numbers in the machine's own byte order.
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

    // Compares every field, the magic included, so a record in another format simply fails to
    // match and the table is summed again.
    bool operator==(const CheckedIdentity&) const = default;
};

Header headerFor(const std::string& name, std::uint64_t size, std::uint64_t sum) {
    // Zeroing matters: headerMatches() compares all 48 name bytes, so those after a short name
    // must be the same each time.
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    // Keeps at most 47 bytes, which leaves a closing zero. Table names therefore have to differ
    // within their first 47 bytes.
    std::memcpy(header.name, name.data(), std::min(name.size(), kNameBytes - 1));
    header.size = size;
    header.sum = sum;
    return header;
}

CheckedIdentity identityOf(const FileStatus& status, std::uint64_t sum) {
    CheckedIdentity identity{};
    std::memcpy(identity.magic, kCheckedMagic, sizeof kCheckedMagic);
    identity.device = status.device;
    identity.inode = status.inode;
    identity.size = status.size;
    identity.modified[0] = status.modifiedSeconds;
    identity.modified[1] = status.modifiedNanoseconds;
    // The change time is kept as well as the modification time, because programs can set the
    // latter back to an earlier value after altering a file.
    identity.changed[0] = status.changedSeconds;
    identity.changed[1] = status.changedNanoseconds;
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

// Opens a regular file for reading without ever waiting: a FIFO or device in its place
// counts as no file.
int openRegular(const std::filesystem::path& file, FileStatus& status) {
    const int fd = files().openForReading(file.string());
    if (fd < 0) return -1;
    // The status comes from the open descriptor and not from the path, so it describes the very
    // file that will be read even if the path is replaced meanwhile. On success the caller must
    // close the descriptor.
    if (!files().status(fd, status) || !status.regular) {
        files().close(fd);
        return -1;
    }
    return fd;
}

// The view only borrows the bytes, so the object behind it must outlive the call that uses it.
std::string_view bytesOf(const void* data, std::size_t size) { return {static_cast<const char*>(data), size}; }

// Writes a file whole through a new one put in its place, so a reader never sees half of
// it; a run that ends part way leaves nothing behind. What the cache holds can be made
// again, so it is not waited onto the disk.
bool replaceWith(const std::filesystem::path& file, std::string_view header, std::string_view bytes) {
    platform::Replacement replacement(files(), file.string());
    if (!replacement.append(header) || !replacement.append(bytes)) return false;
    // Publishing names the new file for a moment before it takes the table's name: an
    // ending signal meanwhile waits until it has, so that no named temporary stays behind.
    const platform::EndSignalGuard signals;
    return replacement.publish(nullptr, false);
}

// False means that no complete record could be read. The magic is not looked at here; the caller's
// comparison with the expected identity covers it.
bool readChecked(const std::filesystem::path& file, CheckedIdentity& identity) {
    FileStatus status;
    const int fd = openRegular(checkedFile(file), status);
    if (fd < 0) return false;
    const bool read = files().readAt(fd, 0, std::span<char>(reinterpret_cast<char*>(&identity), sizeof identity));
    files().close(fd);
    return read;
}

// Best effort: without the record the next start checks the table whole again.
void recordChecked(const std::filesystem::path& file, const CheckedIdentity& identity) {
    replaceWith(checkedFile(file), bytesOf(&identity, sizeof identity), {});
}

// Reads `length` bytes from the start of `fd`; false when the file is shorter or unreadable.
bool readWhole(int fd, std::uint8_t* bytes, std::size_t length) {
    return files().readAt(fd, 0, std::span<char>(reinterpret_cast<char*>(bytes), length));
}

}  // namespace

TableBytes::TableBytes(std::vector<std::uint8_t> bytes) {
    auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    // The pointer and size are read from the vector in its final home, and before `owned` is moved
    // from, which leaves it null. The holder then keeps the memory alive whatever kind it is.
    data_ = owned->data();
    size_ = owned->size();
    holder_ = std::move(owned);
}

// The array does not carry its own length, so `size` must be the true one.
TableBytes::TableBytes(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size) {
    std::shared_ptr<const std::uint8_t[]> owned(std::move(bytes));
    data_ = owned.get();
    size_ = size;
    holder_ = std::move(owned);
}

TableBytes::TableBytes(std::vector<std::uint8_t> bytes, std::size_t offset) {
    auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    // Hides the first `offset` bytes without moving the rest; copyTable() steps over the header
    // this way. The offset must not exceed the vector's size, or the subtraction would wrap.
    data_ = owned->data() + offset;
    size_ = owned->size() - offset;
    holder_ = std::move(owned);
}

TableBytes TableBytes::mapped(std::shared_ptr<const void> mapping, std::size_t offset, std::size_t size) {
    TableBytes table;
    // The mapping has to cover offset + size bytes, as nothing is checked here.
    table.data_ = static_cast<const std::uint8_t*>(mapping.get()) + offset;
    table.size_ = size;
    table.holder_ = std::move(mapping);
    return table;
}

bool TableBytes::operator==(const std::vector<std::uint8_t>& other) const {
    // Given both ends of both ranges, std::equal also returns false when the lengths differ.
    return std::equal(data_, data_ + size_, other.begin(), other.end());
}

std::string whyNoCacheDirectory() {
    // A value that is set is reported as not absolute without being tested, so this explanation
    // holds only after the search for a cache directory has failed.
    const auto problem = [](const char* name) -> std::string {
        const char* value = platform::environmentValue(name);
        if (!value || !value[0]) return tr("sin definir");
        return fill(tr("no es una ruta absoluta (%s)"), {quotedText(value)});
    };
    const std::string xdg = problem("XDG_CACHE_HOME");
    const std::string home = problem("HOME");
    // When both variables have the same problem, such as both being unset, one sentence names them
    // together.
    if (xdg == home) return fill(tr("$XDG_CACHE_HOME y $HOME %s"), {xdg});
    return fill(tr("$XDG_CACHE_HOME %s y $HOME %s"), {xdg, home});
}

// A 64-bit multiply-rotate hash over eight bytes at a time: any damaged byte changes it.
std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
    // The length goes into the starting value, so it counts as well as the contents. Stored files
    // carry this sum: changing any step of it makes the existing ones fail their check.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        // Copied because the span may start at an address not aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + i, 8);
        // Multiplying by an odd number and the shift with exclusive or can both be undone, so two
        // hashes that differ here still differ after the same later words.
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 29;
    }
    // Takes the last bytes one by one when the length is no multiple of 8: 20 bytes are two words
    // and then four single bytes.
    for (; i < bytes.size(); ++i) hash = (hash ^ bytes[i]) * 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 32);
}

namespace {

bool headerMatches(const Header& header, const std::string& name, std::uint64_t size) {
    // The sum is passed as 0 because it is not compared here; callers check it against the table's
    // bytes themselves.
    const Header expected = headerFor(name, size, 0);
    return std::memcmp(header.magic, expected.magic, sizeof header.magic) == 0 &&
           std::memcmp(header.name, expected.name, kNameBytes) == 0 && header.size == size;
}

std::optional<TableBytes> mapTable(int fd, const std::filesystem::path& file, const FileStatus& status,
                                   const std::string& name, std::uint64_t size) {
    // A table the browser's build keeps lies within its memory, and so within std::size_t.
    const auto bytes = static_cast<std::size_t>(size);
    std::shared_ptr<const void> mapping = platform::mapReadOnly(fd, sizeof(Header) + bytes);
    if (!mapping) return std::nullopt;
    Header header;
    // The header is copied out before the mapping is handed over. From then on the table owns the
    // mapping, so each refusal below also releases it.
    std::memcpy(&header, mapping.get(), sizeof header);
    TableBytes table = TableBytes::mapped(std::move(mapping), sizeof(Header), bytes);

    if (!headerMatches(header, name, size)) return std::nullopt;
    const CheckedIdentity identity = identityOf(status, header.sum);
    CheckedIdentity checked{};
    // The quick way: the same file, with the same times and the same sum in its header, was
    // already checked whole, so its pages need not all be read now.
    if (readChecked(file, checked) && checked == identity) return table;
    if (checksum(table.bytes()) != header.sum) return std::nullopt;
    // Reached only after the sum has matched, so a record always stands for a completed check.
    recordChecked(file, identity);
    return table;
}

std::optional<TableBytes> copyTable(int fd, const std::filesystem::path& file, const FileStatus& status,
                                    const std::string& name, std::uint64_t size) {
    std::vector<std::uint8_t> whole(sizeof(Header) + static_cast<std::size_t>(size));
    if (!readWhole(fd, whole.data(), whole.size())) return std::nullopt;
    FileStatus after;
    // Looks at the file again after reading. If it changed meanwhile, its identity may not
    // describe the bytes copied, so the record is neither believed nor renewed and the sum alone
    // decides. Passing 0 for both sums leaves just the file's own data to compare.
    const bool unchanged = files().status(fd, after) && identityOf(after, 0) == identityOf(status, 0);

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
    FileStatus status;
    const int fd = openRegular(file, status);
    if (fd < 0) return std::nullopt;
    std::optional<TableBytes> table;
    // The exact length is tested first, so a cut or overlong file is refused before its contents
    // are used. A table of 1000 bytes needs a file of 1072.
    if (status.size == sizeof(Header) + size)
        table = load == TableLoad::Copied ? copyTable(fd, file, status, name, size) : mapTable(fd, file, status, name, size);
    // Closed here on every path, as neither helper closes it. A returned mapping goes on being
    // used after this.
    files().close(fd);
    return table;
}

// The message is translated and converted at this call, so the language and locale must be set up
// before it.
void exitOnCutTable(const char* program) {
    platform::exitOnCutMapping(
        platform::textForLocale(std::string(program) + ": " + tr("una tabla de distancias ha cambiado en el disco mientras se usaba; vuelva a intentarlo")) + "\n");
}

bool saveTable(const std::filesystem::path& file, const std::string& name, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // The error code is tested and not the return value, which is also false when the directory
    // already exists.
    if (error) return false;
    const std::uint64_t sum = checksum(bytes);
    const Header header = headerFor(name, bytes.size(), sum);
    // The table goes first. If the run ends before the record is written, an older record no
    // longer matches the new file and the next load sums it.
    if (!replaceWith(file, bytesOf(&header, sizeof header), bytesOf(bytes.data(), bytes.size()))) return false;
    // The bytes just written are the ones summed: the file needs no second check.
    FileStatus status;
    // The status is taken after publishing, because the identity must be that of the file now at
    // this path. A failure here costs only a later check, so the save still counts as done.
    if (files().pathStatus(file.string(), status)) recordChecked(file, identityOf(status, sum));
    return true;
}

std::vector<std::uint8_t> tableHeader(const std::string& name, std::span<const std::uint8_t> bytes) {
    // Ties the public constant to the real layout, so changing Header without it stops the build.
    static_assert(sizeof(Header) == kTableHeaderBytes);
    const Header header = headerFor(name, bytes.size(), checksum(bytes));
    std::vector<std::uint8_t> stored(sizeof header);
    std::memcpy(stored.data(), &header, sizeof header);
    return stored;
}

bool isSoundStoredTable(std::span<const std::uint8_t> stored, const std::string& name, std::uint64_t size) {
    // The length test also guarantees that a whole header is there to copy, and that the rest is
    // exactly `size` bytes.
    if (stored.size() != sizeof(Header) + size) return false;
    Header header;
    std::memcpy(&header, stored.data(), sizeof header);
    return headerMatches(header, name, size) && checksum(stored.subspan(sizeof header)) == header.sum;
}

bool cacheWritable(const std::filesystem::path& directory, std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        reason = systemErrorText(error.value());
        return false;
    }
    // The process number keeps two runs from probing with the same name, and lets
    // removeStaleTemporaries() recognise a probe left by a run that ended before removing it.
    const std::filesystem::path probe = directory / (std::string(kProbePrefix) + std::to_string(platform::currentProcessId()));
    const int fd = files().createNew(probe.string());
    if (fd < 0) {
        reason = files().lastErrorText();
        return false;
    }
    files().close(fd);
    files().remove(probe.string());
    return true;
}

namespace {

// The process number in a temporary file's name (NAME.tbl.tmpPID, NAME.tbl.ok.tmpPID or
// .probePID), or 0 when the name is no such file's.
int temporaryOwner(const std::string& name) {
    std::size_t digits = std::string::npos;
    if (name.starts_with(kProbePrefix)) {
        digits = kProbePrefix.size();
    } else {
        // Takes the last mark, as the number follows it. In "colores.tbl.tmp4321" the mark is at
        // 11, the digits start at 15 and the owner is 4321; "colores.tmp4321" gives 0, for lack of
        // .tbl before the mark.
        const std::size_t mark = name.rfind(kTemporaryMark);
        if (mark == std::string::npos) return 0;
        const std::string_view table = std::string_view(name).substr(0, mark);
        if (!table.ends_with(".tbl") && !table.ends_with(".tbl.ok")) return 0;
        digits = mark + kTemporaryMark.size();
    }
    // Nine digits at most, so the number stays below 1 000 000 000 and fits an int. A name with
    // nothing after the mark gives 0 too.
    if (digits >= name.size() || name.size() - digits > 9) return 0;
    int pid = 0;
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
        const int owner = temporaryOwner(it->path().filename().string());
        // Another process's file is left alone while that process lives.
        if (owner <= 0 || owner == platform::currentProcessId() || !platform::processHasEnded(owner)) continue;
        // A separate error code, because `error` ends the loop: one file that cannot be removed
        // must not stop the others from being looked at.
        std::error_code kindError;
        // symlink_status does not follow links, so a link with such a name is left where it is.
        if (it->symlink_status(kindError).type() == std::filesystem::file_type::regular)
            std::filesystem::remove(it->path(), kindError);
    }
}

bool cacheHasRoom(const std::filesystem::path& directory, std::uint64_t size, std::string& reason) {
    const std::optional<std::uint64_t> free = platform::freeSpace(directory.string());
    if (!free) return true;  // unknown: try, as before
    const std::uint64_t available = *free;
    // The header counts too. With 10 000 002 bytes needed and 9 999 999 free, the message says 11
    // MB and 9 MB. `reason` is written only when the answer is false.
    const std::uint64_t needed = sizeof(Header) + size;
    if (available >= needed) return true;
    // Rounded so that the two never look alike: what is needed up, what is free down.
    reason = fill(tr("no hay sitio: hacen falta %s MB y quedan %s MB"),
                  {std::to_string((needed + 999999) / 1000000), std::to_string(available / 1000000)});
    return false;
}

}  // namespace kova::solve
