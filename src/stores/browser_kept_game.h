#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "saved/game_keeper.h"

namespace kova {

// The page's kept game: the text under "kova.partida" in the browser's local storage
// (Module.kovaPage.keptGame), written when the page is hidden or goes away in the middle of
// a game. Taking it up removes it at once, so that of two pages only one takes it up; a
// damaged one is moved to "kova.partida.bad".
class BrowserKeptGame final : public KeptGameStore {
public:
    std::optional<std::string> take() override;
    std::string setAside() override;
    void discardTaken() override { taken_.reset(); }
    bool keep(std::string_view text) override;
    void removeIfKept(std::string_view text) override;

private:
    std::optional<std::string> taken_;
};

}  // namespace kova
