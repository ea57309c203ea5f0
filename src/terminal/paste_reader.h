#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/input_queue.h"
#include "console/pc_key.h"

namespace kova {

// A bracketed paste between its start and end marks: its characters go to the input
// queue as text. A paste whose end mark never comes (a broken terminal, stray bytes) is
// given up once its input has been quiet a while, so that Enter and Esc work again; and,
// however its input keeps coming (keys pressed to get out of it), a while after it began.
//
// Only the end mark tells a paste from typing. A line break or another control key inside
// a paste is held back, with everything after it, until the paste is settled: at the end
// mark they were pasted (the control keys copied along, not pressed, and dropped); when the
// paste is given up they were typed, and go to the queue as keys, in order.
class PasteReader {
public:
    // Far longer than a paste of megabytes takes.
    static constexpr auto kQuiet = std::chrono::milliseconds(500);
    static constexpr auto kLongest = std::chrono::seconds(3);

    void start(InputQueue& queue, Instant now);
    // The end mark: what was held back is pasted text.
    void end(InputQueue& queue);
    // Gives up on the end mark: what was held back was typed.
    void giveUp(InputQueue& queue);
    // Input inside the paste: it waits for the end mark a while longer, within its bound.
    void keepOpen(Instant now);
    bool open() const { return open_; }
    // Gives up on the end mark of a paste whose time is over.
    void endIfOverdue(InputQueue& queue, Instant now);
    // When the paste is given up unless more of it comes (while open).
    Instant givenUpAt() const { return quietUntil_; }

    // A key inside the paste.
    void takeKey(PcKey key, InputQueue& queue);
    // Pasted bytes, UTF-8: the characters a prompt can take are kept, up to the paste's
    // limit; a character split between two blocks waits for its end. Ctrl+C still ends the
    // program, as it does everywhere.
    void takeBytes(std::string_view bytes, InputQueue& queue);

private:
    bool open_ = false;
    std::string part_;          // the start of a pasted character cut short by a read
    std::vector<PcKey> held_;   // from the first control key on, until the paste is settled
    Instant quietUntil_{};
    Instant longestUntil_{};
};

// The length of the UTF-8 character that `lead` starts, as its high bits give it; 1 for a
// byte that starts none.
inline std::size_t utf8Length(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

}  // namespace kova
