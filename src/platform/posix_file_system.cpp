/*
 * Carries out the FileSystem interface with POSIX calls, and adds free functions for disk space,
 * process numbers, renames and path parts. A failing call of the class stores errno in a
 * per-thread variable, from which lastError() and lastErrorText() answer later. A temporary file
 * starts in createTemporary() and ends in either publish() or discardTemporary(); in between, a
 * map under a mutex remembers its hidden name and whether the file bears it yet. The rename
 * helpers leave their reason in errno itself.
 */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/xattr.h>
// Where this is not set, copyAttributes() copies nothing and succeeds.
#define KOVA_HAVE_XATTR 1
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "language/system_errors.h"
#include "platform/file_system.h"

namespace kova::platform {

namespace {

// Per thread, so that one thread's failure does not replace the reason another is about to ask
// for. Success does not reset it: it means something only right after a failure.
thread_local int tLastErrno = 0;

// Gives false so that a call can end in `|| failed()`. It must run before anything else that may
// change errno.
bool failed() {
    tLastErrno = errno;
    return false;
}

int failedHandle() {
    tLastErrno = errno;
    return -1;
}

FileStatus statusOf(const struct stat& s) {
    FileStatus status;
    status.regular = S_ISREG(s.st_mode);
    status.device = s.st_dev;
    status.inode = s.st_ino;
    status.size = static_cast<std::uint64_t>(s.st_size);
    status.links = s.st_nlink;
    // Keeps the set-id and sticky bits beside the nine permission bits, so that takeIdentity() can
    // give them back.
    status.mode = s.st_mode & 07777;
    status.owner = s.st_uid;
    status.group = s.st_gid;
    status.modifiedSeconds = s.st_mtim.tv_sec;
    status.modifiedNanoseconds = s.st_mtim.tv_nsec;
    status.changedSeconds = s.st_ctim.tv_sec;
    status.changedNanoseconds = s.st_ctim.tv_nsec;
    return status;
}

#ifdef KOVA_HAVE_XATTR
// The extended attribute that holds a file's POSIX access control list.
constexpr const char* kAccessAcl = "system.posix_acl_access";

// The names of the open file's extended attributes, each ended by a zero byte; nullopt
// when the system cannot say (none at all where the file system has none).
std::optional<std::string> attributeNames(int file) {
    for (;;) {
        const ssize_t size = ::flistxattr(file, nullptr, 0);
        if (size < 0 && (errno == ENOTSUP || errno == ENOSYS)) return std::string();
        if (size < 0) return std::nullopt;
        std::string names(static_cast<std::size_t>(size), '\0');
        // A size of 0 must not reach the second call, which would take it as another question for
        // the size and read nothing.
        const ssize_t got = size == 0 ? 0 : ::flistxattr(file, names.data(), names.size());
        if (got < 0 && errno == ERANGE) continue;  // one was added meanwhile
        if (got < 0) return std::nullopt;
        // The list may have shrunk since its size was asked.
        names.resize(static_cast<std::size_t>(got));
        return names;
    }
}

// The value of the open file's attribute `name`; nullopt when it has none or it cannot be read.
std::optional<std::string> attributeValue(int file, const char* name) {
    for (;;) {
        const ssize_t size = ::fgetxattr(file, name, nullptr, 0);
        // errno stays as fgetxattr left it: copyAttributes() tells a removed attribute (ENODATA)
        // from an unreadable one by it.
        if (size < 0) return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(file, name, value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
        if (got < 0) return std::nullopt;
        value.resize(static_cast<std::size_t>(got));
        return value;
    }
}
#endif

// O_NONBLOCK keeps the opening of a FIFO from waiting, O_NOCTTY keeps a terminal from becoming the
// controlling one, and O_CLOEXEC keeps the handle out of programs started later.
constexpr int kOpenFlags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The hidden name a temporary of `name` takes in `directory` while this process writes it.
std::string temporaryName(const std::string& directory, const std::string& name, pid_t pid) {
    // For `notes` in /data and process 4321 this is /data/.notes.4321.tmp. temporaryOwner() takes
    // the same form apart, so the two must change together.
    return directory + "/." + name + "." + std::to_string(pid) + ".tmp";
}

// The process number in `entry` when it is a temporary's name for `name`, else 0.
pid_t temporaryOwner(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    const std::string suffix = ".tmp";
    if (entry.size() <= prefix.size() + suffix.size() || !entry.starts_with(prefix) || !entry.ends_with(suffix)) return 0;
    const std::string digits = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    // Nine digits at most, so that the sum below cannot overflow a 32-bit pid_t.
    if (digits.size() > 9) return 0;
    pid_t pid = 0;
    for (const char digit : digits) {
        // Also refuses the temporary of a longer name: looking for `a`, the entry .a.b.12.tmp
        // leaves `b.12` here.
        if (digit < '0' || digit > '9') return 0;
        pid = pid * 10 + (digit - '0');
    }
    return pid;
}

// Handles are plain file descriptors. Only temporaries have state here, so they must end through
// publish() or discardTemporary(), not close(), which would leave their entry in the map.
class PosixFileSystem final : public FileSystem {
public:
    int openExisting(const std::string& path) override {
        const int file = ::open(path.c_str(), kOpenFlags);
        return file >= 0 ? file : failedHandle();
    }

    int openForReading(const std::string& path) override {
        const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        return file >= 0 ? file : failedHandle();
    }

    int createNew(const std::string& path) override {
        // O_EXCL makes the check and the creation one step, and refuses a symbolic link at `path`
        // as well.
        const int file = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0644);
        return file >= 0 ? file : failedHandle();
    }

    int openForAppending(const std::string& path) override {
        const int file = ::open(path.c_str(), kOpenFlags | O_APPEND | O_CREAT, 0644);
        return file >= 0 ? file : failedHandle();
    }

    bool status(int file, FileStatus& status) override {
        struct stat s {};
        if (::fstat(file, &s) != 0) return failed();
        status = statusOf(s);
        return true;
    }

    bool pathStatus(const std::string& path, FileStatus& status) override {
        struct stat s {};
        if (::stat(path.c_str(), &s) != 0) return failed();
        status = statusOf(s);
        return true;
    }

    LockAttempt tryLock(int file) override {
        for (;;) {
            // The lock belongs to the open file, so it lasts until that is closed; there is no
            // unlocking call here.
            if (::flock(file, LOCK_EX | LOCK_NB) == 0) return LockAttempt::Locked;
            tLastErrno = errno;
            if (errno == EINTR) continue;
            if (errno == EWOULDBLOCK) return LockAttempt::Busy;
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) return LockAttempt::Unsupported;
            return LockAttempt::Failed;
        }
    }

