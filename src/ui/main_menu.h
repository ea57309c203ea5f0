#pragma once

#include <cstdint>

namespace kova {

// The main menu's choice, `GameMode`: the entry the selection menu returned, 0 when none.
enum : std::int16_t {
    kModeNone = 0,
    kModeNumeros = 1,
    kModeColores = 2,
    kModeEstudio = 3,
    kModeAyuda = 4,
    kModeFin = 5,
};

}  // namespace kova
