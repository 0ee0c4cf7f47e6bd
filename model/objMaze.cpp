#include "objMaze.h"

objMaze::objMaze()
{
    resize(10, 10);
}

std::uint8_t objMaze::Rows() const
{
    return static_cast<std::uint8_t>(rows_);
}

std::uint8_t objMaze::Columns() const
{
    return static_cast<std::uint8_t>(columns_);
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
    columns_ = columns;
    rows_ = rows;
    fillGrid();
    dropEndPointsOutsideGrid();
}

// Every cell is new and open, and all come from one allocation: a cell that
// an end point holds after a resize keeps the former block alive while the
// grid lets go of it.
void objMaze::fillGrid()
{
    cells_ = std::make_shared<Point[]>(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_));
    for (int y = 0; y < rows_; ++y) {
        for (int x = 0; x < columns_; ++x) {
            Point& cell = cellAt(x, y);
            cell.setX(static_cast<std::uint8_t>(x));
            cell.setY(static_cast<std::uint8_t>(y));
        }
    }
}

std::shared_ptr<Point> objMaze::gridCell(int x, int y) const
{
    return std::shared_ptr<Point>(cells_, &cellAt(x, y));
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
    if (cellAt(pnt->X(), pnt->Y()).Z() == cellWall) {
        raise(excWallPoint);
        return;
    }
    end = gridCell(pnt->X(), pnt->Y());
}

std::int32_t objMaze::getPoint(std::uint8_t X, std::uint8_t Y)
{
    if (!checkPoint(X, Y))
        return 0;
    return cellAt(X, Y).Z();
}

bool objMaze::setPointWall(std::uint8_t X, std::uint8_t Y)
{
    if (!checkPoint(X, Y))
        return false;
    Point& cell = cellAt(X, Y);
    if (&cell == entry_.get() || &cell == exit_.get()) {
        raise(excEndPointWall);
        return false;
    }
    cell.setZ(cellWall);
    return true;
}

bool objMaze::setPointBlnk(std::uint8_t X, std::uint8_t Y)
{
    if (!checkPoint(X, Y))
        return false;
    cellAt(X, Y).setZ(cellBlank);
    return true;
}

int objMaze::getPathSize() const
{
    return path_.size() + 1;
}

std::shared_ptr<Point> objMaze::path(int Order) const
{
    return path_.at(Order);
}

int objMaze::getVisitedSize() const
{
    return visited_.size() + 1;
}

std::shared_ptr<Point> objMaze::visited(int Order) const
{
    return visited_.at(Order);
}

void objMaze::Init()
{
    path_.clear();
    visited_.clear();
}

void objMaze::addPath(std::uint8_t column, std::uint8_t row)
{
    path_.append(column, row);
}

void objMaze::addVisited(std::uint8_t column, std::uint8_t row)
{
    visited_.append(column, row);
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
