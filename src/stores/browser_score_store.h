#pragma once

#include <optional>
#include <string>

#include "saved/score_book.h"

namespace kova {

// The best results that 1.3.0 kept in the browser: one item of the page's local storage
// ("kova.marcador"), read and never written again; a damaged one is moved to
// "kova.marcador.bad".
class BrowserScoreStore final : public ScoreStore {
public:
    std::optional<std::string> read() override;
    std::string setAside() override;
};

}  // namespace kova
