#pragma once

#include "objMaze.h"

#include <cstdint>
#include <memory>
#include <vector>

// A copy of everything in a maze that a file read can change: the grid with
// each cell's kind, the end points, the algorithm code, the solution flag,
// the placement flags and both lists. restore() puts the maze back exactly as
// it was when the copy was taken, in the same maze object, so that everyone
// who shares the maze sees it back.
//
// The copy keeps the maze's own cell objects, not duplicates: the end points
// then refer again to the very cells they referred to (a grid cell, or a cell
// of a former grid that a resize left them on). A read builds new cells and
// never touches these; the kinds are kept apart all the same, so that edits
// made to the cells in between are undone too.
class MazeSnapshot {
public:
    explicit MazeSnapshot(objMaze& maze);

    void restore() const;

private:
    objMaze& maze_;
    std::shared_ptr<Point[]> cells_;
    int columns_;
    int rows_;
    std::vector<std::int32_t> kinds_; // of the cells, in the grid's order
    std::shared_ptr<Point> entry_;
    std::shared_ptr<Point> exit_;
    std::int32_t srchAlgorithm_;
    bool hasSolution_;
    bool entryPointChanged_;
    bool exitPointChanged_;
    PointList path_;
    PointList visited_;
};
