#pragma once

#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace kova {

// The user a test that must not override file permissions runs as, when it runs as root.
inline constexpr uid_t kOrdinaryUser = 65534;  // nobody

// Runs `check` in a child process that file permissions hold for: this one's user, or
// kOrdinaryUser when that is root (whose rights would read a file of mode 0000). What it
// returns, empty when all was as expected; "skip" when the child could not give up root's
// rights. What it touches must be open to that user.
inline std::string asOrdinaryUser(const std::function<std::string()>& check) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child process";
    if (child == 0) {
        ::close(pipe[0]);
        std::string result = "skip";
        if (::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setresgid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0 &&
                                 ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0 &&
                                 // as a program that user started is, and its /proc/self with it
                                 ::prctl(PR_SET_DUMPABLE, 1) == 0))
            result = check();
        const ssize_t written = ::write(pipe[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child process failed: " + result;
    return result;
}

}  // namespace kova
