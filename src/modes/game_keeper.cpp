#include "modes/game_keeper.h"

#include <algorithm>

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

void GameKeeper::playing(std::int16_t mode, const Game& game) {
    game_ = &game;
    onScreen_ = KeptGame{};
    onScreen_.mode = mode;
    comment_ = nullptr;
}

void GameKeeper::setScore(long long movesMade, long long playedMilliseconds) {
    onScreen_.movesMade = movesMade;
    onScreen_.playedMilliseconds = playedMilliseconds;
}

void GameKeeper::ended() {
    game_ = nullptr;
    comment_ = nullptr;
    forgetKept();
}

void GameKeeper::forgetKept() {
    if (!keptText_.empty()) store_.removeIfKept(keptText_);
    keptText_.clear();
}

bool GameKeeper::keepNow() {
    if (!game_) return true;
    KeptGame kept = keptGameOf(onScreen_.mode, *game_);
    kept.movesMade = std::max<long long>(onScreen_.movesMade, game_->history().last());
    kept.playedMilliseconds = onScreen_.playedMilliseconds;
    kept.hintShown = onScreen_.hintShown;
    kept.saveFailureShown = onScreen_.saveFailureShown && !comment_;
    if (comment_) kept.comment = *comment_;
    std::string text = keptGameText(kept);
    if (!store_.keep(text)) return false;
    keptText_ = std::move(text);
    return true;
}

}  // namespace kova
