#include "stores/kept_game_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/directories.h"
#include "platform/file_system.h"
#include "platform/signal_guard.h"

namespace kova {

namespace {

constexpr const char* kFileName = "partida.txt";
// What follows the file's name, before the process number, while a program takes it up.
constexpr const char* kTakenInfix = ".taken-";
// A kept game is under 2 kB; what is much longer is no kept game and is not read whole.
constexpr std::size_t kLargestText = 64 * 1024;
// How often taking up looks again when another program took the game from under its claim.
constexpr int kAttempts = 8;
// The claim names a process may take: partida.txt.taken-PID, then -PID-2 and on, as long
// as earlier processes of its number left theirs (in a sandbox, every program may be
// process 1).
constexpr int kClaimNames = 100;

enum class Lock { Held, Busy, None };

// The open file's exclusive lock, without waiting; None where the file system has none.
Lock lockNow(int file) {
    for (;;) {
        if (::flock(file, LOCK_EX | LOCK_NB) == 0) return Lock::Held;
        if (errno == EINTR) continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return Lock::None;
        return Lock::Busy;
    }
}

// Opens what lies at `path` for reading; never waits, so that a FIFO or a device put there
// reads as damaged, not as a hang.
int openForReading(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

bool isRegular(int file) {
    struct stat status {};
    return ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
}

// Whether `path` still names the open file `file`.
bool leadsTo(const std::filesystem::path& path, int file) {
    struct stat named {};
    struct stat opened {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(file, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

// The whole file, at most kLargestText and a byte; nullopt when the disk gives an error.
std::optional<std::string> readAll(int file) {
    std::string text;
    char buffer[4096];
    while (text.size() <= kLargestText) {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

bool isNumber(std::string_view text) {
    return !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
}

// The number of the process that made the claim named `name` (`prefix`PID or
// `prefix`PID-N), or 0 when it is no claim's name.
int claimOwner(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return 0;
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    if (!isNumber(name.substr(0, dash)) || (dash != std::string_view::npos && !isNumber(name.substr(dash + 1))))
        return 0;
    return std::stoi(std::string(name.substr(0, dash)));
}

KeptGameRefusal refusalOf(int error) {
    return error == EACCES || error == EPERM || error == EROFS ? KeptGameRefusal::FolderNotWritable
                                                                : KeptGameRefusal::Failed;
}

}  // namespace

KeptGameFile::KeptGameFile(std::filesystem::path directory)
    : directory_(std::move(directory)), path_(directory_.empty() ? std::filesystem::path() : directory_ / kFileName) {}

KeptGameFile::~KeptGameFile() { release(); }

void KeptGameFile::release() {
    if (held_ >= 0) ::close(held_);
    held_ = -1;
    taken_.clear();
}

std::string KeptGameFile::shownPath() const {
    return path_.empty() ? std::string("$XDG_STATE_HOME/kova/") + kFileName : path_.string();
}

std::optional<std::string> KeptGameFile::take() { return takeOne(true); }

void KeptGameFile::drop() {
    // Every game kept, partida.txt and left-over claims alike: a new start wants none back.
    for (int dropped = 0; dropped < kClaimNames && takeOne(false); ++dropped) discardTaken();
}

bool KeptGameFile::claimFrom(const std::filesystem::path& from, std::filesystem::path& claimed) const {
    const std::string base = path_.string() + kTakenInfix + std::to_string(platform::currentProcessId());
    for (int number = 1; number <= kClaimNames; ++number) {
        claimed = number == 1 ? base : base + "-" + std::to_string(number);
        // Never over a claim an earlier process of this number left: that is a game too.
        if (platform::renameNoReplace(from.string(), claimed.string())) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

std::optional<std::string> KeptGameFile::takeOne(bool reading) {
    release();
    refusal_ = KeptGameRefusal::None;
    if (path_.empty()) return std::nullopt;
    // partida.txt, the game kept last, first. The rename is the claim: whichever program
    // makes it has the file, the other finds none.
    std::string text;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::filesystem::path claimed;
        if (!claimFrom(path_, claimed)) {
            if (errno == ENOENT) break;
            refusal_ = refusalOf(errno);
            return std::nullopt;
        }
        switch (holdClaim(claimed, reading, 0, text)) {
            case Hold::Taken: return text;
            case Hold::Unreadable:
                // Back where it was, for the player to look into.
                platform::renameNoReplace(claimed.string(), path_.string());
                release();
                refusal_ = KeptGameRefusal::Unreadable;
                return std::nullopt;
            case Hold::Refused: return std::nullopt;
            case Hold::Lost: break;  // a program starting meanwhile took it for a left-over
        }
    }
    return takeLeftOver(reading);
}

KeptGameFile::Hold KeptGameFile::holdClaim(const std::filesystem::path& claimed, bool reading, int leftOverOwner,
                                           std::string& text) {
    const bool leftOver = leftOverOwner > 0;
    // Without a lock to tell, a claim is left over once the process that made it has ended;
    // one of this process's number is an earlier process's, as this one holds none now.
    const bool ownerEnded = leftOver && (leftOverOwner == platform::currentProcessId() ||
                                         platform::processHasEnded(leftOverOwner));
    text.clear();
    const int file = openForReading(claimed);
    if (file < 0) {
        if (errno == ENOENT) return Hold::Lost;
        if (reading) return Hold::Unreadable;
        // To be dropped unread, a claim that cannot be opened to lock is this program's own,
        // or a left-over once the process that made it has ended.
        if (!leftOver) {
            taken_ = claimed;
            return Hold::Taken;
        }
        return ownerEnded ? claimAsOwn(claimed) : Hold::Lost;
    }
    // A FIFO or a device takes no lock, and is damaged anyway.
    const bool regular = isRegular(file);
    const Lock lock = regular ? lockNow(file) : Lock::None;
    if (lock == Lock::Busy || (leftOver && lock == Lock::None && !ownerEnded) || !leadsTo(claimed, file)) {
        ::close(file);
        return Hold::Lost;
    }
    held_ = file;
    const Hold claim = leftOver ? claimAsOwn(claimed) : Hold::Taken;
    if (claim != Hold::Taken) {
        ::close(std::exchange(held_, -1));
        return claim;
    }
    if (!leftOver) taken_ = claimed;
    if (!reading || !regular) return Hold::Taken;  // a file that is not regular reads as damaged
    std::optional<std::string> read = readAll(file);
    if (!read) return Hold::Unreadable;
    text = std::move(*read);
    return Hold::Taken;
}

KeptGameFile::Hold KeptGameFile::claimAsOwn(const std::filesystem::path& leftOver) {
    // Under a claim of this program's own name, so that its folder is known to let it be
    // removed once it is taken up.
    std::filesystem::path own;
    if (claimFrom(leftOver, own)) {
        taken_ = own;
        return Hold::Taken;
    }
    if (errno == ENOENT) return Hold::Lost;
    refusal_ = refusalOf(errno);
    return Hold::Refused;
}

std::optional<std::string> KeptGameFile::takeLeftOver(bool reading) {
    // A program ended between its claim and its read (killed, the machine off) leaves the
    // game under its claim's name, locked no more. Of several, the last kept comes back first.
    const std::string prefix = path_.filename().string() + kTakenInfix;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> leftOvers;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory_, error), end; !error && it != end; it.increment(error)) {
        if (claimOwner(it->path().filename().string(), prefix) == 0) continue;
        std::error_code timeError;
        leftOvers.emplace_back(it->last_write_time(timeError), it->path());
    }
    std::sort(leftOvers.begin(), leftOvers.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    bool unreadable = false;
    std::string text;
    for (const auto& leftOver : leftOvers) {
        switch (holdClaim(leftOver.second, reading, claimOwner(leftOver.second.filename().string(), prefix), text)) {
            case Hold::Taken: return text;
            case Hold::Unreadable:
                release();
                unreadable = true;
                break;
            case Hold::Refused: return std::nullopt;
            case Hold::Lost: break;
        }
    }
    if (unreadable) refusal_ = KeptGameRefusal::Unreadable;
    return std::nullopt;
}

std::string KeptGameFile::setAside() {
    if (taken_.empty()) return {};
    const std::string aside = platform::renameAside(taken_.string(), path_.string());
    if (aside.empty()) ::unlink(taken_.c_str());
    release();
    return aside.empty() ? std::string() : platform::nameOf(aside);
}

void KeptGameFile::discardTaken() {
    if (!taken_.empty()) ::unlink(taken_.c_str());
    release();
}

bool KeptGameFile::keep(std::string_view text) {
    if (path_.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    // Whole or not at all, even when a second signal comes meanwhile.
    const platform::EndSignalGuard guard;
    return platform::writeOwnFileAtomically(platform::systemFileSystem(), path_.string(), text);
}

void KeptGameFile::removeIfKept(std::string_view text) {
    if (path_.empty()) return;
    const int file = openForReading(path_);
    if (file < 0) return;
    const std::optional<std::string> kept = isRegular(file) ? readAll(file) : std::nullopt;
    ::close(file);
    if (kept && *kept == text) ::unlink(path_.c_str());
}

KeptGameFile userKeptGameFile() {
    std::filesystem::path directory = platform::stateDirectory();
    if (!directory.empty()) platform::systemFileSystem().removeStaleTemporaries(directory.string(), kFileName);
    return KeptGameFile(std::move(directory));
}

}  // namespace kova
