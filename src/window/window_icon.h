#pragma once

#include <cstdint>
#include <vector>

namespace kova {

// The game's icon, as packaging/icons/make-icons.py draws it for the desktop (kova.png): the
// ordered cross of four colour groups, each piece framed in light grey, on a clear ground.
inline constexpr int kIconSize = 64;

// kIconSize x kIconSize pixels, 0xAARRGGBB, row after row.
std::vector<std::uint32_t> windowIconPixels();

}  // namespace kova
