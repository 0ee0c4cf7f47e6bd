/*
 * Checks objMaze's grid as seen through its accessors: a new maze is 10 by 10 and blank, positions
 * outside it raise excOutOfRange through the added exception handlers, walls can be set and
 * cleared, and a resize replaces every cell while keeping end points, flags, algorithm code and
 * path and visited lists. End points are held as the grid's own cell objects, which is why a
 * resize or a kind change shows through them. Most cases build a fresh maze and compare the codes
 * gathered in log.codes with the expected list.
 */
#include "FileTestSupport.h"
#include "MazeTestSupport.h"

#include <gtest/gtest.h>

using Codes = std::vector<std::int32_t>;

TEST(objMazeTest, NewMazeIsTenByTenOpen)
{
    objMaze m;
    ExceptionLog log(m);
    EXPECT_EQ(m.Rows(), 10);
    EXPECT_EQ(m.Columns(), 10);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            EXPECT_EQ(m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)), cellBlank);
    EXPECT_EQ(m.entryPoint(), nullptr);
    EXPECT_EQ(m.exitPoint(), nullptr);
    EXPECT_FALSE(m.entryPointChanged());
    EXPECT_FALSE(m.exitPointChanged());
    EXPECT_FALSE(m.hasSolution());
    EXPECT_EQ(m.SrchAlgorithm(), srchBreadth);
    // A new maze reports one path entry and one visited entry, not zero.
    EXPECT_EQ(m.getPathSize(), 1);
    EXPECT_EQ(m.getVisitedSize(), 1);
    EXPECT_TRUE(log.codes.empty());
}

TEST(objMazeTest, OutsidePositionsRaiseOncePerAxis)
{
    struct Case {
        int x, y;
        Codes codes;
    };
    // One code per axis that is out of range: (10, 3) gives one, (10, 10) two; 255 is the largest
    // value a uint8 can hold and still gives two.
    const Case cases[] = {
        {9, 9, {}},
        {10, 3, {excOutOfRange}},
        {3, 10, {excOutOfRange}},
        {10, 10, {excOutOfRange, excOutOfRange}},
        {255, 255, {excOutOfRange, excOutOfRange}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const auto x = static_cast<std::uint8_t>(c.x);
        const auto y = static_cast<std::uint8_t>(c.y);
        const bool inside = c.codes.empty();
        {
            objMaze m;
            ExceptionLog log(m);
            // An out-of-range read returns 0 instead of a cell kind.
            EXPECT_EQ(m.getPoint(x, y), inside ? cellBlank : 0);
            EXPECT_EQ(log.codes, c.codes);
        }
        {
            objMaze m;
            ExceptionLog log(m);
            EXPECT_EQ(m.setPointWall(x, y), inside);
            EXPECT_EQ(log.codes, c.codes);
        }
        {
            objMaze m;
            ExceptionLog log(m);
            EXPECT_EQ(m.setPointBlnk(x, y), inside);
            EXPECT_EQ(log.codes, c.codes);
        }
        {
            objMaze m;
            ExceptionLog log(m);
            m.setEntryPoint(pointAt(c.x, c.y));
            EXPECT_EQ(m.entryPoint() != nullptr, inside);
            EXPECT_EQ(log.codes, c.codes);
        }
    }
}

TEST(objMazeTest, WallsAreSetAndCleared)
{
    objMaze m;
    EXPECT_TRUE(m.setPointWall(2, 3));
    EXPECT_EQ(m.getPoint(2, 3), cellWall);
    EXPECT_TRUE(m.setPointWall(2, 3)) << "a wall set again still succeeds";
    // x is the column: the wall at column 2, row 3 leaves column 3, row 2 blank.
    EXPECT_EQ(m.getPoint(3, 2), cellBlank) << "column first, row second";
    EXPECT_TRUE(m.setPointBlnk(2, 3));
    EXPECT_EQ(m.getPoint(2, 3), cellBlank);
}

TEST(objMazeTest, ResizeReplacesEveryCellAndKeepsTheRest)
{
    struct Case {
        const char* name;
        void (*resize)(objMaze&);
        int rows, columns;
    };
    const Case cases[] = {
        {"rows to same", [](objMaze& m) { m.setRows(10); }, 10, 10},
        {"columns to same", [](objMaze& m) { m.setColumns(10); }, 10, 10},
        {"columns 25", [](objMaze& m) { m.setColumns(25); }, 10, 25},
        {"rows 12", [](objMaze& m) { m.setRows(12); }, 12, 10},
        {"rows 0 ignored", [](objMaze& m) { m.setRows(0); }, 10, 10},
        {"columns 0 ignored", [](objMaze& m) { m.setColumns(0); }, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        objMaze m;
        m.setPointWall(1, 1);
        m.setEntryPoint(pointAt(2, 3));
        m.setExitPoint(pointAt(4, 5));
        const auto entry = m.entryPoint();
        m.setEntryPointChanged(true);
        m.setSrchAlgorithm(srchDepth);
        // Each helper adds one entry, taking path and visited from 1 to 2, so that a resize that
        // cleared them would show.
        objMazeTestAccess::addPath(m, 1, 2);
        objMazeTestAccess::addVisited(m, 3, 4);

        c.resize(m);

        EXPECT_EQ(m.Rows(), c.rows);
        EXPECT_EQ(m.Columns(), c.columns);
        // The two zero cases are told apart by name; only there does the wall at (1, 1) survive,
        // since even resizing to the same 10 replaces every cell with a blank one.
        const bool ignored = std::string(c.name).find("0 ignored") != std::string::npos;
        EXPECT_EQ(m.getPoint(1, 1), ignored ? cellWall : cellBlank);
        for (int x = 0; x < c.columns; ++x) {
            for (int y = 0; y < c.rows; ++y) {
                if (!(x == 1 && y == 1)) {
                    ASSERT_EQ(m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)), cellBlank);
                }
            }
        }
        EXPECT_EQ(m.entryPoint(), entry) << "the former cell object stays the entry";
        EXPECT_TRUE(m.entryPointChanged());
        EXPECT_EQ(m.SrchAlgorithm(), srchDepth);
        EXPECT_EQ(m.getPathSize(), 2);
        EXPECT_EQ(m.getVisitedSize(), 2);
    }
}

