#include "MazeSnapshot.h"

MazeSnapshot::MazeSnapshot(objMaze& maze)
    : maze_(maze)
    , grid_(maze.grid_)
    , entry_(maze.entry_)
    , exit_(maze.exit_)
    , srchAlgorithm_(maze.srchAlgorithm_)
    , hasSolution_(maze.hasSolution_)
    , entryPointChanged_(maze.entryPointChanged_)
    , exitPointChanged_(maze.exitPointChanged_)
    , path_(maze.path_)
    , visited_(maze.visited_)
{
    for (const auto& column : grid_)
        for (const auto& cell : column)
            kinds_.push_back(cell->Z());
}

void MazeSnapshot::restore() const
{
    auto kind = kinds_.begin();
    for (const auto& column : grid_)
        for (const auto& cell : column)
            cell->setZ(*kind++);
    maze_.grid_ = grid_;
    maze_.entry_ = entry_;
    maze_.exit_ = exit_;
    maze_.srchAlgorithm_ = srchAlgorithm_;
    maze_.hasSolution_ = hasSolution_;
    maze_.entryPointChanged_ = entryPointChanged_;
    maze_.exitPointChanged_ = exitPointChanged_;
    maze_.path_ = path_;
    maze_.visited_ = visited_;
}
