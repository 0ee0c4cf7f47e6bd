/*
 * Searches a row-major grid of open flags three ways; each call builds its own per-cell tables
 * indexed by indexOf, so one const MazeSearch serves many runs. Breadth first and A* store each
 * cell's parent index in cameFrom and rebuild the path with pathTo, while depth first keeps the
 * current chain as its stack.
 */
#include "MazeSearch.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <tuple>
#include <utility>

namespace {

// Both markers are negative, so neither can be taken for a cell index; pathTo stops at start, and
// notSeen marks a cell the search has not reached yet.
constexpr int notSeen = -2;
constexpr int start = -1;

constexpr std::array<Cell, 4> steps{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

Cell stepFrom(Cell c, Cell step)
{
    return {c.x + step.x, c.y + step.y};
}

int manhattan(Cell a, Cell b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

} // namespace

MazeSearch::MazeSearch(int columns, int rows, std::vector<bool> open)
    : columns_(columns)
    , rows_(rows)
    , open_(std::move(open))
{
    // Missing flags become false, so those cells are walls, and extra flags are dropped: 4 flags
    // for a 3 by 2 grid leave its last two cells walls.
    open_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), false);
}

bool MazeSearch::contains(Cell c) const
{
    return c.x >= 0 && c.y >= 0 && c.x < columns_ && c.y < rows_;
}

bool MazeSearch::isOpen(Cell c) const
{
    // contains must come first: (-1, 1) on a 3-column grid gives index 2, a real cell in the row
    // above.
    return contains(c) && open_[static_cast<std::size_t>(indexOf(c))];
}

std::size_t MazeSearch::openNeighbours(Cell c, std::array<Cell, 4>& out) const
{
    std::size_t count = 0;
    for (const Cell step : steps)
        if (const Cell next = stepFrom(c, step); isOpen(next))
            out[count++] = next;
    return count;
}

std::vector<Cell> MazeSearch::pathTo(const std::vector<int>& cameFrom, Cell exit) const
{
    std::vector<Cell> path;
    // The exit must have been reached. Walks parent indices back from the exit to the start
    // marker: exit (1,0) from entry (0,0) gives 1, 0, start, reversed to (0,0), (1,0).
    for (int at = indexOf(exit); at != start; at = cameFrom[static_cast<std::size_t>(at)])
        path.push_back(cellAt(at));
    std::reverse(path.begin(), path.end());
    return path;
}

SearchResult MazeSearch::run(SearchKind kind, Cell entry, Cell exit) const
{
    switch (kind) {
    case SearchKind::depthFirst:
        return depthFirst(entry, exit);
    case SearchKind::aStar:
        return aStar(entry, exit);
    case SearchKind::breadthFirst:
        break;
    }
    return breadthFirst(entry, exit);
}

SearchResult MazeSearch::breadthFirst(Cell entry, Cell exit) const
{
    SearchResult result;
    // A closed entry yields goalFound false with an empty path and an empty visited list, even
    // when the entry equals the exit.
    if (!isOpen(entry))
        return result;
    std::vector<int> cameFrom(cellCount(), notSeen);
    // The queue is the visited list itself: cells are taken up in the order
    // they were first seen. It never holds more than every cell, so it is
    // made that large once.
    std::vector<Cell>& queue = result.visited;
    queue.reserve(cellCount());
    queue.push_back(entry);
    // Marking a cell when it is queued rather than when it is taken up queues each cell at most
    // once, which keeps the queue within the reserved size.
    cameFrom[static_cast<std::size_t>(indexOf(entry))] = start;
    std::array<Cell, 4> neighbours;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const Cell cell = queue[head];
        if (cell == exit) {
            // Cells queued after the exit but not yet taken up are cut, leaving the exit last in
            // visited.
            queue.resize(head + 1);
            result.goalFound = true;
            result.path = pathTo(cameFrom, exit);
            return result;
        }
        const std::size_t count = openNeighbours(cell, neighbours);
        for (std::size_t i = 0; i < count; ++i) {
            auto& from = cameFrom[static_cast<std::size_t>(indexOf(neighbours[i]))];
            if (from == notSeen) {
                from = indexOf(cell);
                queue.push_back(neighbours[i]);
            }
        }
    }
    return result;
}

SearchResult MazeSearch::depthFirst(Cell entry, Cell exit) const
{
    SearchResult result;
    if (!isOpen(entry))
        return result;
    struct Frame {
        Cell cell;
        std::size_t nextStep;
    };
    std::vector<bool> seen(cellCount(), false);
    std::vector<Frame> stack;
    stack.reserve(cellCount());
    result.visited.reserve(cellCount());
    // When the exit is taken up, the stack from bottom to top is the chain from the entry, so it
    // is copied as the path.
    auto takeUp = [&](Cell cell) {
        seen[static_cast<std::size_t>(indexOf(cell))] = true;
        result.visited.push_back(cell);
        stack.push_back({cell, 0});
        if (cell == exit) {
            result.goalFound = true;
            for (const auto& frame : stack)
                result.path.push_back(frame.cell);
        }
    };
    takeUp(entry);
    while (!stack.empty() && !result.goalFound) {
        Frame& top = stack.back();
        if (top.nextStep == steps.size()) {
            stack.pop_back();
            continue;
        }
        const Cell next = stepFrom(top.cell, steps[top.nextStep++]);
        if (isOpen(next) && !seen[static_cast<std::size_t>(indexOf(next))])
            takeUp(next);
    }
    return result;
}

SearchResult MazeSearch::aStar(Cell entry, Cell exit) const
{
    SearchResult result;
    if (!isOpen(entry))
        return result;
    // (estimate, distance left, arrival number, cell index): the smallest first.
    using Entry = std::tuple<int, int, long, int>;
    std::vector<Entry> waiting;
    waiting.reserve(cellCount());
    // With std::greater the queue hands out the smallest tuple first; a cell may be queued again
    // after its distance shrinks, and the stale copies are dropped below.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open(std::greater<>(), std::move(waiting));
    std::vector<int> cameFrom(cellCount(), notSeen);
    std::vector<int> distance(cellCount(), std::numeric_limits<int>::max());
    std::vector<bool> closed(cellCount(), false);
    result.visited.reserve(cellCount());
    std::array<Cell, 4> neighbours;
    long arrivals = 0;

    distance[static_cast<std::size_t>(indexOf(entry))] = 0;
    cameFrom[static_cast<std::size_t>(indexOf(entry))] = start;
    open.emplace(manhattan(entry, exit), manhattan(entry, exit), arrivals++, indexOf(entry));
    while (!open.empty()) {
        const int at = std::get<3>(open.top());
        open.pop();
        if (closed[static_cast<std::size_t>(at)])
            continue;
        closed[static_cast<std::size_t>(at)] = true;
        const Cell cell = cellAt(at);
        result.visited.push_back(cell);
        if (cell == exit) {
            result.goalFound = true;
            result.path = pathTo(cameFrom, exit);
            return result;
        }
        const int nextDistance = distance[static_cast<std::size_t>(at)] + 1;
        const std::size_t count = openNeighbours(cell, neighbours);
        for (std::size_t i = 0; i < count; ++i) {
            const Cell next = neighbours[i];
            const auto index = static_cast<std::size_t>(indexOf(next));
            // Only a strictly shorter route replaces a cell's distance and parent, so among equal
            // routes the first one found is kept.
            if (closed[index] || nextDistance >= distance[index])
                continue;
            distance[index] = nextDistance;
            cameFrom[index] = at;
            const int left = manhattan(next, exit);
            open.emplace(nextDistance + left, left, arrivals++, indexOf(next));
        }
    }
    return result;
}