    bool readAt(int file, std::uint64_t offset, std::span<char> bytes) override {
        // One pread may give fewer bytes than asked: with 4 of 10 in hand, the next asks for 6 at
        // offset + 4.
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::pread(file, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return failed();
            // The file ended before the span was full. That sets no errno, so EIO stands for it.
            if (got == 0) {
                errno = EIO;
                return failed();
            }
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

    bool writeAt(int file, std::uint64_t offset, std::string_view bytes) override {
        // A short write goes on with the rest: 4 of 10 bytes taken at offset 100 leave 6 for
        // offset 104.
        while (!bytes.empty()) {
            const ssize_t written = ::pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset));
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) return failed();
            // No progress and no error could repeat without end, so it counts as a full disk.
            if (written == 0) {
                errno = ENOSPC;
                return failed();
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
            offset += static_cast<std::uint64_t>(written);
        }
        return true;
    }

    bool append(int file, std::string_view bytes) override {
        // Only an interrupted write that took nothing is repeated. A short one is not completed,
        // since a second write could land behind another program's bytes; the part that was taken
        // stays in the file.
        for (;;) {
            const ssize_t written = ::write(file, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) return failed();
            if (static_cast<std::size_t>(written) == bytes.size()) return true;
            errno = ENOSPC;
            return failed();
        }
    }

    bool truncate(int file, std::uint64_t size) override {
        return ::ftruncate(file, static_cast<off_t>(size)) == 0 || failed();
    }

