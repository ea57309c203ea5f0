/*
 * Turns a 1-based terminal cell into a 1-based PC cell by taking off the offset of the centred
 * screen and, in 40 columns, halving the column.
 */
#include "terminal/pointer_mapping.h"

#include <algorithm>

#include "terminal/display_mapping.h"

namespace kova {

std::optional<PcCellPlace> pcCellAt(int terminalRows, int terminalColumns, int width, int y, int x, bool nearest) {
    if (!terminalFitsScreen(terminalRows, terminalColumns)) return std::nullopt;
    const ScreenPlacement at = screenPlacement(terminalRows, terminalColumns);
    const int cellWidth = width == 40 ? 2 : 1;
    const int fromTop = y - 1 - at.top;
    const int fromLeft = x - 1 - at.left;
    const bool inside = fromTop >= 0 && fromTop < kTerminalRowsNeeded && fromLeft >= 0 &&
                        fromLeft < kTerminalColumnsNeeded;
    if (!inside && !nearest) return std::nullopt;
    const int row = std::clamp(fromTop, 0, kTerminalRowsNeeded - 1) + 1;
    // Clamped before the division, which joins the two halves of a wide cell: at width 40, offsets
    // 4 and 5 both give column 3.
    const int column = std::clamp(fromLeft, 0, kTerminalColumnsNeeded - 1) / cellWidth + 1;
    return PcCellPlace{row, column};
}

}  // namespace kova
