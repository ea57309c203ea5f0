#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "saved/score_book.h"

namespace kova {

// The browser's keeping of the score's best results: one item of the page's local storage
// ("kova.marcador"), replaced whole at each save; a damaged one is moved to
// "kova.marcador.bad". A page without storage keeps nothing.
class BrowserScoreStore final : public ScoreStore {
public:
    std::optional<std::string> read() override;
    bool write(std::string_view text) override;
    std::string setAside() override;
};

}  // namespace kova
