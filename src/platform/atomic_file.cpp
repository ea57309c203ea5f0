#include "platform/atomic_file.h"

#include <utility>

namespace kova::platform {

Replacement::Replacement(FileSystem& files, std::string target) : files_(files), target_(std::move(target)) {
    const std::string directory = directoryOf(target_);
    const std::string name = nameOf(target_);
    files_.removeStaleTemporaries(directory, name);
    file_ = files_.createTemporary(directory, name);
    if (file_ < 0) error_ = files_.lastError();
}

Replacement::~Replacement() {
    if (file_ >= 0) files_.discardTemporary(file_);
}

bool Replacement::failed() {
    error_ = files_.lastError();
    return false;
}

bool Replacement::copyFrom(int from, std::uint64_t length) {
    // copyInto() writes from the start of the temporary, so this must come before any append().
    if (file_ < 0 || size_ != 0) return false;
    if (length > 0 && !files_.copyInto(from, file_, length)) return failed();
    size_ = length;
    return true;
}

bool Replacement::append(std::string_view bytes) {
    if (file_ < 0) return false;
    if (!files_.writeAt(file_, size_, bytes)) return failed();
    size_ += bytes.size();
    return true;
}

bool Replacement::keepAttributesOf(int original) {
    if (file_ < 0) return false;
    return files_.copyAttributes(original, file_) || failed();
}

bool Replacement::publish(const FileStatus* like, bool durable) {
    if (file_ < 0) return false;
    if ((like && !files_.takeIdentity(file_, *like)) || (durable && !files_.sync(file_))) return failed();
    const int file = std::exchange(file_, -1);
    if (!files_.publish(file, target_)) return failed();
    // And its name, so that a system crash cannot take the new version back. The file is in
    // place by now: a failure here is no failure to save, which would have it saved again.
    if (durable) files_.syncDirectory(directoryOf(target_));
    return true;
}

bool writeOwnFileAtomically(FileSystem& files, const std::string& path, std::string_view bytes) {
    Replacement replacement(files, path);
    return replacement.append(bytes) && replacement.publish(nullptr);
}

bool writeFileAtomically(FileSystem& files, const std::string& path, std::string_view bytes) {
    const std::string target = files.resolveLinks(path);
    if (target.empty()) return false;
    FileStatus old;
    const bool exists = files.pathStatus(target, old);
    // A directory or device at the target is refused, not replaced.
    if (exists && !old.regular) return false;
    Replacement replacement(files, target);
    if (!replacement.append(bytes)) return false;
    if (exists) {
        // The old file's attributes go with it; one that cannot be opened for reading is
        // replaced without them.
        const int original = files.openForReading(target);
        if (original >= 0) {
            const bool kept = replacement.keepAttributesOf(original);
            files.close(original);
            if (!kept) return false;
        }
    }
    return replacement.publish(exists ? &old : nullptr);
}

}  // namespace kova::platform
