#pragma once

// The cells of an open side by side maze in the order in which a
// breadth-first search from the top left corner meets them: in rising
// distance from that corner, row by row within one distance. visit gets the
// column and the row, 0-based; the bottom right corner comes last.
template <typename Visit>
void forEachCellBreadthFirst(int side, Visit visit)
{
    for (int distance = 0; distance <= 2 * (side - 1); ++distance) {
        for (int row = 0; row < side; ++row) {
            const int column = distance - row;
            if (column >= 0 && column < side)
                visit(column, row);
        }
    }
}
