#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kova::platform {

// A new version of a file, written beside it and put in its place in one step, so that a
// reader, or a process ended at any instant (even by SIGKILL), finds the old file or the
// new one, never a part of either. The new version keeps the old one's permissions and
// owner, with keepAttributesOf() its extended attributes and access control list too, and
// is on the disk before it takes the name. Unless published, it leaves nothing behind
// when it goes.
class Replacement {
public:
    // For the file at `target`; a symbolic link there is itself replaced (FileSystem::
    // resolveLinks gives the file it leads to).
    Replacement(FileSystem& files, std::string target);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // False when no new version could be started beside the target; error() tells why
    // (NotAllowed: the directory takes no new file).
    bool started() const { return file_ >= 0; }
    FileError error() const { return error_; }

    // The first `length` bytes of the open file `from`, then `bytes`, at the end so far.
    bool copyFrom(int from, std::uint64_t length);
    bool append(std::string_view bytes);

    // Gives the new version the extended attributes of the open file `original`, before
    // publish() gives it the owner. Those the system will not set are left out, but false
    // (error() NotAllowed) when the access control list cannot be kept: the new version
    // would let other users in than the old one did.
    bool keepAttributesOf(int original);

    // Puts the new version in place, with the permissions and owner of `like` when given
    // (error() NotAllowed when the owner cannot be kept, and nothing is published). Unless
    // `durable` is false (for what can be made again, like a cache), its bytes reach the
    // disk before its name does, and its name before this returns, so that a system crash
    // too leaves one version whole.
    bool publish(const FileStatus* like, bool durable = true);

private:
    bool failed();

    FileSystem& files_;
    std::string target_;
    int file_ = -1;
    std::uint64_t size_ = 0;
    FileError error_ = FileError::None;
};

// Replaces the file at `path` (or the file a link there leads to) with `bytes` through a
// Replacement, creating it when missing, keeping the old file's attributes; false when it
// could not be written, or its owner or access control list could not be kept, and the old
// file, if any, is then as it was. For small files that a program keeps whole, such as its
// state; the caller holds the ending signals back (EndSignalGuard) when it must not be
// cut off before the new version is in place.
bool writeFileAtomically(FileSystem& files, const std::string& path, std::string_view bytes);

// Replaces what is at `path` with a new file of `bytes` through a Replacement, as
// writeFileAtomically does, for a file that is the program's own (its state): a symbolic
// link there is replaced itself, never the file it leads to, and the new file has the
// permissions of a new one (0644 less the umask) and this program's owner, whatever the
// old one had (mode 0000, say, which would make it unreadable).
bool writeOwnFileAtomically(FileSystem& files, const std::string& path, std::string_view bytes);

}  // namespace kova::platform
