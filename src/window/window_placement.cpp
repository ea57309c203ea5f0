/*
 * Does the geometry between window pixels and the PC screen: placeScreen chooses the picture's
 * rectangle, and cellAtPixel uses such a rectangle to turn a pixel back into a cell.
 */
#include "window/window_placement.h"

#include <algorithm>
#include <cmath>

#include "console/text_screen.h"
#include "window/screen_image.h"

namespace kova {

ScreenPlace placeScreen(int width, int height) {
    ScreenPlace place;
    place.scale = std::max(0, std::min(width / kImageWidth, height / kImageHeight));
    if (place.scale > 0) {
        place.width = kImageWidth * place.scale;
        place.height = kImageHeight * place.scale;
    } else if (width * kImageHeight <= height * kImageWidth) {
        // The output is narrower in proportion than the picture, so the width is the limit and the
        // height follows from it. The floor of 1 keeps both sides positive even for an empty
        // output.
        place.width = std::max(1, width);
        place.height = std::max(1, width * kImageHeight / kImageWidth);
    } else {
        place.width = std::max(1, height * kImageWidth / kImageHeight);
        place.height = std::max(1, height);
    }
    place.x = (width - place.width) / 2;
    place.y = (height - place.height) / 2;
    return place;
}

int openingScale(int width, int height) {
    const int fits = std::min(width * 9 / 10 / kImageWidth, height * 9 / 10 / kImageHeight);
    return std::max(1, fits);
}

std::optional<ScreenCell> cellAtPixel(const ScreenPlace& place, int columns, double x, double y, bool nearest) {
    if (place.width <= 0 || place.height <= 0) return std::nullopt;
    const double across = (x - place.x) / place.width;
    const double down = (y - place.y) / place.height;
    if (!nearest && (across < 0 || across >= 1 || down < 0 || down >= 1)) return std::nullopt;
    const auto cell = [](double fraction, int count) {
        // Halfway across 80 columns, 0.5 * 80 is 40, which becomes column 41 counted from 1. The
        // clamp brings a pixel beyond an edge to the first or last cell.
        return std::clamp(static_cast<int>(std::floor(fraction * count)), 0, count - 1) + 1;
    };
    return ScreenCell{cell(down, kScreenRows), cell(across, columns)};
}

}  // namespace kova
