#include "objMaze.h"

namespace {

std::shared_ptr<Point> listPoint(const std::vector<std::shared_ptr<Point>>& list, int Order)
{
    if (Order < 0 || Order >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(Order)];
}

std::shared_ptr<Point> newPointAt(std::uint8_t column, std::uint8_t row)
{
    auto p = std::make_shared<Point>();
    p->setX(column);
    p->setY(row);
    return p;
}

} // namespace

objMaze::objMaze()
{
    resize(10, 10);
}

std::uint8_t objMaze::Rows() const
{
    return static_cast<std::uint8_t>(grid_.front().size());
}

std::uint8_t objMaze::Columns() const
{
    return static_cast<std::uint8_t>(grid_.size());
}

// A grid without cells has no meaning for any caller, so 0 leaves the maze as it is.
void objMaze::setRows(std::uint8_t vData)
{
    if (vData == 0)
        return;
    resize(Columns(), vData);
}

void objMaze::setColumns(std::uint8_t vData)
{
    if (vData == 0)
        return;
    resize(vData, Rows());
}

void objMaze::resize(int columns, int rows)
{
    grid_.assign(static_cast<std::size_t>(columns), Column(static_cast<std::size_t>(rows)));
    fillGrid();
    dropEndPointsOutsideGrid();
}

// The new cells come from one allocation: each grid slot shares the block's
// ownership through an aliasing pointer, so a cell held by an end point after
// a resize stays alive (with the whole block) while the grid lets go of it.
void objMaze::fillGrid()
{
    const int rows = Rows();
    const int columns = Columns();
    const auto block = std::make_shared<Point[]>(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    std::size_t next = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            auto& cell = grid_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (!cell)
                cell = std::shared_ptr<Point>(block, &block[next++]);
            cell->setX(static_cast<std::uint8_t>(x));
            cell->setY(static_cast<std::uint8_t>(y));
        }
    }
}

// An end point inside the new grid keeps its former cell object; one outside
// it would be written to files that their own readers refuse, so it goes.
void objMaze::dropEndPointsOutsideGrid()
{
    auto outside = [this](const std::shared_ptr<Point>& p) {
        return p && (p->X() >= Columns() || p->Y() >= Rows());
    };
    if (outside(entry_))
        entry_.reset();
    if (outside(exit_))
        exit_.reset();
}

bool objMaze::checkPoint(std::uint8_t X, std::uint8_t Y)
{
    bool inside = true;
    if (X > Columns() - 1) {
        raise(excOutOfRange);
        inside = false;
    }
    if (Y > Rows() - 1) {
        raise(excOutOfRange);
        inside = false;
    }
    return inside;
}

void objMaze::setEntryPoint(const std::shared_ptr<Point>& pnt)
{
    setEndPoint(entry_, pnt);
}

void objMaze::setExitPoint(const std::shared_ptr<Point>& pnt)
{
    setEndPoint(exit_, pnt);
}

void objMaze::setEndPoint(std::shared_ptr<Point>& end, const std::shared_ptr<Point>& pnt)
{
    if (!pnt) {
        end.reset();
        return;
    }
    if (!checkPoint(pnt->X(), pnt->Y()))
        return;
    const auto& cell = grid_[pnt->X()][pnt->Y()];
    if (cell->Z() == cellWall) {
        raise(excWallPoint);
        return;
    }
    end = cell;
}

std::int32_t objMaze::getPoint(std::uint8_t X, std::uint8_t Y)
{
    if (!checkPoint(X, Y))
        return 0;
    return grid_[X][Y]->Z();
}

bool objMaze::setPointWall(std::uint8_t X, std::uint8_t Y)
{
    if (!checkPoint(X, Y))
        return false;
    const auto& cell = grid_[X][Y];
    if (cell == entry_ || cell == exit_) {
        raise(excEndPointWall);
        return false;
    }
    cell->setZ(cellWall);
    return true;
}

bool objMaze::setPointBlnk(std::uint8_t X, std::uint8_t Y)
{
    if (!checkPoint(X, Y))
        return false;
    grid_[X][Y]->setZ(cellBlank);
    return true;
}

int objMaze::getPathSize() const
{
    return static_cast<int>(path_.size()) + 1;
}

std::shared_ptr<Point> objMaze::path(int Order) const
{
    return listPoint(path_, Order);
}

int objMaze::getVisitedSize() const
{
    return static_cast<int>(visited_.size()) + 1;
}

std::shared_ptr<Point> objMaze::visited(int Order) const
{
    return listPoint(visited_, Order);
}

void objMaze::Init()
{
    path_.clear();
    visited_.clear();
}

void objMaze::addPath(std::uint8_t column, std::uint8_t row)
{
    path_.push_back(newPointAt(column, row));
}

void objMaze::addVisited(std::uint8_t column, std::uint8_t row)
{
    visited_.push_back(newPointAt(column, row));
}

void objMaze::addExceptionHandler(std::function<void(std::int32_t& ExcNum)> handler)
{
    exceptionHandlers_.push_back(std::move(handler));
}

// Each handler gets its own copy: the model never reads the code back.
void objMaze::raise(std::int32_t code)
{
    for (const auto& handler : exceptionHandlers_) {
        std::int32_t ExcNum = code;
        handler(ExcNum);
    }
}
