#include "modes/game_keeper.h"

#include <algorithm>

#include "console/screen_text.h"

namespace kova {

namespace {

// One line of the 40-column menu screen on why a kept game stays where it was.
std::string refusalNotice(KeptGameRefusal refusal) {
    switch (refusal) {
        case KeptGameRefusal::None: return {};
        // TRANSLATORS: the main menu's row 20, centred: at most 40 columns.
        case KeptGameRefusal::Unreadable: return screenText("Partida guardada ilegible; sin tocar.");
        // TRANSLATORS: the main menu's row 20, centred: at most 40 columns.
        case KeptGameRefusal::FolderNotWritable: return screenText("Partida guardada: carpeta sin permiso.");
        // TRANSLATORS: the main menu's row 20, centred: at most 40 columns.
        case KeptGameRefusal::Failed: return screenText("Partida guardada: error de la carpeta.");
    }
    return {};
}

}  // namespace

std::optional<KeptGame> GameKeeper::takeUp() {
    const std::optional<std::string> text = store_.take();
    if (!text) {
        notice_ = refusalNotice(store_.refusal());
        return std::nullopt;
    }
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
    store_.drop();
    notice_ = refusalNotice(store_.refusal());
}

void GameKeeper::playing(std::int16_t mode, const Game& game) {
    game_ = &game;
    onScreen_ = KeptGame{};
    onScreen_.mode = mode;
    comment_ = nullptr;
    tally_ = nullptr;
    clock_ = nullptr;
}

void GameKeeper::ended() {
    game_ = nullptr;
    comment_ = nullptr;
    tally_ = nullptr;
    clock_ = nullptr;
    forgetKept();
}

void GameKeeper::forgetKept() {
    if (!keptText_.empty()) store_.removeIfKept(keptText_);
    keptText_.clear();
}

bool GameKeeper::keepNow() {
    if (!game_) return true;
    KeptGame kept = keptGameOf(onScreen_.mode, *game_);
    if (tally_ && clock_) {
        kept.movesMade = tally_->moves();
        kept.playedMilliseconds = tally_->playedAt(clock_->now()).count();
    }
    // Every entry after the first was made by a move.
    kept.movesMade = std::max<long long>(kept.movesMade, game_->history().last());
    kept.hintShown = onScreen_.hintShown;
    kept.saveFailureShown = onScreen_.saveFailureShown && !comment_;
    if (comment_) kept.comment = *comment_;
    std::string text = keptGameText(kept);
    if (!store_.keep(text)) return false;
    keptText_ = std::move(text);
    return true;
}

}  // namespace kova
