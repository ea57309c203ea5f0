#include "modes/game_keys.h"

#include "console/text.h"

namespace kova {

KeyCode normalizeGameKey(const KeyCode& key) { return key.size() == 1 ? toUpper(key) : key; }

KeyCode waitForGameKey(TextScreen& screen) { return normalizeGameKey(screen.waitForKey()); }

KeyCode waitForGameKeyFor(TextScreen& screen, std::chrono::milliseconds duration) {
    return normalizeGameKey(screen.waitForKeyUntil(screen.now() + duration));
}

Action arrowAction(const KeyTexts& keys, const KeyCode& key) {
    if (key == keys.KEY_LEFT) return Action::MoveLeft;
    if (key == keys.KEY_RIGHT) return Action::MoveRight;
    if (key == keys.KEY_UP) return Action::MoveUp;
    if (key == keys.KEY_DOWN) return Action::MoveDown;
    return Action::None;
}

void beepFor(TextScreen& screen, Outcome outcome) {
    const int beeps = outcome == Outcome::Refused ? 1 : outcome == Outcome::HistoryRestarted ? 3 : 0;
    for (int i = 0; i < beeps; ++i) screen.beep();
}

bool changesPosition(Outcome outcome) {
    return outcome != Outcome::Ignored && outcome != Outcome::Refused;
}

bool endsWithMove(Outcome outcome) { return outcome == Outcome::Moved || outcome == Outcome::HistoryRestarted; }

}  // namespace kova
