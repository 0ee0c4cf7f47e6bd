/*
 * Lays out the maze grid on a surface and maps positions back to cells. compute sets the click
 * limits, sizes each cell from the maze's counts, then centres the grid; holdsCell, cellFrame and
 * cellAt then read the result.
 */
#include "MeshGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double margin = 10;

std::int16_t floorTo16(double value)
{
    return static_cast<std::int16_t>(std::floor(value));
}

} // namespace

void MeshGeometry::compute(double W, double H, int mazeRows, int mazeColumns, int Rows, int Columns)
{
    meshLeft = margin;
    meshTop = margin;
    // Equals W - 10, so W = 400 gives a limit of 390.
    meshRight = std::floor(W + meshLeft - 2 * meshLeft);
    meshBottom = floorTo16(H + meshTop - 2 * meshTop);
    // A maze never has fewer than one row and one column; the guard only
    // keeps a division by zero out of reach.
    cellWidth = floorTo16((meshRight - meshLeft) / std::max(mazeColumns, 1));
    cellHeight = floorTo16((meshBottom - meshTop) / std::max(mazeRows, 1));
    // 400 / 2 - 19 * 20 / 2 = 10 for the grid's left edge.
    meshLeft = std::floor(W / 2 - (cellWidth * Columns) / 2.0);
    meshTop = std::floor(H / 2 - (cellHeight * Rows) / 2.0);
    rows_ = Rows;
    columns_ = Columns;
}

bool MeshGeometry::hasGrid() const
{
    return cellWidth > 0 && cellHeight > 0;
}

bool MeshGeometry::holdsCell(int row, int column) const
{
    return hasGrid() && row >= 0 && row < rows_ && column >= 0 && column < columns_;
}

PixelBox MeshGeometry::cellFrame(int row, int column) const
{
    const int left = static_cast<int>(meshLeft) + cellWidth * column;
    const int top = static_cast<int>(meshTop) + cellHeight * row;
    return {left, top, left + cellWidth, top + cellHeight};
}

PixelBox MeshGeometry::cellInterior(int row, int column) const
{
    const PixelBox frame = cellFrame(row, column);
    return {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
}

bool MeshGeometry::cellAt(double X, double Y, int& row, int& column) const
{
    // Strict tests: a position lying exactly on a limit picks no cell.
    const bool inside = meshLeft < X && X < meshRight && meshTop < Y && Y < meshBottom;
    if (!inside || !hasGrid())
        return false;
    // With meshLeft 10 and width 19, X = 55 gives floor(45 / 19) = column 2.
    column = static_cast<int>(std::floor((X - meshLeft) / cellWidth));
    row = static_cast<int>(std::floor((Y - meshTop) / cellHeight));
    return true;
}
