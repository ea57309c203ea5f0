#include "modes/game_keys.h"

#include "console/text.h"

KeyCode normalizeGameKey(const KeyCode& key) { return key.size() == 1 ? toUpper(key) : key; }
