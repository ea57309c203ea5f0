#include "modes/game_keys.h"

#include "console/text.h"
#include "puzzle/board.h"

namespace kova {

KeyCode normalizeGameKey(const KeyCode& key) { return key.size() == 1 ? toUpper(key) : key; }

KeyCode waitForGameKey(TextScreen& screen) { return normalizeGameKey(screen.waitForKey()); }

std::string_view moveForKey(const KeyTexts& keys, const KeyCode& key) {
    if (key == keys.KEY_LEFT) return kMoveLeft;
    if (key == keys.KEY_RIGHT) return kMoveRight;
    if (key == keys.KEY_UP) return kMoveUp;
    if (key == keys.KEY_DOWN) return kMoveDown;
    return {};
}

}  // namespace kova