TEST(objMazeTest, ResizeDropsEndPointsOutsideTheNewGrid)
{
    objMaze m;
    m.setEntryPoint(pointAt(9, 2));
    m.setExitPoint(pointAt(2, 9));
    // The entry at column 9 falls outside 5 columns and is dropped; the exit at column 2 stays.
    m.setColumns(5);
    EXPECT_EQ(m.entryPoint(), nullptr);
    ASSERT_NE(m.exitPoint(), nullptr);
    // Rows 0 to 8 remain, so the exit at row 9 is dropped.
    m.setRows(9);
    EXPECT_EQ(m.exitPoint(), nullptr);
}

TEST(objMazeTest, EndPointTakesTheGridsOwnCell)
{
    objMaze m;
    auto given = pointAt(2, 3);
    m.setEntryPoint(given);
    const auto entry = m.entryPoint();
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry, given);
    // Moving the given point afterwards leaves the stored entry at (2, 3), since the maze keeps
    // its own cell rather than the given object.
    given->setX(7);
    EXPECT_EQ(m.entryPoint()->X(), 2);
    EXPECT_EQ(m.entryPoint()->Y(), 3);
}

TEST(objMazeTest, EndPointRefusals)
{
    struct Case {
        const char* name;
        std::shared_ptr<Point> target;
        Codes codes;
        bool keepsFormer;
    };
    const Case cases[] = {
        {"wall", pointAt(4, 4), {excWallPoint}, true},
        {"outside one axis", pointAt(10, 0), {excOutOfRange}, true},
        {"outside both", pointAt(10, 10), {excOutOfRange, excOutOfRange}, true},
        {"null clears", nullptr, {}, false},
    };
    for (bool onExit : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (onExit ? " exit" : " entry"));
            objMaze m;
            m.setPointWall(4, 4);
            auto set = [&](const std::shared_ptr<Point>& p) { onExit ? m.setExitPoint(p) : m.setEntryPoint(p); };
            auto get = [&] { return onExit ? m.exitPoint() : m.entryPoint(); };
            set(pointAt(1, 1));
            const auto former = get();
            ExceptionLog log(m);
            set(c.target);
            EXPECT_EQ(log.codes, c.codes);
            // A refused target keeps the former end point; null clears it without raising any
            // code.
            EXPECT_EQ(get(), c.keepsFormer ? former : nullptr);
        }
    }
}

TEST(objMazeTest, EndPointsAreIndependent)
{
    objMaze m;
    m.setEntryPoint(pointAt(3, 3));
    m.setExitPoint(pointAt(3, 3));
    // Both point at the same cell, so they compare equal as pointers, yet clearing one leaves the
    // other.
    EXPECT_EQ(m.entryPoint(), m.exitPoint());
    m.setEntryPoint(nullptr);
    EXPECT_NE(m.exitPoint(), nullptr);
}

