/*
 * Copies every member a read can change from the maze into the snapshot, sharing the grid's cells
 * rather than duplicating them, with the cells' kinds copied apart. restore() writes each member
 * back into the same maze object.
 */
#include "MazeSnapshot.h"

#include <algorithm>

MazeSnapshot::MazeSnapshot(objMaze& maze)
    : maze_(maze)
    , cells_(maze.cells_)
    , columns_(maze.columns_)
    , rows_(maze.rows_)
    , entry_(maze.entry_)
    , exit_(maze.exit_)
    , srchAlgorithm_(maze.srchAlgorithm_)
    , hasSolution_(maze.hasSolution_)
    , entryPointChanged_(maze.entryPointChanged_)
    , exitPointChanged_(maze.exitPointChanged_)
    , path_(maze.path_)
    , visited_(maze.visited_)
{
    const std::size_t count = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    kinds_.resize(count);
    // Kinds are taken in grid order from the columns_ times rows_ cells, so edits made later to
    // these shared cells can be undone.
    std::transform(cells_.get(), cells_.get() + count, kinds_.begin(), [](const Point& p) { return p.Z(); });
}

void MazeSnapshot::restore() const
{
    for (std::size_t i = 0; i < kinds_.size(); ++i)
        cells_[i].setZ(kinds_[i]);
    maze_.cells_ = cells_;
    maze_.columns_ = columns_;
    maze_.rows_ = rows_;
    maze_.entry_ = entry_;
    maze_.exit_ = exit_;
    maze_.srchAlgorithm_ = srchAlgorithm_;
    maze_.hasSolution_ = hasSolution_;
    maze_.entryPointChanged_ = entryPointChanged_;
    maze_.exitPointChanged_ = exitPointChanged_;
    maze_.path_ = path_;
    maze_.visited_ = visited_;
}
