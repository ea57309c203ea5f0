#include "modes/game_keeper.h"

#include "console/screen_text.h"

namespace kova {

std::optional<KeptGame> GameKeeper::takeUp() {
    const std::optional<std::string> text = store_.take();
    if (!text) return std::nullopt;
    std::optional<KeptGame> kept = readKeptGame(*text);
    if (kept) {
        store_.discardTaken();
        return kept;
    }
    const std::string aside = store_.setAside();
    // One line of the 40-column menu screen; the name it was put under is in the manual.
    notice_ = aside.empty()
                  // TRANSLATORS: the main menu's row 20, centred: at most 40 columns.
                  ? screenText("Partida guardada no válida; borrada.")
                  // TRANSLATORS: the main menu's row 20, centred: at most 40 columns.
                  : screenText("Partida guardada no válida; apartada.");
    return std::nullopt;
}

void GameKeeper::dropKept() {
    if (store_.take()) store_.discardTaken();
}

void GameKeeper::forgetKept() {
    if (!keptText_.empty()) store_.removeIfKept(keptText_);
    keptText_.clear();
}

bool GameKeeper::keepNow(const ScreenState& state, const Game& game) {
    const GameShown* shown = state.get<GameShown>();
    if (!shown || !shown->inPlay()) {
        forgetKept();
        return true;
    }
    std::string text = keptGameText(keptGameOf(*shown, game));
    if (!store_.keep(text)) return false;
    keptText_ = std::move(text);
    return true;
}

}  // namespace kova
