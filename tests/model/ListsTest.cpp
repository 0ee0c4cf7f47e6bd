/*
 * Exercises objMaze's path and visited lists through objMazeTestAccess. An empty list reports size
 * 1, and an order outside the stored points gives null. Each append stores a new blank point apart
 * from the grid's cells. Init empties the lists but keeps the grid, end points, algorithm and
 * flags.
 */
#include "MazeTestSupport.h"

#include <gtest/gtest.h>

TEST(ListsTest, EmptyListsHaveOneSlot)
{
    objMaze m;
    EXPECT_EQ(m.getPathSize(), 1);
    EXPECT_EQ(m.getVisitedSize(), 1);
    for (int order : {-1, 0, 1}) {
        EXPECT_EQ(m.path(order), nullptr);
        EXPECT_EQ(m.visited(order), nullptr);
    }
}

TEST(ListsTest, AppendsStoreNewPointsInOrder)
{
    objMaze m;
    objMazeTestAccess::addPath(m, 3, 4);
    EXPECT_EQ(m.getPathSize(), 2);
    EXPECT_EQ(m.getVisitedSize(), 1);
    const auto p = m.path(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->X(), 3);
    EXPECT_EQ(p->Y(), 4);
    EXPECT_EQ(p->Z(), cellBlank);
    for (int order : {1, 2, -1})
        EXPECT_EQ(m.path(order), nullptr) << order;

    objMazeTestAccess::addVisited(m, 1, 1);
    objMazeTestAccess::addVisited(m, 1, 1);
    objMazeTestAccess::addVisited(m, 20, 0); // outside a 10-column grid, kept as it is
    EXPECT_EQ(m.getVisitedSize(), 4);
    // The two appends compare equal by position but are distinct objects.
    EXPECT_TRUE(m.visited(0)->equals(m.visited(1)));
    EXPECT_NE(m.visited(0), m.visited(1)) << "each append makes its own point";
    EXPECT_EQ(m.visited(2)->X(), 20);
}

TEST(ListsTest, ListPointsAreNotGridCells)
{
    objMaze m;
    objMazeTestAccess::addPath(m, 2, 2);
    // The wall goes onto the grid cell at (2, 2); the list's point is a separate object and stays
    // blank.
    m.setPointWall(2, 2);
    EXPECT_EQ(m.path(0)->Z(), cellBlank);
}

TEST(ListsTest, InitEmptiesOnlyTheLists)
{
    objMaze m;
    m.setPointWall(0, 0);
    m.setEntryPoint(pointAt(1, 1));
    m.setExitPoint(pointAt(2, 2));
    m.setSrchAlgorithm(srchAStar);
    m.setEntryPointChanged(true);
    objMazeTestAccess::addPath(m, 1, 1);
    objMazeTestAccess::addVisited(m, 1, 1);
    // The entry pointer is kept so the check after Init compares object identity, not only
    // position.
    const auto entry = m.entryPoint();

    m.Init();

    EXPECT_EQ(m.getPathSize(), 1);
    EXPECT_EQ(m.getVisitedSize(), 1);
    EXPECT_EQ(m.getPoint(0, 0), cellWall);
    EXPECT_EQ(m.entryPoint(), entry);
    EXPECT_NE(m.exitPoint(), nullptr);
    EXPECT_EQ(m.SrchAlgorithm(), srchAStar);
    EXPECT_TRUE(m.entryPointChanged());
}

TEST(ListsTest, ListsHoldAWholeLargestMaze)
{
    objMaze m;
    // 255 by 255 is 65025 points, so the size reads 65026. The last append has i = 65024, giving X
    // = 65024 % 255 = 254 and Y = 65024 / 255 = 254.
    const int cells = 255 * 255;
    for (int i = 0; i < cells; ++i)
        objMazeTestAccess::addVisited(m, static_cast<std::uint8_t>(i % 255), static_cast<std::uint8_t>(i / 255));
    EXPECT_EQ(m.getVisitedSize(), cells + 1);
    EXPECT_EQ(m.visited(cells - 1)->X(), 254);
    EXPECT_EQ(m.visited(cells - 1)->Y(), 254);
    EXPECT_EQ(m.visited(cells), nullptr);
}
