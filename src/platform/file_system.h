#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kova::platform {

// What a file is, as far as saving into it goes.
struct FileStatus {
    bool regular = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::uint64_t links = 0;
    unsigned mode = 0;  // the permission bits
    unsigned owner = 0;
    unsigned group = 0;
    // The last modification of the bytes and the last change of anything about the file.
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool sameFileAs(const FileStatus& other) const { return device == other.device && inode == other.inode; }
};

enum class LockAttempt { Locked, Busy, Unsupported, Failed };

// Why a step failed, as far as the callers tell failures apart.
enum class FileError { None, Missing, Exists, NotAllowed, NoRoom, Other };

// The file system steps that saving takes, one call each, so that a test can make any of
// them fail or end the process in the middle of a save. An open file is a small integer
// handle, -1 for none; a failing call leaves lastError() saying why.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens an existing file for reading and writing, following links, never waiting (a
    // FIFO without a reader fails) and never taking a terminal.
    virtual int openExisting(const std::string& path) = 0;
    // The same for reading only.
    virtual int openForReading(const std::string& path) = 0;
    // Creates `path` (permissions 0644 less the umask), failing with Exists when it is there.
    virtual int createNew(const std::string& path) = 0;
    // Opens `path` for reading and appending, creating it when missing (as createNew does),
    // following links, never waiting and never taking a terminal: every write goes to the
    // end of the file, wherever another program has taken it.
    virtual int openForAppending(const std::string& path) = 0;
    virtual bool status(int file, FileStatus& status) = 0;
    // The status of what `path` names, links followed; Missing when nothing does.
    virtual bool pathStatus(const std::string& path, FileStatus& status) = 0;
    // The file's exclusive lock, without waiting.
    virtual LockAttempt tryLock(int file) = 0;
    virtual bool readAt(int file, std::uint64_t offset, std::span<char> bytes) = 0;
    virtual bool writeAt(int file, std::uint64_t offset, std::string_view bytes) = 0;
    // Writes `bytes` at the end of a file opened for appending, in one write, so that a
    // reader sees all of them or none; false when the system took fewer (the disk full).
    virtual bool append(int file, std::string_view bytes) = 0;
    virtual bool truncate(int file, std::uint64_t size) = 0;

    // A new file in `directory` that nobody sees until publish() gives it a name, where
    // the system allows it; elsewhere one under a hidden name made from `name` and this
    // process's number, removed by discardTemporary() or by a later removeStaleTemporaries().
    virtual int createTemporary(const std::string& directory, const std::string& name) = 0;
    // The first `length` bytes of `from` appended to `to`.
    virtual bool copyInto(int from, int to, std::uint64_t length) = 0;
    // Gives the file the permissions and, where they differ from its own, the owner and
    // group of `like`; NotAllowed when the owner cannot be given.
    virtual bool takeIdentity(int file, const FileStatus& like) = 0;
    // Gives the file `to` the extended attributes of the file `from`, so that a file put in
    // place of another keeps them; an attribute the system will not set is left out. Its
    // access control list decides who else may use it, so that one is never changed: false
    // (NotAllowed) when `from`'s could not be given, or an inherited one `from` lacks could
    // not be taken off.
    virtual bool copyAttributes(int from, int to) = 0;
    // Waits until the file's bytes are on the disk.
    virtual bool sync(int file) = 0;
    // Puts the temporary file in place of `path` in one step, closing it; true when done.
    virtual bool publish(int temporary, const std::string& path) = 0;
    // Waits until the names in `directory` (a file just put in place) are on the disk.
    virtual bool syncDirectory(const std::string& directory) = 0;
    // Closes a temporary file that is not to be published and removes its name, if any.
    virtual void discardTemporary(int temporary) = 0;
    // Removes the temporaries of `name` in `directory` that processes no longer running left.
    virtual void removeStaleTemporaries(const std::string& directory, const std::string& name) = 0;

    virtual bool remove(const std::string& path) = 0;
    // False when the system reports that the data may not have reached the file.
    virtual bool close(int file) = 0;
    // The path that `path` leads to through any symbolic links, relative targets taken
    // from their link's directory; `path` itself when it is no link. Empty for a loop.
    virtual std::string resolveLinks(const std::string& path) = 0;

    virtual FileError lastError() const = 0;
    // The system's words for the last failure.
    virtual std::string lastErrorText() const = 0;
};

// The operating system's file system.
FileSystem& systemFileSystem();

// The bytes free to this program on the file system of `directory` (the blocks kept for the
// superuser are free to it); nullopt when the system does not say.
std::optional<std::uint64_t> freeSpace(const std::string& directory);

// This process's number, and whether the process of a number has ended (false while it
// runs, or when that cannot be told).
int currentProcessId();
bool processHasEnded(int processId);

// Renames `from` to `to` unless something is named `to` already (false, errno EEXIST); where
// the file system (or a system call filter) has no such rename, it looks first.
bool renameNoReplace(const std::string& from, const std::string& to);

// Renames `from` to the first name of `base`.bad, `base`.bad.2, `base`.bad.3 ... that is
// free, so that a file set aside never replaces one set aside before; the name it took, or
// empty when it could not be moved.
std::string renameAside(const std::string& from, const std::string& base);

// What reading a small file whole gave: nothing there, a file that cannot be read, something
// that is not a regular file or holds more than was asked for (left unread), or its bytes.
struct WholeFile {
    enum class Outcome { Missing, Unreadable, NotAFileOrTooLarge, Read };
    Outcome outcome = Outcome::Missing;
    std::string text;  // when Read
};

// Reads the regular file `path` whole when it holds at most `largest` bytes. Never waits: a
// FIFO or a device in its place is NotAFileOrTooLarge.
WholeFile readWholeFile(FileSystem& files, const std::string& path, std::uint64_t largest);

// The directory part of `path` ("." when it has none) and its last part.
std::string directoryOf(const std::string& path);
std::string nameOf(const std::string& path);

}  // namespace kova::platform
