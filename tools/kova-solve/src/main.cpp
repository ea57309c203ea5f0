#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "kova_solve/cli.h"
#include "solve/table_cache.h"

namespace {

// Standard output, buffered, remembering why a write failed so that the tool can say so.
class StandardOutput final : public std::streambuf {
public:
    StandardOutput() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override {
        if (!flushBuffer()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    int sync() override { return flushBuffer() ? 0 : -1; }

private:
    bool flushBuffer() {
        const char* next = pbase();
        while (next < pptr() && error_ == 0) {
            const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) error_ = written < 0 ? errno : EIO;
            else next += written;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return error_ == 0;
    }

    std::array<char, 1 << 16> buffer_;
    int error_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // A table written past the file size limit (ulimit -f) fails with EFBIG, which the
    // cache reports and cleans up after, instead of killing the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    // The tables are mapped, for a quick start; one cut on disk meanwhile ends the run with
    // a message rather than a crash.
    kova::solve::exitOnCutTable("kova-solve");
    StandardOutput output;
    std::streambuf* const previous = std::cout.rdbuf(&output);
    const std::vector<std::string> args(argv + 1, argv + argc);
    kova::solve::StandardSolvers solvers(std::cerr);
    int status = kova::solve::runKovaSolve(args, std::cin, std::cout, std::cerr, solvers);
    // An answer that never got out (a full disk, a closed standard output) is a failure.
    std::cout.flush();
    std::cout.rdbuf(previous);
    if (output.error() != 0) {
        std::cerr << "kova-solve: no se puede escribir la salida: " << std::strerror(output.error()) << "\n";
        status = 1;
    }
    return status;
}
