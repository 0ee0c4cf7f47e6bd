/*
 * Checks a maze search result against the maze it ran on. Distances does its own breadth-first
 * walk from the entry. expectValidSearch builds it once and checks the general rules: goalFound
 * matches reachability, visited cells are distinct and open, and the path is valid and, except for
 * depth first, shortest. An unreachable exit instead demands a full sweep. The same distances then
 * go to the order check for the search's kind. Pictures must be non-empty and rectangular, since
 * width is read from the first row.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace searchcheck {

// A maze drawn row by row: '#' a wall, anything else an open cell.
using Picture = std::vector<std::string>;

// Defaulted comparisons order points memberwise, x before y, which lets std::set hold them.
struct XY {
    int x = 0;
    int y = 0;
    bool operator==(const XY&) const = default;
    auto operator<=>(const XY&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const XY& p)
{
    return out << "(" << p.x << "," << p.y << ")";
}

enum class Kind { breadth, depth, astar };

inline bool inside(const Picture& g, XY p)
{
    // Width comes from row 0, so every row must be as long as the first.
    return p.y >= 0 && p.y < static_cast<int>(g.size()) && p.x >= 0 && p.x < static_cast<int>(g[0].size());
}

inline bool isOpen(const Picture& g, XY p)
{
    return inside(g, p) && g[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)] != '#';
}

inline bool adjacent(XY a, XY b)
{
    // Only the four orthogonal neighbours count: (0,0) and (1,1) give 2, and a cell with itself
    // gives 0, both false.
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

inline int manhattan(XY a, XY b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

inline std::vector<XY> openNeighbours(const Picture& g, XY p)
{
    std::vector<XY> around;
    for (const XY step : {XY{1, 0}, XY{0, 1}, XY{-1, 0}, XY{0, -1}})
        if (const XY n{p.x + step.x, p.y + step.y}; isOpen(g, n))
            around.push_back(n);
    return around;
}

// Steps from the entry to every open cell, -1 where it cannot be reached.
class Distances {
public:
    // Cells are stored row-major at y*columns+x; with 6 columns, (2,1) lands at 8. The start gets
    // 0 without an open check, so the walk also spreads from an entry that lies on a wall.
    Distances(const Picture& g, XY from)
        : columns_(static_cast<int>(g[0].size()))
        , steps_(g.size() * g[0].size(), -1)
    {
        std::deque<XY> queue{from};
        at(from) = 0;
        while (!queue.empty()) {
            const XY p = queue.front();
            queue.pop_front();
            for (const XY n : openNeighbours(g, p))
                if (at(n) < 0) {
                    at(n) = at(p) + 1;
                    queue.push_back(n);
                }
        }
    }
    // Walls and unreachable cells read -1.
    int operator()(XY p) const { return steps_[index(p)]; }

private:
    std::size_t index(XY p) const { return static_cast<std::size_t>(p.y * columns_ + p.x); }
    int& at(XY p) { return steps_[index(p)]; }
    int columns_;
    std::vector<int> steps_;
};

inline void expectValidPath(const Picture& g, XY entry, XY exit, const std::vector<XY>& path)
{
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), entry);
    EXPECT_EQ(path.back(), exit);
    const std::set<XY> distinct(path.begin(), path.end());
    // The set drops repeats, so a smaller set means some cell appears twice.
    EXPECT_EQ(distinct.size(), path.size()) << "the path crosses itself";
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_TRUE(isOpen(g, path[i])) << path[i];
        if (i > 0) {
            EXPECT_TRUE(adjacent(path[i - 1], path[i])) << path[i - 1] << " to " << path[i];
        }
    }
}

// Breadth first takes cells up by distance, each from a cell one step nearer.
inline void expectBreadthOrder(const Picture& g, const Distances& d, const std::vector<XY>& visited)
{
    std::set<XY> before;
    for (std::size_t i = 0; i < visited.size(); ++i) {
        if (i > 0) {
            // Breadth first never takes up a farther cell before a nearer one.
            EXPECT_LE(d(visited[i - 1]), d(visited[i])) << "at " << i;
            bool fromNearer = false;
            for (const XY n : openNeighbours(g, visited[i]))
                fromNearer = fromNearer || (before.count(n) && d(n) == d(visited[i]) - 1);
            EXPECT_TRUE(fromNearer) << visited[i];
        }
        before.insert(visited[i]);
    }
}

// A* with a consistent estimate takes cells up in never falling order of
// distance plus estimate, each next to one taken up before.
inline void expectAStarOrder(const Picture& g, const Distances& d, XY exit, const std::vector<XY>& visited)
{
    std::set<XY> before;
    for (std::size_t i = 0; i < visited.size(); ++i) {
        if (i > 0) {
            // Distance plus Manhattan estimate, using true shortest distances; with exit (5,4),
            // cell (1,0) at distance 1 scores 1+8=9.
            EXPECT_LE(d(visited[i - 1]) + manhattan(visited[i - 1], exit), d(visited[i]) + manhattan(visited[i], exit))
                << "at " << i;
            bool nextToEarlier = false;
            for (const XY n : openNeighbours(g, visited[i]))
                nextToEarlier = nextToEarlier || before.count(n) > 0;
            EXPECT_TRUE(nextToEarlier) << visited[i];
        }
        before.insert(visited[i]);
    }
}

// Depth first takes each cell up from the deepest cell of its chain, and
// backs up from a cell only when none of its open neighbours is left. When
// the exit was reached, the chain is the path.
inline void expectDepthOrder(const Picture& g, const std::vector<XY>& visited, bool goalFound, const std::vector<XY>& path)
{
    // Needs a non-empty visited list, which expectValidSearch asserts first; chain plays the
    // depth-first stack.
    std::set<XY> before{visited.front()};
    std::vector<XY> chain{visited.front()};
    for (std::size_t i = 1; i < visited.size(); ++i) {
        // Pop until the top touches the next cell; each popped cell must have no unvisited open
        // neighbour left.
        while (!chain.empty() && !adjacent(chain.back(), visited[i])) {
            for (const XY n : openNeighbours(g, chain.back()))
                ASSERT_TRUE(before.count(n)) << "backed up from " << chain.back() << " with " << n << " left";
            chain.pop_back();
        }
        // An empty chain means the new cell touches no cell still on the stack.
        ASSERT_FALSE(chain.empty()) << visited[i] << " is next to no cell of the chain";
        chain.push_back(visited[i]);
        before.insert(visited[i]);
    }
    if (goalFound) {
        EXPECT_EQ(chain, path);
    }
}

// Everything a search result must satisfy for its kind.
inline void expectValidSearch(const Picture& g, XY entry, XY exit, Kind kind, bool goalFound,
                              const std::vector<XY>& path, const std::vector<XY>& visited)
{
    // Built once and shared with the order checks below.
    const Distances d(g, entry);
    // An exit on a wall reads -1 and so counts as unreachable unless it equals the entry, which
    // reads 0.
    const bool reachable = d(exit) >= 0;
    EXPECT_EQ(goalFound, reachable);

    // The entry is always visited, so even an unsolvable search has a non-empty list.
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited.front(), entry);
    const std::set<XY> distinct(visited.begin(), visited.end());
    EXPECT_EQ(distinct.size(), visited.size()) << "a cell was visited twice";
    for (const XY p : visited)
        EXPECT_TRUE(isOpen(g, p)) << p;

    if (reachable) {
        expectValidPath(g, entry, exit, path);
        EXPECT_EQ(visited.back(), exit) << "the search ends with the exit";
        for (const XY p : path)
            EXPECT_TRUE(distinct.count(p)) << p << " is on the path but was not visited";
        if (kind != Kind::depth) {
            // Size counts cells, steps are one fewer: an open 6 by 5 grid from (0,0) to (5,4)
            // gives distance 9 and a 10-cell path.
            EXPECT_EQ(static_cast<int>(path.size()) - 1, d(exit)) << "not a shortest path";
        }
    } else {
        EXPECT_TRUE(path.empty());
        std::set<XY> reached;
        for (int y = 0; y < static_cast<int>(g.size()); ++y)
            for (int x = 0; x < static_cast<int>(g[0].size()); ++x)
                if (isOpen(g, {x, y}) && d({x, y}) >= 0)
                    reached.insert({x, y});
        // Failure must visit exactly the open cells reachable from the entry, no more and no
        // fewer.
        EXPECT_EQ(distinct, reached) << "an unsuccessful search visits every cell it can reach";
    }

    // The order check runs whether or not the exit was reached.
    switch (kind) {
    case Kind::breadth:
        expectBreadthOrder(g, d, visited);
        break;
    case Kind::astar:
        expectAStarOrder(g, d, exit, visited);
        break;
    case Kind::depth:
        expectDepthOrder(g, visited, goalFound, path);
        break;
    }
}

inline const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::breadth: return "breadth";
    case Kind::depth: return "depth";
    case Kind::astar: return "astar";
    }
    return "";
}

} // namespace searchcheck
