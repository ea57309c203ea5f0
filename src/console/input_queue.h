#pragma once

#include <cstddef>
#include <deque>
#include <string_view>

#include "console/input_event.h"

namespace kova {

// The input waiting for the program, as the PC's keyboard buffer held it: every device
// feeds its keys, pastes and pointer events here and delivers them from here, so that the
// rules for waiting input are the same everywhere.
//  - At most kMostWaiting events wait; further ones are dropped, as a full keyboard buffer
//    drops keys, so that input during the title or a flood of it cannot grow without end.
//  - A paste is kept up to kMostPastedCharacters characters, far more than a prompt takes;
//    its characters gather in one text event while that is the last input waiting.
//  - Text waits only while a prompt accepts it (acceptText).
class InputQueue {
public:
    static constexpr std::size_t kMostWaiting = 1024;
    static constexpr std::size_t kMostPastedCharacters = 256;

    // A key or a pointer event.
    void push(InputEvent event);
    // The start of a paste: what addPasted gives from now on is a paste of its own.
    void startPaste();
    // Characters of the paste under way, printable code page 437 ones.
    void addPasted(std::string_view characters);
    // Whether the paste under way has reached its limit: the rest of it can be skipped.
    bool pasteFull() const { return pasted_ >= kMostPastedCharacters; }

    bool empty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }
    // The oldest event, taken; an empty one when none waits.
    InputEvent pop();

    // While text is not accepted, none waits: turning it off drops text waiting.
    void acceptText(bool accept);
    bool textAccepted() const { return textAccepted_; }
    void clear() { events_.clear(); }

private:
    std::deque<InputEvent> events_;
    bool textAccepted_ = false;
    bool gathering_ = false;     // the last event waiting is the paste under way's
    std::size_t pasted_ = 0;     // characters of the paste under way kept so far
};

}  // namespace kova
