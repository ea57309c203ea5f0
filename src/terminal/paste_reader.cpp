#include "terminal/paste_reader.h"

#include <signal.h>

#include <algorithm>
#include <optional>

#include "console/pc_keys.h"
#include "console/cp437.h"
#include "terminal/terminal_signals.h"

namespace kova {

namespace {

Instant now() { return std::chrono::steady_clock::now(); }

}  // namespace

void PasteReader::start(InputQueue& queue) {
    open_ = true;
    queue.startPaste();
    part_.clear();
    longestUntil_ = now() + kLongest;
    keepOpen();
}

void PasteReader::keepOpen() { quietUntil_ = std::min(now() + kQuiet, longestUntil_); }

void PasteReader::endIfOverdue() {
    if (open_ && now() >= quietUntil_) open_ = false;
}

void PasteReader::takeBytes(std::string_view bytes, InputQueue& queue) {
    if (bytes.find('\x03') != std::string_view::npos) TerminalSignals::askToEnd(SIGINT);
    if (queue.pasteFull()) return;
    part_.append(bytes.substr(0, InputQueue::kMostPastedCharacters * 4));
    std::size_t whole = part_.size();
    // Back off to the start of a character cut short at the end.
    for (std::size_t back = 1; back <= 3 && back <= part_.size(); ++back) {
        const auto byte = static_cast<unsigned char>(part_[part_.size() - back]);
        if (isUtf8Continuation(byte)) continue;
        const std::size_t length = utf8Length(byte);
        if (length > back) whole = part_.size() - back;
        break;
    }
    const std::string characters =
        textCharacters(decodeUtf8(std::string_view(part_).substr(0, whole)).value_or(std::u32string()));
    part_.erase(0, whole);
    queue.addPasted(characters);
}

}  // namespace kova
