/*
 * Queues input in arrival order, joining a paste's chunks into one text event until another event
 * is pushed or that one is taken.
 */
#include "console/input_queue.h"

#include <algorithm>
#include <utility>

namespace kova {

namespace {

bool isText(const InputEvent& event) { return event.kind == InputKind::Text; }

}  // namespace

void InputQueue::push(InputEvent event) {
    gathering_ = false;
    if (events_.size() < kMostWaiting) events_.push_back(std::move(event));
}

void InputQueue::startPaste() {
    gathering_ = false;
    pasted_ = 0;
}

void InputQueue::addPasted(std::string_view characters) {
    // The limit spans the whole paste: with 250 characters kept, a chunk of 10 is cut to 6.
    characters = characters.substr(0, kMostPastedCharacters - std::min(pasted_, kMostPastedCharacters));
    if (characters.empty()) return;
    // clear and acceptText remove events without resetting gathering_, so the last event is
    // checked too.
    if (!gathering_ || events_.empty() || !isText(events_.back())) {
        if (events_.size() >= kMostWaiting) return;
        events_.push_back(textEvent({}));
        gathering_ = true;
    }
    events_.back().text += characters;
    pasted_ += characters.size();
}

InputEvent InputQueue::pop() {
    if (events_.empty()) return {};
    InputEvent event = std::move(events_.front());
    events_.pop_front();
    if (events_.empty()) gathering_ = false;
    return event;
}

void InputQueue::acceptText(bool accept) {
    textAccepted_ = accept;
    // Keys and pointer events stay, in their order.
    if (!accept) std::erase_if(events_, isText);
}

}  // namespace kova
