/*
 * Sorts what arrives during a bracketed paste into text, queued at once, and keys held until the
 * outcome is known. Bytes are decoded first and pass through takeKey from the first control
 * character on, so both kinds of input share held_. Either end or giveUp then settles what is
 * held.
 */
#include "terminal/paste_reader.h"

#include <signal.h>

#include <algorithm>
#include <optional>

#include "console/pc_keys.h"
#include "console/cp437.h"
#include "terminal/terminal_signals.h"

namespace kova {

void PasteReader::start(InputQueue& queue, Instant now) {
    open_ = true;
    queue.startPaste();
    part_.clear();
    held_.clear();
    // Set before keepOpen, which caps the quiet deadline with it.
    longestUntil_ = now + kLongest;
    keepOpen(now);
}

void PasteReader::end(InputQueue& queue) {
    open_ = false;
    // Of a pasted "ab", Enter, "cd", ab is already queued; Enter is skipped here and cd added,
    // giving abcd.
    for (const PcKey& key : held_)
        if (isTextKey(key)) {
            const char character = static_cast<char>(key.code());
            queue.addPasted(std::string_view(&character, 1));
        }
    held_.clear();
}

void PasteReader::giveUp(InputQueue& queue) {
    open_ = false;
    for (const PcKey& key : held_) queue.push(keyEvent(key));
    held_.clear();
}

// Input 2.8 s after the start moves the deadline to 3.0 s, not 3.3.
void PasteReader::keepOpen(Instant now) { quietUntil_ = std::min(now + kQuiet, longestUntil_); }

void PasteReader::endIfOverdue(InputQueue& queue, Instant now) {
    if (open_ && now >= quietUntil_) giveUp(queue);
}

void PasteReader::takeKey(PcKey key, InputQueue& queue) {
    // Once a key is held, text is held too, or it would overtake that key.
    if (held_.empty() && isTextKey(key)) {
        const char character = static_cast<char>(key.code());
        queue.addPasted(std::string_view(&character, 1));
    } else if (held_.size() < InputQueue::kMostWaiting) {
        held_.push_back(key);
    }
}

void PasteReader::takeBytes(std::string_view bytes, InputQueue& queue) {
    if (bytes.find('\x03') != std::string_view::npos) TerminalSignals::askToEnd(SIGINT);
    // With keys held, reading goes on despite a full paste: they may yet count as typed.
    if (held_.empty() && queue.pasteFull()) return;
    part_.append(bytes.substr(0, InputQueue::kMostPastedCharacters * 4));
    std::size_t whole = part_.size();
    // Back off to the start of a character cut short at the end.
    for (std::size_t back = 1; back <= 3 && back <= part_.size(); ++back) {
        // For a block ending in E2 82, the lead found at back 2 needs 3 bytes, so both stay in
        // part_.
        const auto byte = static_cast<unsigned char>(part_[part_.size() - back]);
        if (isUtf8Continuation(byte)) continue;
        const std::size_t length = utf8Length(byte);
        if (length > back) whole = part_.size() - back;
        break;
    }
    const std::u32string characters = decodeUtf8(std::string_view(part_).substr(0, whole)).value_or(std::u32string());
    part_.erase(0, whole);
    // Up to the first control character the paste goes on as text; from there on each
    // character is a key held back.
    std::size_t plain = 0;
    while (held_.empty() && plain < characters.size() && characters[plain] >= 0x20 && characters[plain] != 0x7F) ++plain;
    queue.addPasted(textCharacters(std::u32string_view(characters).substr(0, plain)));
    for (std::size_t at = plain; at < characters.size(); ++at) takeKey(keyForCharacter(characters[at]), queue);
}

}  // namespace kova
