#pragma once

#include <cstdint>

// A box between two corners; the pixels on both corners belong to it.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PixelBox&) const = default;
};

// Where the grid of cells lies on a drawing surface of any size, and which
// cell a position on that surface picks. All six values stay zero until the
// first compute(), and a zero geometry picks no cell at all.
//
// meshRight and meshBottom are the limits of the click test, a 10-pixel margin
// inside the surface's right and bottom edges; they are not the grid's edges,
// which lie at or left of and above them once the grid is centred.
class MeshGeometry {
public:
    double meshLeft = 0;
    double meshTop = 0;
    double meshRight = 0;
    std::int16_t meshBottom = 0;
    std::int16_t cellWidth = 0;
    std::int16_t cellHeight = 0;

    // W and H are the drawable size of the surface in pixels. The cell size
    // follows the maze's own counts, the centring follows the counts that are
    // drawn; every caller passes the same counts for both.
    void compute(double W, double H, int mazeRows, int mazeColumns, int Rows, int Columns);

    // False until compute() has laid out a grid: a zero geometry has no cells.
    bool hasGrid() const;
    // The cell lies in the grid that was laid out last.
    bool holdsCell(int row, int column) const;

    // The cell's frame lines, shared with its neighbours.
    PixelBox cellFrame(int row, int column) const;
    // The inside of the cell, one pixel in from its frame on every side.
    PixelBox cellInterior(int row, int column) const;

    // The row and column under a position, when the position lies strictly
    // inside the limits; they may still lie right of or below the maze.
    bool cellAt(double X, double Y, int& row, int& column) const;

private:
    // The counts of the grid laid out last.
    int rows_ = 0;
    int columns_ = 0;
};