    int createTemporary(const std::string& directory, const std::string& name) override {
#ifdef O_TMPFILE
        // Unnamed until published: a process that ends while writing it leaves nothing.
        // Naming it later goes through /proc, which a chroot may lack.
        if (::access("/proc/self/fd", X_OK) == 0) {
            const int file = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
            if (file >= 0) {
                // The name is only kept for publish(), which links the file there first; until
                // then nothing bears it.
                remember(file, Temporary{temporaryName(directory, name, ::getpid()), false});
                return file;
            }
            // A file system without unnamed files takes a named one; a refusal stands.
            if (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOENT || errno == ENOSPC ||
                errno == EDQUOT)
                return failedHandle();
        }
#endif
        // Reached when the build has no O_TMPFILE, /proc cannot be used, or the unnamed open
        // failed for a reason not listed above.
        const std::string temporary = temporaryName(directory, name, ::getpid());
        ::unlink(temporary.c_str());  // a leftover of an earlier process of this number
        // Fails, rather than writes into it, when something has taken the name since the unlink.
        const int file = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (file < 0) return failedHandle();
        remember(file, Temporary{temporary, true});
        return file;
    }

    bool copyInto(int from, int to, std::uint64_t length) override {
#if !defined(__linux__) || defined(__EMSCRIPTEN__)
        return copyByReading(from, to, 0, length);
#else
        // Offsets of their own leave both files' positions alone, and the bytes land at the same
        // offsets in `to` as in `from`.
        loff_t in = 0;
        loff_t out = 0;
        while (static_cast<std::uint64_t>(in) < length) {
            const ssize_t copied = ::copy_file_range(from, &in, to, &out, length - static_cast<std::uint64_t>(in), 0);
            if (copied < 0 && errno == EINTR) continue;
            // The call has moved `in` and `out` itself, so a partial copy just goes round again.
            if (copied > 0) continue;
            if (copied == 0) {
                errno = EIO;  // the file is shorter than it was
                return failed();
            }
            // These errors can mean that the kernel or this pair of files does not allow such a
            // copy. The rest, from `in` on, is then read and written instead, keeping what was
            // copied; any other error is final.
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return failed();
            return copyByReading(from, to, static_cast<std::uint64_t>(in), length);
        }
        return true;
#endif
    }

    bool takeIdentity(int file, const FileStatus& like) override {
        struct stat s {};
        if (::fstat(file, &s) != 0) return failed();
        // Left out when both already match, so that saving one's own file needs no right to change
        // owners.
        if ((s.st_uid != like.owner || s.st_gid != like.group) && ::fchown(file, like.owner, like.group) != 0) {
            // fchown gives EINVAL for an id that has no mapping in this user namespace; as EPERM
            // it reaches the caller as NotAllowed.
            tLastErrno = errno == EINVAL ? EPERM : errno;
            return false;
        }
        // After the owner, which may clear the set-id bits.
        return ::fchmod(file, like.mode) == 0 || failed();
    }

    bool copyAttributes([[maybe_unused]] int from, [[maybe_unused]] int to) override {
#ifdef KOVA_HAVE_XATTR
        const std::optional<std::string> names = attributeNames(from);
        // Without the names there is no telling whether `from` has an access list.
        bool accessKept = names.has_value() || failed();
        // Still false after the loop when `from` has no access list; one that `to` inherited must
        // then go.
        bool hasAccessAcl = false;
        for (std::size_t at = 0; names && at < names->size();) {
            const std::size_t end = names->find('\0', at);
            const std::string name = names->substr(at, end - at);
            // Steps over the zero byte: with user.a and user.b in the list, `end` is 6 for the
            // first and the second starts at 7.
            at = end == std::string::npos ? names->size() : end + 1;
            if (name.empty()) continue;
            const bool access = name == kAccessAcl;
            hasAccessAcl = hasAccessAcl || access;
            const std::optional<std::string> value = attributeValue(from, name.c_str());
            // One removed since the list was read is not there to keep.
            if (!value) {
                // Only the access list decides the result; another attribute that cannot be read
                // is passed over.
                if (access && errno != ENODATA) accessKept = failed();
                continue;
            }
            // Most often a label the new file already has, which setting could be refused.
            if (attributeValue(to, name.c_str()) == value) continue;
            if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0 && access) accessKept = failed();
        }
        // One that the directory's default list gave the new file would let in others.
        if (names && !hasAccessAcl && ::fremovexattr(to, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP)
            accessKept = failed();
        // Trouble with the access list is reported as NotAllowed whatever the system said; an
        // errno that already means this is kept for its text.
        if (!accessKept && lastError() != FileError::NotAllowed) tLastErrno = EPERM;
        return accessKept;
#else
        return true;
#endif
    }

