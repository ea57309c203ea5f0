#include "saved/game_keeper.h"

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

void GameKeeper::forgetKept() {
    if (!keptText_.empty()) store_.removeIfKept(keptText_);
    keptText_.clear();
}

bool GameKeeper::keepNow(const ScreenState& state, const Game& game, const ScoreTally& tally, Instant now) {
    const GameShown* shown = state.get<GameShown>();
    if (!shown || !shown->inPlay()) {
        forgetKept();
        return true;
    }
    KeptGame kept = keptGameOf(*shown, game);
    if (shown->mode != GameMode::Estudio) {
        kept.movesMade = tally.moves();
        kept.playedMilliseconds = tally.playedAt(now).count();
        kept.origin = tally.origin();
        kept.hintsAsked = tally.hints();
    }
    // Every entry after the first was made by a move.
    kept.movesMade = std::max<long long>(kept.movesMade, game.history().last());
    std::string text = keptGameText(kept);
    if (!store_.keep(text)) return false;
    keptText_ = std::move(text);
    return true;
}

}  // namespace kova
