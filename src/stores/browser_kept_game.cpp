#include "stores/browser_kept_game.h"

#include <emscripten.h>

#include <utility>

// Each call is one synchronous step of the page's storage module. A kept game is plain
// ASCII; the text taken passes one character a byte (a character above U+00FF, which no
// kept game holds, as 0xFF), its length first (-1: none kept), then its bytes.
EM_JS(int, kova_web_take_kept_game, (), {
    const text = Module.kovaPage.keptGame.take();
    Module.kovaTakenGame = text;
    return text === null ? -1 : text.length;
});
EM_JS(void, kova_web_copy_taken_game, (char* bytes), {
    const text = Module.kovaTakenGame ?? "";
    for (let i = 0; i < text.length; i++) HEAPU8[bytes + i] = Math.min(text.charCodeAt(i), 0xff);
    Module.kovaTakenGame = null;
});
EM_JS(int, kova_web_set_aside_kept_game, (const char* text), {
    return Module.kovaPage.keptGame.setAside(UTF8ToString(text)) ? 1 : 0;
});
EM_JS(int, kova_web_keep_game_text, (const char* text), {
    return Module.kovaPage.keptGame.keep(UTF8ToString(text)) ? 1 : 0;
});
EM_JS(void, kova_web_remove_kept_game, (const char* text), {
    Module.kovaPage.keptGame.removeIfKept(UTF8ToString(text));
});

namespace kova {

std::optional<std::string> BrowserKeptGame::take() {
    const int length = kova_web_take_kept_game();
    if (length < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    kova_web_copy_taken_game(text.data());
    taken_ = std::move(text);
    return taken_;
}

std::string BrowserKeptGame::setAside() {
    if (!taken_) return {};
    const bool moved = kova_web_set_aside_kept_game(taken_->c_str()) != 0;
    taken_.reset();
    return moved ? "kova.partida.bad" : "";
}

bool BrowserKeptGame::keep(std::string_view text) { return kova_web_keep_game_text(std::string(text).c_str()) != 0; }

void BrowserKeptGame::removeIfKept(std::string_view text) { kova_web_remove_kept_game(std::string(text).c_str()); }

}  // namespace kova