    // EINVAL says that this kind of file cannot be synced, which is not counted as a failure.
    bool sync(int file) override { return ::fsync(file) == 0 || errno == EINVAL || failed(); }

    bool publish(int temporary, const std::string& path) override {
        // Taken from the map before the close: after it, another thread's new temporary may get
        // the same number, and its entry would be lost.
        Temporary entry = forget(temporary);
        bool named = entry.named;
        if (!named) {
            const std::string self = "/proc/self/fd/" + std::to_string(temporary);
            ::unlink(entry.name.c_str());  // a leftover of an earlier process of this number
            // linkat cannot replace an existing file, so the unnamed one gets its hidden name
            // first and the rename below moves it over `path`. The /proc entry is a link, hence
            // AT_SYMLINK_FOLLOW.
            named = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, entry.name.c_str(), AT_SYMLINK_FOLLOW) == 0;
            if (!named) tLastErrno = errno;
        }
        // A failing close can mean the data never reached the file.
        bool done = ::close(temporary) == 0 || failed();
        // Not reached after a failed close or link, so `path` then keeps its old file. The rename
        // itself swaps the two in one step.
        done = done && named && (::rename(entry.name.c_str(), path.c_str()) == 0 || failed());
        if (!done && named) ::unlink(entry.name.c_str());
        return done;
    }

    bool syncDirectory(const std::string& directory) override {
        const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return failed();
        // failed() has stored errno by the time the folder is closed, so the close cannot hide the
        // reason.
        const bool synced = ::fsync(folder) == 0 || errno == EINVAL || failed();
        ::close(folder);
        return synced;
    }

    void discardTemporary(int temporary) override {
        const Temporary entry = forget(temporary);
        ::close(temporary);
        // A file without a name is gone with its last handle.
        if (entry.named) ::unlink(entry.name.c_str());
    }

