#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "saved/game_history.h"

namespace kova {

// The browser's keeping of the history: one item of the page's local storage
// ("kova.historial"), the same text as the terminal's historial.csv. Each line is appended by
// the page (Module.kovaPage.appendHistory) under the item's lock, so that two pages ending
// games at once each keep theirs. A page without storage keeps nothing.
class BrowserHistoryStore final : public HistoryStore {
public:
    std::optional<std::string> read() override;
    bool append(std::string_view line) override;
};

}  // namespace kova
