#include "saved/record_file.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/signal_guard.h"
#include "saved/record_format.h"

namespace kova {

namespace {

using platform::FileError;
using platform::FileStatus;
using platform::FileSystem;
using Clock = std::chrono::steady_clock;

// How long a save waits for another writer's lock before it fails.
constexpr auto kLockWait = std::chrono::seconds(3);

// The record file as a save holds it: open, locked, and still the file of its name.
struct LockedFile {
    std::string target;  // the path of the file itself, links followed
    int file = -1;
    FileStatus status;
    bool created = false;  // this save made it, empty
};

// Opens the file `path` leads to, creating it when it is missing (so that there is a file
// to lock), and locks it. A writer that held the lock before may have put a new file in
// its place, or removed the one it made: then the new one is opened and locked in turn.
bool openLocked(FileSystem& files, const std::string& path, platform::EndSignalGuard& signals, LockedFile& locked) {
    const Clock::time_point deadline = Clock::now() + kLockWait;
    for (;;) {
        locked.target = files.resolveLinks(path);
        if (locked.target.empty()) return false;
        locked.created = false;
        int file = files.openExisting(locked.target);
        if (file < 0 && files.lastError() == FileError::Missing) {
            file = files.createNew(locked.target);
            locked.created = file >= 0;
            if (file < 0 && files.lastError() == FileError::Exists) continue;  // made meanwhile
        }
        if (file < 0) return false;
        // A device or pipe has no end to append at, and writing to it could wait forever.
        FileStatus status;
        // Every saving instance takes the lock around its read of the tail and its replacement.
        if (!files.status(file, status) || !status.regular || !platform::lockBefore(files, file, deadline, signals)) {
            files.close(file);
            return false;
        }
        FileStatus named;
        if (files.status(file, locked.status) && locked.status.links > 0 && files.pathStatus(locked.target, named) &&
            named.sameFileAs(locked.status)) {
            locked.file = file;
            return true;
        }
        files.close(file);
        if (Clock::now() >= deadline) return false;
    }
}

// The old way, for a file that cannot be replaced: truncation and append in place, and on
// failure the file put back as it was.
bool appendInPlace(FileSystem& files, const LockedFile& locked, std::uint64_t kept, std::string_view removed,
                   std::string_view bytes) {
    if (!removed.empty() && !files.truncate(locked.file, kept)) return false;
    if (files.writeAt(locked.file, kept, bytes)) return true;
    // Drop whatever part of the record got out and put the removed bytes back.
    if (files.truncate(locked.file, kept)) files.writeAt(locked.file, kept, removed);
    return false;
}

// Saves the record into the locked file by the end-of-file mark rule. `inPlace` tells
// whether it was written into the file itself rather than into a new one put in its place.
bool saveLocked(FileSystem& files, const LockedFile& locked, std::string_view record, bool& inPlace) {
    const std::uint64_t size = locked.status.size;
    const std::uint64_t tailStart = size > kEndMarkWindow ? size - kEndMarkWindow : 0;
    std::string tail(static_cast<std::size_t>(size - tailStart), '\0');
    if (!files.readAt(locked.file, tailStart, tail)) return false;

    // What the end-of-file mark rule removes: the first mark in the window and all after it.
    const std::size_t textEnd = nextRecordStart(tail);
    const std::uint64_t kept = tailStart + textEnd;
    std::string bytes(lineEndBeforeRecord(std::string_view(tail).substr(0, textEnd)));
    bytes += record;

    // A new file would part the hard links of a file that has several. One that could not
    // be given the old file's owner or access control list would change who may use the
    // records: then too the record goes into the file itself. So it does when the disk has
    // no room for a second copy of the file (the new one gone, it needs room for the record
    // only), rather than refuse to save on a disk half full.
    if (locked.status.links <= 1) {
        platform::Replacement replacement(files, locked.target);
        if (replacement.copyFrom(locked.file, kept) && replacement.append(bytes) &&
            replacement.keepAttributesOf(locked.file) && replacement.publish(&locked.status))
            return true;
        if (replacement.error() != FileError::NotAllowed && replacement.error() != FileError::NoRoom) return false;
    }
    inPlace = true;
    return appendInPlace(files, locked, kept, std::string_view(tail).substr(textEnd), bytes);
}

}  // namespace

bool appendRecordFile(FileSystem& files, const std::string& path, std::string_view record) {
    platform::EndSignalGuard signals;
    LockedFile locked;
    if (!openLocked(files, path, signals, locked)) return false;

    bool inPlace = false;
    bool saved = saveLocked(files, locked, record, inPlace);
    // A failed save that made the file leaves no empty file behind, unless someone else
    // has written to it meanwhile.
    FileStatus status;
    if (!saved && locked.created && files.status(locked.file, status) && status.size == 0) files.remove(locked.target);
    // Closing lets go of the lock; for a record written in place, a failing close can mean
    // the data never reached the file.
    if (!files.close(locked.file) && inPlace) saved = false;
    return saved;
}

}  // namespace kova