    void removeStaleTemporaries(const std::string& directory, const std::string& name) override {
        std::error_code error;
        // With error codes instead of exceptions, a directory that cannot be read just ends the
        // clean-up.
        for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
            const pid_t owner = temporaryOwner(it->path().filename().string(), name);
            // Another process's file is left alone while that process lives.
            if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
            std::error_code kindError;
            // The link itself is looked at, not its target: a link or folder with such a name is
            // left alone.
            if (it->symlink_status(kindError).type() == std::filesystem::file_type::regular) ::unlink(it->path().c_str());
        }
    }

    // A symbolic link at `path` is removed itself, not what it leads to.
    bool remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 || failed(); }

    // The `::` picks the system call; without it this method would call itself.
    bool close(int file) override { return ::close(file) == 0 || failed(); }

    std::string resolveLinks(const std::string& path) override {
        std::string at = path;
        // The limit on hops is what ends a loop of links.
        for (int hop = 0; hop < 40; ++hop) {
            struct stat s {};
            // A missing file ends the walk too, so a link to a file not yet created gives the path
            // where it would be.
            if (::lstat(at.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) return at;
            // One byte more than the reported length, so that a link that grew meanwhile fills the
            // buffer and is noticed below instead of being cut. Some links, as in /proc, report 0.
            std::string target(static_cast<std::size_t>(s.st_size > 0 ? s.st_size : 4096) + 1, '\0');
            const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
            if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return at;
            target.resize(static_cast<std::size_t>(length));
            // A link /data/a to `b/c` leads to /data/b/c.
            if (!target.starts_with('/')) target = directoryOf(at).append("/").append(target);
            at = std::move(target);
        }
        errno = ELOOP;
        tLastErrno = errno;
        return {};
    }

    FileError lastError() const override {
        // Only as fine as callers need; the errno itself stays for lastErrorText().
        switch (tLastErrno) {
            case 0: return FileError::None;
            case ENOENT:
            case ENOTDIR: return FileError::Missing;  // a file stands where a folder would
            case EEXIST: return FileError::Exists;
            case EACCES:
            case EPERM:
            case EROFS: return FileError::NotAllowed;
            case ENOSPC:
            case EDQUOT: return FileError::NoRoom;
            default: return FileError::Other;
        }
    }

    std::string lastErrorText() const override { return systemErrorText(tLastErrno); }

private:
    struct Temporary {
        std::string name;
        bool named = false;  // `name` is the file's, to be removed unless published
    };

    void remember(int file, Temporary temporary) {
        const std::lock_guard lock(mutex_);
        // Assigned, not inserted, so that an entry left under a reused number is replaced.
        temporaries_[file] = std::move(temporary);
    }

    Temporary forget(int file) {
        const std::lock_guard lock(mutex_);
        const auto it = temporaries_.find(file);
        // An unknown handle gives an unnamed entry, and discardTemporary() then only closes it.
        if (it == temporaries_.end()) return {};
        Temporary temporary = std::move(it->second);
        temporaries_.erase(it);
        return temporary;
    }

    // `length` is where the copy ends, not a count: offset 65536 and length 100000 copy 34464
    // bytes. It suits copyInto(), which may come here halfway.
    bool copyByReading(int from, int to, std::uint64_t offset, std::uint64_t length) {
        std::vector<char> buffer(1 << 16);
        while (offset < length) {
            const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length - offset));
            if (!readAt(from, offset, std::span<char>(buffer.data(), chunk)) ||
                !writeAt(to, offset, std::string_view(buffer.data(), chunk)))
                return false;
            offset += chunk;
        }
        return true;
    }

    // Guards temporaries_, as systemFileSystem() hands the same object to all threads.
    std::mutex mutex_;
    std::map<int, Temporary> temporaries_;
};

}  // namespace

FileSystem& systemFileSystem() {
    // Built on the first call, and only once even when several threads make it together.
    static PosixFileSystem system;
    return system;
}

std::optional<std::uint64_t> freeSpace(const std::string& directory) {
    struct statvfs space {};
    if (::statvfs(directory.c_str(), &space) != 0) return std::nullopt;
    const std::uint64_t blocks = ::geteuid() == 0 ? space.f_bfree : space.f_bavail;
    // statvfs counts blocks in units of f_frsize. The product is 64 bits wide: 2000000 blocks of
    // 4096 bytes make 8192000000, too many for 32.
    return blocks * space.f_frsize;
}

int currentProcessId() { return ::getpid(); }

// Signal 0 sends nothing and only asks. ESRCH alone means the process is gone, as EPERM comes from
// one that runs under another user. Numbers below 1 would address process groups, so they are not
// asked about.
bool processHasEnded(int processId) { return processId > 0 && ::kill(processId, 0) != 0 && errno == ESRCH; }

bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EPERM) return false;
#endif
    struct stat s {};
    // lstat, so that a link whose target is missing still counts as a taken name.
    if (::lstat(to.c_str(), &s) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string renameAside(const std::string& from, const std::string& base) {
    // Far more than anyone keeps; past them the file is not moved.
    constexpr int kMostAside = 999;
    for (int number = 1; number <= kMostAside; ++number) {
        std::string aside = base + ".bad";
        if (number > 1) aside += '.' + std::to_string(number);
        if (renameNoReplace(from, aside)) return aside;
        // Only a taken name is worth the next number; another failure would come again. For the
        // base `state` the tries are state.bad, state.bad.2 and on to state.bad.999.
        if (errno != EEXIST) return {};
    }
    return {};
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For /a the directory is the root, not an empty string.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Fits directoryOf(): a/b/c gives a/b and c. A path that ends in a slash has an empty name.
std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace kova::platform