TEST(objMazeTest, WallRefusedOnEndPointCellsByIdentity)
{
    objMaze m;
    m.setEntryPoint(pointAt(2, 3));
    m.setExitPoint(pointAt(5, 3));
    ExceptionLog log(m);
    EXPECT_FALSE(m.setPointWall(2, 3));
    EXPECT_FALSE(m.setPointWall(5, 3));
    // Walls are refused with excEndPointWall on the two end-point cells, while neighbouring cells
    // (3, 3) and (2, 4) still take walls.
    EXPECT_EQ(log.codes, (Codes{excEndPointWall, excEndPointWall}));
    EXPECT_EQ(m.getPoint(2, 3), cellBlank);
    EXPECT_EQ(m.getPoint(5, 3), cellBlank);
    EXPECT_TRUE(m.setPointWall(3, 3));
    EXPECT_TRUE(m.setPointWall(2, 4));

    // Opening the entry's cell keeps the entry.
    EXPECT_TRUE(m.setPointBlnk(2, 3));
    EXPECT_EQ(m.entryPoint()->X(), 2);

    // After a resize the end points refer to cells of the former grid.
    const auto former = m.entryPoint();
    m.setRows(10);
    EXPECT_EQ(m.entryPoint(), former);
    EXPECT_EQ(m.getPoint(2, 3), cellBlank);
    // The new cell at (2, 3) is not the entry's object, so the wall refusal no longer applies to
    // it.
    EXPECT_TRUE(m.setPointWall(2, 3));
    EXPECT_EQ(former->Z(), cellBlank) << "the former cell keeps its kind";
}

// The entry is the grid's own cell, not a copy of it: a maze text file may
// put it on a wall, and opening that cell opens the entry with it.
TEST(objMazeTest, KindChangeShowsThroughTheEntry)
{
    objMaze m;
    ASSERT_TRUE(m.readText(fixture("text/entry-on-wall.mtf")));
    ASSERT_NE(m.entryPoint(), nullptr);
    ASSERT_EQ(m.entryPoint()->Z(), cellWall);
    EXPECT_TRUE(m.setPointBlnk(m.entryPoint()->X(), m.entryPoint()->Y()));
    EXPECT_EQ(m.entryPoint()->Z(), cellBlank);
}

TEST(objMazeTest, AlgorithmCodeAndFlagsAreStoredUnchanged)
{
    objMaze m;
    // Any int32 code is kept as given, including 7 and -4, which name no known algorithm.
    for (std::int32_t code : {7, srchAStar, -4, srchBreadth}) {
        m.setSrchAlgorithm(code);
        EXPECT_EQ(m.SrchAlgorithm(), code);
    }
    m.setEntryPointChanged(true);
    m.setExitPointChanged(true);
    // A resize leaves both changed flags as they were.
    m.setColumns(12);
    EXPECT_TRUE(m.entryPointChanged());
    EXPECT_TRUE(m.exitPointChanged());
    m.setExitPointChanged(false);
    EXPECT_FALSE(m.exitPointChanged());
}

TEST(objMazeTest, LargestMaze)
{
    objMaze m;
    ExceptionLog log(m);
    m.setRows(255);
    m.setColumns(255);
    EXPECT_EQ(m.Rows(), 255);
    EXPECT_EQ(m.Columns(), 255);
    // With 255 rows and columns the last index is 254 on each axis.
    EXPECT_EQ(m.getPoint(254, 254), cellBlank);
    EXPECT_TRUE(m.setPointWall(254, 0));
    EXPECT_EQ(m.getPoint(254, 0), cellWall);
    EXPECT_TRUE(log.codes.empty());
    // Column 255 is one past the end, and only that axis raises a code.
    EXPECT_EQ(m.getPoint(255, 0), 0);
    EXPECT_EQ(log.codes, Codes{excOutOfRange});
}

TEST(objMazeTest, EveryHandlerHearsTheCodeAndCannotChangeIt)
{
    objMaze m;
    Codes first, second;
    m.addExceptionHandler([&](std::int32_t& code) { first.push_back(code); code = 99; });
    m.addExceptionHandler([&](std::int32_t& code) { second.push_back(code); });
    // Column 11 is out of range, row 0 is not, so one code is raised; the second handler still
    // hears excOutOfRange after the first assigned 99.
    m.getPoint(11, 0);
    EXPECT_EQ(first, Codes{excOutOfRange});
    EXPECT_EQ(second, Codes{excOutOfRange});
}
