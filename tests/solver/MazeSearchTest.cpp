/*
 * Runs MazeSearch's breadth-first, depth-first and A* searches on small pictures and hands each
 * result to searchcheck's expectValidSearch, which judges found flag, path and visited cells
 * against the picture. searchOf flattens a picture row by row into open flags; the helpers below
 * convert between the checker's kinds and points and the solver's. Random mazes from a fixed seed
 * cover broad ground, and two fixed pictures pin down specific behaviour.
 */
#include "MazeSearch.h"
#include "SearchChecks.h"

#include <gtest/gtest.h>

#include <random>

using namespace searchcheck;

namespace {

MazeSearch searchOf(const Picture& g)
{
    // Reads the width from the first row, so the picture must have at least one row, all of the
    // same length.
    const int columns = static_cast<int>(g[0].size());
    const int rows = static_cast<int>(g.size());
    // Row-major order: cell (x, y) lands at index y * columns + x.
    std::vector<bool> open;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            open.push_back(isOpen(g, {x, y}));
    return MazeSearch(columns, rows, open);
}

SearchKind searchKindOf(Kind kind)
{
    switch (kind) {
    case Kind::depth: return SearchKind::depthFirst;
    case Kind::astar: return SearchKind::aStar;
    case Kind::breadth: break;
    }
    // Kind::breadth, and any value not named above, map to breadth-first.
    return SearchKind::breadthFirst;
}

std::vector<XY> points(const std::vector<Cell>& cells)
{
    std::vector<XY> out;
    for (const Cell c : cells)
        out.push_back({c.x, c.y});
    return out;
}

void expectValidRun(const Picture& g, XY entry, XY exit, Kind kind)
{
    SCOPED_TRACE(testing::Message() << nameOf(kind) << " from " << entry << " to " << exit << " in "
                                    << testing::PrintToString(g));
    const SearchResult result = searchOf(g).run(searchKindOf(kind), {entry.x, entry.y}, {exit.x, exit.y});
    expectValidSearch(g, entry, exit, kind, result.goalFound, points(result.path), points(result.visited));
}

const Kind allKinds[] = {Kind::breadth, Kind::depth, Kind::astar};

} // namespace

TEST(MazeSearchTest, RandomMazesGiveValidSearches)
{
    // A fixed seed makes every round reproducible when a check fails.
    std::mt19937 random(424242);
    for (int round = 0; round < 400; ++round) {
        const int columns = 1 + static_cast<int>(random() % 14);
        const int rows = 1 + static_cast<int>(random() % 14);
        // 0 to 5 walls in ten: with 3, each cell becomes a wall with probability 3 in 10.
        const unsigned wallsInTen = random() % 6;
        Picture g(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), '.'));
        for (auto& row : g)
            for (auto& cell : row)
                cell = random() % 10 < wallsInTen ? '#' : '.';
        const XY entry{static_cast<int>(random() % columns), static_cast<int>(random() % rows)};
        const XY exit{static_cast<int>(random() % columns), static_cast<int>(random() % rows)};
        // Entry and exit are forced open after the walls are drawn, and may be the same cell.
        g[static_cast<std::size_t>(entry.y)][static_cast<std::size_t>(entry.x)] = '.';
        g[static_cast<std::size_t>(exit.y)][static_cast<std::size_t>(exit.x)] = '.';
        for (const Kind kind : allKinds) {
            expectValidRun(g, entry, exit, kind);
            // Stops at the first failure so one bad maze does not bury the report under hundreds
            // more.
            if (HasFailure())
                return;
        }
    }
}

// Depth first runs down the long dead end first; breadth first and A* find
// the short way round.
TEST(MazeSearchTest, ShortestPathAvoidsTheLongWay)
{
    const Picture g = {
        "........",
        ".######.",
        ".#....#.",
        ".#.##.#.",
        "...#....",
    };
    for (const Kind kind : allKinds)
        expectValidRun(g, {0, 4}, {7, 4}, kind);
    const SearchResult breadth = searchOf(g).breadthFirst({0, 4}, {7, 4});
    const SearchResult aStar = searchOf(g).aStar({0, 4}, {7, 4});
    // Both find the shortest path, so their lengths must match.
    EXPECT_EQ(breadth.path.size(), aStar.path.size());
    EXPECT_LT(aStar.visited.size(), breadth.visited.size()) << "the estimate steers A* towards the exit";
}

TEST(MazeSearchTest, EntryOnAWallOrOutsideFindsNothing)
{
    const Picture g = {"#.", ".."};
    // (0, 0) is the wall, (2, 0) lies past the two columns, and (-1, 1) has a negative column;
    // each must give no goal, no path and no visited cell.
    for (const Cell entry : {Cell{0, 0}, Cell{2, 0}, Cell{-1, 1}})
        for (const SearchKind kind : {SearchKind::breadthFirst, SearchKind::depthFirst, SearchKind::aStar}) {
            const SearchResult result = searchOf(g).run(kind, entry, {1, 1});
            EXPECT_FALSE(result.goalFound);
            EXPECT_TRUE(result.path.empty());
            EXPECT_TRUE(result.visited.empty());
        }
}
