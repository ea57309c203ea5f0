#include "terminal/pointer_mapping.h"

#include <gtest/gtest.h>

#include <optional>

namespace kova {

namespace {

// Mouse reports count terminal cells from 1; the screen is centred, and in 40 columns each
// PC cell is two terminal columns.
TEST(PointerMapping, TerminalCellsMapToPcCells) {
    const std::optional<PcCellPlace> off;
    const struct {
        int rows, columns, width, y, x;
        bool nearest;
        std::optional<PcCellPlace> cell;
    } cases[] = {
        {25, 80, 80, 1, 1, false, PcCellPlace{1, 1}},
        {25, 80, 80, 25, 80, false, PcCellPlace{25, 80}},
        {25, 80, 40, 1, 1, false, PcCellPlace{1, 1}},
        {25, 80, 40, 1, 2, false, PcCellPlace{1, 1}},
        {25, 80, 40, 1, 3, false, PcCellPlace{1, 2}},
        {25, 80, 40, 11, 80, false, PcCellPlace{11, 40}},
        {35, 100, 80, 6, 11, false, PcCellPlace{1, 1}},   // 5 rows and 10 columns of border
        {35, 100, 40, 16, 40, false, PcCellPlace{11, 15}},
        {35, 100, 80, 5, 11, false, off},                  // on the border
        {35, 100, 80, 6, 91, false, off},
        {35, 100, 80, 5, 11, true, PcCellPlace{1, 1}},     // a release there ends on the edge
        {35, 100, 40, 35, 100, true, PcCellPlace{25, 40}},
        {24, 80, 80, 1, 1, false, off},                    // too small: the notice is shown
        {25, 79, 80, 1, 1, true, off},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + " width " + std::to_string(c.width) +
                     " at " + std::to_string(c.y) + "," + std::to_string(c.x));
        EXPECT_EQ(pcCellAt(c.rows, c.columns, c.width, c.y, c.x, c.nearest), c.cell);
    }
}

}  // namespace

}  // namespace kova
