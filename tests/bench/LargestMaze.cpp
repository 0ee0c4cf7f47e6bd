/*
 * Builds the 255 by 255 benchmark maze from a generator seeded with the side, so every build walls
 * the same cells.
 */
#include "LargestMaze.h"

#include "objMaze.h"

#include <memory>
#include <random>

namespace {

constexpr int side = 255;

std::shared_ptr<Point> cellAt(int x, int y)
{
    auto p = std::make_shared<Point>();
    p->setX(static_cast<std::uint8_t>(x));
    p->setY(static_cast<std::uint8_t>(y));
    return p;
}

} // namespace

void buildLargestMaze(objMaze& m, int wallPercent)
{
    m.setColumns(side);
    m.setRows(side);
    std::mt19937 draw(side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool end = (x == 0 && y == 0) || (x == side - 1 && y == side - 1);
            // The ends are never walled and take no draw. With wallPercent 30, draws whose
            // remainder is 0 to 29 of 100 wall a cell.
            if (!end && static_cast<int>(draw() % 100) < wallPercent)
                m.setPointWall(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
        }
    }
    m.setEntryPoint(cellAt(0, 0));
    m.setExitPoint(cellAt(side - 1, side - 1));
}
