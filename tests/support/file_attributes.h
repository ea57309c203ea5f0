#pragma once

#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <optional>
#include <string>

namespace kova {

// What a shell command writes, or nullopt when it fails.
inline std::optional<std::string> commandOutput(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[512];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    return ::pclose(pipe) == 0 ? std::optional<std::string>(output) : std::nullopt;
}

// Whether setfacl (Debian's acl) is there to give files access control lists.
inline bool haveAccessListTools() { return commandOutput("command -v setfacl && command -v getfacl").has_value(); }

// setfacl with `arguments`; false where the file system keeps no access control lists.
inline bool setAccessList(const std::string& arguments) {
    return commandOutput("setfacl " + arguments + " 2>/dev/null").has_value();
}

// The access control list of the file at `path` as getfacl writes it, without the lines
// that name the file and its owner.
inline std::string accessListOf(const std::string& path) {
    return commandOutput("getfacl -c -- '" + path + "' 2>/dev/null").value_or("(none)");
}

// Gives the file at `path` the user attribute `name`; false where the file system keeps none.
inline bool setUserAttribute(const std::string& path, const std::string& name, const std::string& value) {
    return ::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

// The value of the file's attribute `name`; nullopt when it has none.
inline std::optional<std::string> attributeOf(const std::string& path, const std::string& name) {
    char value[256];
    const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value, sizeof value);
    return size < 0 ? std::nullopt : std::optional<std::string>(std::string(value, static_cast<std::size_t>(size)));
}

// The file's inode number, to tell whether it was replaced or written into.
inline ino_t inodeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace kova
