#include <array>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "kova_solve/cli.h"
#include "language/charset.h"
#include "language/language.h"
#include "language/system_errors.h"
#include "language/translate.h"
#include "language/utf8.h"
#include "platform/environment.h"
#include "platform/locale_charset.h"
#include "platform/streams.h"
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
        if (error_ == 0) error_ = kova::platform::writeStandardOutput({pbase(), static_cast<std::size_t>(pptr() - pbase())});
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return error_ == 0;
    }

    std::array<char, 1 << 16> buffer_;
    int error_ = 0;
};

// Passes UTF-8 text on to another stream buffer in plain ASCII (asciiFromUtf8), for a
// locale whose character set is not UTF-8; a character cut between two writes is kept until
// its last byte comes.
class AsciiText final : public std::streambuf {
public:
    explicit AsciiText(std::streambuf* target) : target_(target) {}
    ~AsciiText() override { flushPending(); }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const auto byte = static_cast<unsigned char>(traits_type::to_char_type(c));
        if (!pending_.empty() && !kova::isUtf8Continuation(byte) && !flushPending()) return traits_type::eof();
        pending_ += static_cast<char>(byte);
        if (byte < 0x80 || pending_.size() >= expectedLength()) {
            if (!flushPending()) return traits_type::eof();
        }
        return c;
    }
    int sync() override { return flushPending() && target_->pubsync() == 0 ? 0 : -1; }

private:
    std::size_t expectedLength() const { return kova::utf8Length(static_cast<unsigned char>(pending_[0])); }
    bool flushPending() {
        if (pending_.empty()) return true;
        const std::string plain = kova::asciiFromUtf8(pending_);
        pending_.clear();
        return target_->sputn(plain.data(), static_cast<std::streamsize>(plain.size())) == static_cast<std::streamsize>(plain.size());
    }

    std::streambuf* target_;
    std::string pending_;
};

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // The locale's character set and language: only its character type is taken, so that
    // numbers keep their one format.
    std::setlocale(LC_CTYPE, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    kova::setLanguage(kova::solve::requestedLanguage(args).value_or(
        kova::languageFromEnvironment(kova::platform::environmentValue)));
    // A table written past the file size limit (ulimit -f) fails with EFBIG, which the
    // cache reports and cleans up after, instead of killing the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    // The tables are mapped, for a quick start; one cut on disk meanwhile ends the run with
    // a message rather than a crash.
    kova::solve::exitOnCutTable("kova-solve");
    StandardOutput output;
    std::streambuf* const previous = std::cout.rdbuf(&output);
    // Under a locale that is not UTF-8 (LANG=C), both streams carry plain ASCII.
    std::optional<AsciiText> asciiOut, asciiErr;
    std::streambuf* const previousErr = std::cerr.rdbuf();
    if (!kova::platform::localeUsesUtf8()) {
        std::cout.rdbuf(&asciiOut.emplace(&output));
        std::cerr.rdbuf(&asciiErr.emplace(previousErr));
    }
    kova::solve::StandardSolvers solvers(std::cerr);
    int status = kova::solve::runKovaSolve(args, std::cin, std::cout, std::cerr, solvers);
    // An answer that never got out (a full disk, a closed standard output) is a failure.
    std::cout.flush();
    if (asciiOut) asciiOut->pubsync();
    std::cout.rdbuf(previous);
    if (output.error() != 0) {
        std::cerr << "kova-solve: " << kova::fill(kova::tr("no se puede escribir la salida: %s"), {kova::systemErrorText(output.error())}) << "\n";
        status = 1;
    }
    std::cerr.flush();
    std::cerr.rdbuf(previousErr);
    return status;
}
