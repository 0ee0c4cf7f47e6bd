/*
 * Tests objMaze's text maze files: writeText, readText, the exception codes they raise and the
 * lastFailure text they leave. As exampleBytes spells it, a file holds a "rows columns" line, one
 * W/B line per row, entry and exit lines as row then column counted from 1, and an algorithm word,
 * each line ending in CR LF. An optional tail adds a solution line, a visited count with its
 * cells, and two placement flags. Read tests start each case from a known maze and check what it
 * changed, and a fuzz test round-trips what it can read.
 */
#include "ByteMutator.h"
#include "FileTestSupport.h"
#include "MazeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Codes = std::vector<std::int32_t>;
using Cells = std::vector<std::pair<int, int>>; // (X, Y)

namespace {

const std::vector<std::string> exampleGrid = {"WBBW", "BBWB", "WBBB"};
// Worked: the entry at X 1, Y 0 is written "1 2", that is row 0 + 1 then column 1 + 1. The exit at
// X 3, Y 2 is written "3 4".
const std::string exampleBytes = "3 4\r\nWBBW\r\nBBWB\r\nWBBB\r\n1 2\r\n3 4\r\ndepth\r\n";

// 3 rows by 4 columns, the entry at row 0 column 1, the exit at row 2
// column 3, depth first.
void buildExample(objMaze& m)
{
    m.setRows(3);
    m.setColumns(4);
    // The walls as (X, Y): (0, 0) and (3, 0) give row 0 its two W marks, (2, 1) gives row 1's, and
    // (0, 2) gives row 2's, matching exampleGrid.
    for (const auto& [x, y] : Cells{{0, 0}, {3, 0}, {2, 1}, {0, 2}})
        m.setPointWall(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    // The end points are new Point objects from pointAt, not the grid's cells; a read, by
    // contrast, yields the grid's own cells.
    m.setEntryPoint(pointAt(1, 0));
    m.setExitPoint(pointAt(3, 2));
    m.setSrchAlgorithm(srchDepth);
}

Cells visitedCells(const objMaze& m)
{
    Cells cells;
    // The size counts one slot more than the stored points, as an empty list reports 1, so the
    // loop stops one short.
    for (int i = 0; i < m.getVisitedSize() - 1; ++i)
        cells.emplace_back(m.visited(i)->X(), m.visited(i)->Y());
    return cells;
}

std::pair<int, int> positionOf(const std::shared_ptr<Point>& p)
{
    return {p->X(), p->Y()};
}

// A maze of any size, with walls where (x * 7 + y * 3) % 5 == 0, the entry on
// the first open cell and the exit on the last.
void buildPatterned(objMaze& m, int rows, int columns)
{
    // Size first, then walls, then a row-major scan. The first open cell takes the entry, and each
    // later open cell overwrites the exit, which so ends on the last open cell. (0, 0) always
    // meets the wall rule, so the entry never lies there.
    m.setRows(static_cast<std::uint8_t>(rows));
    m.setColumns(static_cast<std::uint8_t>(columns));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            if ((x * 7 + y * 3) % 5 == 0)
                m.setPointWall(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    for (int i = 0; i < rows * columns; ++i) {
        const auto x = static_cast<std::uint8_t>(i % columns);
        const auto y = static_cast<std::uint8_t>(i / columns);
        if (m.getPoint(x, y) == cellBlank) {
            if (!m.entryPoint())
                m.setEntryPoint(pointAt(x, y));
            else
                m.setExitPoint(pointAt(x, y));
        }
    }
    // With a single open cell both ends share it. Worked: in 1 by 2, (0, 0) is a wall and (1, 0)
    // gives 7 % 5 = 2, so it is open, and entry and exit are both (1, 0).
    if (!m.exitPoint())
        m.setExitPoint(m.entryPoint());
}

} // namespace

TEST(TextFileWriteTest, WritesTheExampleByteForByte)
{
    TempFolder folder;
    objMaze m;
    buildExample(m);
    ExceptionLog log(m);
    const auto file = folder.file("example.mtf");
    // The fixture comparison ties the writer to the file the read tests load. The folder listing
    // shows the file is all that remains.
    ASSERT_TRUE(m.writeText(file));
    EXPECT_EQ(readBytes(file), exampleBytes);
    EXPECT_EQ(readBytes(file), readBytes(fixture("text/example.mtf")));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"example.mtf"}) << "no temporary file stays behind";
    EXPECT_TRUE(log.codes.empty());
}

TEST(TextFileWriteTest, AlgorithmWordForEachCode)
{
    struct Case {
        std::int32_t code;
        std::string lastLine;
    };
    // srchAStar is written as "astart", and codes outside the three known ones give an empty word
    // line. Each expected file drops the 7 bytes of "depth\r\n" from the example and adds the
    // word.
    const Case cases[] = {{srchBreadth, "breadth"}, {srchDepth, "depth"}, {srchAStar, "astart"}, {7, ""}, {-1, ""}};
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        objMaze m;
        buildExample(m);
        m.setSrchAlgorithm(c.code);
        const auto file = folder.file("word.mtf");
        ASSERT_TRUE(m.writeText(file));
        const auto bytes = readBytes(file);
        EXPECT_EQ(bytes, exampleBytes.substr(0, exampleBytes.size() - 7) + c.lastLine + "\r\n");
    }
}

TEST(TextFileWriteTest, ReplacesTheFormerFileWholeAndNumbersHaveNoPadding)
{
    TempFolder folder;
    const auto file = folder.file("big.mtf");
    // The former file of 100000 bytes must be replaced whole, so the exact size checked below also
    // proves none of it is left.
    writeBytes(file, std::string(100000, 'x'));
    objMaze m;
    m.setRows(255);
    m.setColumns(10);
    m.setEntryPoint(pointAt(9, 254));
    m.setExitPoint(pointAt(0, 99));
    ASSERT_TRUE(m.writeText(file));
    const auto bytes = readBytes(file);
    EXPECT_EQ(bytes.substr(0, 8), "255 10\r\n");
    const std::string ends = "255 10\r\n100 1\r\nbreadth\r\n";
    EXPECT_EQ(bytes.substr(bytes.size() - ends.size()), ends);
    // Worked: the size line "255 10\r\n" is 8 bytes, and each of the 255 rows is 10 marks plus CR
    // LF, 12 bytes. The entry at X 9, Y 254 gives "255 10\r\n", 8 bytes, and the exit at X 0, Y 99
    // gives "100 1\r\n", 7 bytes. The default algorithm adds "breadth\r\n", 9 bytes.
    EXPECT_EQ(bytes.size(), 8 + 255 * 12 + 8 + 7 + 9u);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"big.mtf"});
}

TEST(TextFileWriteTest, RefusalsLeaveTheFilesAlone)
{
    TempFolder folder;
    const auto former = folder.file("former.mtf");
    writeBytes(former, "former\r\n");

    objMaze m;
    buildExample(m);
    {
        ExceptionLog log(m);
        EXPECT_FALSE(m.writeText(""));
        // An empty name raises excNoFileName; the words of each failure are then read through
        // lastFailure.
        EXPECT_EQ(log.codes, Codes{excNoFileName});
    }
    EXPECT_EQ(m.lastFailure(), "no file name was given");
    // The writer's folder does not exist: nothing can be created.
    EXPECT_FALSE(m.writeText(folder.file("missing/maze.mtf")));
    EXPECT_EQ(m.lastFailure(), "No such file or directory");

    // Without both end points the file would hold lines its reader refuses.
    objMaze noExit;
    noExit.setEntryPoint(pointAt(0, 0));
    EXPECT_FALSE(noExit.writeText(former));
    // writeText refuses when either end point is null, and former keeps its bytes.
    EXPECT_EQ(noExit.lastFailure(), "the entry or the exit is not set");
    objMaze noEntry;
    noEntry.setExitPoint(pointAt(0, 0));
    EXPECT_FALSE(noEntry.writeText(former));

    // A target that cannot be replaced keeps what it held.
    const auto taken = folder.file("taken.mtf");
    std::filesystem::create_directories(taken + "/inside");
    EXPECT_FALSE(m.writeText(taken));
    // A folder at the target is refused as not an ordinary file, and its contents stay.
    EXPECT_EQ(m.lastFailure(), "it is not an ordinary file");
    EXPECT_TRUE(std::filesystem::is_directory(taken + "/inside"));

    // A success leaves no words from the failure before it.
    EXPECT_TRUE(m.writeText(folder.file("new.mtf")));
    EXPECT_EQ(m.lastFailure(), "");
    std::filesystem::remove(folder.file("new.mtf"));

    EXPECT_EQ(readBytes(former), "former\r\n");
    // No refusal left a temporary file or changed former. new.mtf was removed above, so only these
    // two remain.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"former.mtf", "taken.mtf"}));
}

TEST(TextFileReadTest, ReadsTheExampleIntoTheGridsOwnCells)
{
    objMaze m;
    objMazeTestAccess::addPath(m, 1, 1);
    // Both lists are filled first, so the sizes of 1 after the read show that readText empties
    // them.
    objMazeTestAccess::addVisited(m, 1, 1);
    ExceptionLog log(m);
    ASSERT_TRUE(m.readText(fixture("text/example.mtf")));
    EXPECT_EQ(m.Rows(), 3);
    EXPECT_EQ(m.Columns(), 4);
    EXPECT_EQ(gridRows(m), exampleGrid);
    EXPECT_EQ(positionOf(m.entryPoint()), std::make_pair(1, 0));
    EXPECT_EQ(positionOf(m.exitPoint()), std::make_pair(3, 2));
    EXPECT_EQ(m.SrchAlgorithm(), srchDepth);
    EXPECT_FALSE(m.hasSolution());
    EXPECT_FALSE(m.entryPointChanged());
    EXPECT_FALSE(m.exitPointChanged());
    EXPECT_EQ(m.getPathSize(), 1);
    EXPECT_EQ(m.getVisitedSize(), 1);
    EXPECT_TRUE(log.codes.empty());
    // The end points are the grid's own cells, so the grid protects them.
    EXPECT_FALSE(m.setPointWall(1, 0));
    EXPECT_FALSE(m.setPointWall(3, 2));
    EXPECT_EQ(log.codes, (Codes{excEndPointWall, excEndPointWall}));
}

TEST(TextFileReadTest, RoundTripKeepsTheMaze)
{
    struct Case {
        int rows, columns;
        std::int32_t code;
    };
    const Case cases[] = {
        {3, 4, srchBreadth}, {3, 4, srchDepth}, {3, 4, srchAStar}, {1, 2, srchAStar},
        {17, 9, srchDepth},  {255, 255, srchBreadth}, {255, 1, srchDepth}, {1, 255, srchAStar},
    };
    TempFolder folder;
    const auto file = folder.file("round.mtf");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns << " code " << c.code);
        objMaze written;
        buildPatterned(written, c.rows, c.columns);
        written.setSrchAlgorithm(c.code);
        ASSERT_TRUE(written.writeText(file));

        objMaze read;
        // The reader starts with another algorithm code, so a read that left the code alone would
        // fail the check below.
        read.setSrchAlgorithm(c.code == srchDepth ? srchBreadth : srchDepth);
        ExceptionLog log(read);
        ASSERT_TRUE(read.readText(file));
        EXPECT_EQ(read.Rows(), c.rows);
        EXPECT_EQ(read.Columns(), c.columns);
        EXPECT_EQ(gridRows(read), gridRows(written));
        EXPECT_EQ(positionOf(read.entryPoint()), positionOf(written.entryPoint()));
        EXPECT_EQ(positionOf(read.exitPoint()), positionOf(written.exitPoint()));
        EXPECT_EQ(read.SrchAlgorithm(), c.code);
        EXPECT_TRUE(log.codes.empty());
    }
}

TEST(TextFileReadTest, UnknownAlgorithmCodeLeavesTheReadersCode)
{
    TempFolder folder;
    const auto file = folder.file("unknown.mtf");
    objMaze written;
    buildExample(written);
    written.setSrchAlgorithm(9);
    ASSERT_TRUE(written.writeText(file));
    objMaze read;
    // Code 9 is written as an empty word line. Reading it succeeds and keeps the reader's 5, so
    // the written code is not recovered.
    read.setSrchAlgorithm(5);
    EXPECT_TRUE(read.readText(file));
    EXPECT_EQ(read.SrchAlgorithm(), 5);
}

// Every read starts from the same maze, so each case can show what it changed
// and what it left: 5 rows by 6 columns, walls at the two far corners, entry
// at (2, 1), exit at (4, 4), solution flag set, placement flags false and
// true, algorithm code 7, one visited cell and one path cell.
TEST(TextFileReadTest, FailuresAndTailsApplyWhatWasReadBeforeThem)
{
    const std::vector<std::string> baselineGrid = {"WBBBBB", "BBBBBB", "BBBBBB", "BBBBBB", "BBBBBW"};
    const std::vector<std::string> openExample = {"BBBB", "BBBB", "BBBB"};
    enum class End { Former, None, Read };
    struct EndPoint {
        End kind;
        int x = 0, y = 0;
    };
    // Former means the very object the maze held before the read, None a null point, and Read a
    // new object at the given X and Y.
    const EndPoint former{End::Former};
    const EndPoint none{End::None};
    const EndPoint entryRead{End::Read, 1, 0};
    const EndPoint exitRead{End::Read, 3, 2};
    struct Case {
        std::string file;
        bool result;
        Codes codes;
        std::vector<std::string> grid;
        EndPoint entry, exit;
        std::int32_t algorithm;
        bool hasSolution, entryChanged, exitChanged;
        Cells visited;
        std::string failure;
    };
    // The baseline exit (4, 4) lies outside a 3 by 4 grid, so every resize to
    // the example's size drops it; the entry (2, 1) stays.
    const Case cases[] = {
        {"empty.mtf", false, {excNoSize}, baselineGrid, former, former, 7, true, false, true, {}, "the file is empty"},
        {"size-no-blank.mtf", false, {excNoSize}, baselineGrid, former, former, 7, true, false, true, {}, "line 1 holds no blank between the row and the column count"},
        {"size-zero.mtf", false, {}, baselineGrid, former, former, 7, true, false, true, {}, "line 1 gives a size outside 1 to 255"},
        {"size-256.mtf", false, {}, baselineGrid, former, former, 7, true, false, true, {}, "line 1 gives a size outside 1 to 255"},
        {"size-leading-blank.mtf", false, {}, baselineGrid, former, former, 7, true, false, true, {}, "line 1 gives a size outside 1 to 255"},
        {"grid-missing-line.mtf", false, {excMissingLine}, {"WBBW", "BBWB", "BBBB"}, former, none, 7, false, false, true, {}, "the file ends before row 3 of the maze"},
        {"grid-short-line.mtf", false, {excShortLine}, {"WBBW", "BBBB", "BBBB"}, former, none, 7, false, false, true, {}, "line 3 is shorter than the maze is wide"},
        {"example-lf.mtf", false, {excMissingLine}, openExample, former, none, 7, false, false, true, {}, "the file ends before row 1 of the maze (its lines end in a line feed alone; each line must end in a carriage return)"},
        {"example-cr.mtf", true, {}, exampleGrid, entryRead, exitRead, srchDepth, false, false, true, {}, ""},
        {"entry-missing.mtf", false, {}, exampleGrid, former, none, 7, false, false, true, {}, "the file ends before the entry line"},
        {"entry-no-blank.mtf", false, {excNoEntry}, exampleGrid, former, none, 7, false, false, true, {}, "line 5, the entry, holds no blank"},
        {"entry-outside.mtf", false, {}, exampleGrid, former, none, 7, false, false, true, {}, "line 5 puts the entry outside the maze"},
        {"exit-missing.mtf", false, {}, exampleGrid, entryRead, none, 7, false, false, true, {}, "the file ends before the exit line"},
        {"exit-no-blank.mtf", false, {excNoExit}, exampleGrid, entryRead, none, 7, false, false, true, {}, "line 6, the exit, holds no blank"},
        {"exit-outside.mtf", false, {}, exampleGrid, entryRead, none, 7, false, false, true, {}, "line 6 puts the exit outside the maze"},
        {"no-algorithm.mtf", false, {excNoAlgorithm}, exampleGrid, entryRead, exitRead, 7, false, false, true, {}, "the file ends before the search algorithm line"},
        {"example.mtf", true, {}, exampleGrid, entryRead, exitRead, srchDepth, false, false, true, {}, ""},
        {"tail-complete.mtf", true, {}, exampleGrid, entryRead, exitRead, srchDepth, true, true, false, {{1, 0}, {1, 1}}, ""},
        {"tail-short.mtf", true, {}, exampleGrid, entryRead, exitRead, srchDepth, true, false, true, {{1, 0}, {1, 1}}, ""},
        {"tail-count-zero.mtf", true, {}, exampleGrid, entryRead, exitRead, srchDepth, false, true, false, {}, ""},
        // With no visited line to wait for, the flag lines are due at once.
        {"tail-count-zero-then-end.mtf", false, {}, exampleGrid, entryRead, exitRead, srchDepth, true, false, true, {}, "the file ends before the placement flags"},
        {"tail-count-out-of-range.mtf", false, {}, exampleGrid, entryRead, exitRead, srchDepth, true, false, true, {}, "line 9 gives a count of visited cells outside -32768 to 32767"},
        {"tail-visited-outside.mtf", true, {excOutOfRange}, exampleGrid, entryRead, exitRead, srchDepth, true, true, true, {{1, 0}, {3, 2}}, ""},
        {"tail-visited-no-blank.mtf", false, {}, exampleGrid, entryRead, exitRead, srchDepth, true, false, true, {{1, 0}}, "line 11, a visited cell, holds no blank"},
        {"tail-visited-beyond-8-bit.mtf", false, {}, exampleGrid, entryRead, exitRead, srchDepth, true, false, true, {{1, 0}}, "line 11 names a visited cell outside 1 to 256"},
        {"tail-bad-first-flag.mtf", false, {}, exampleGrid, entryRead, exitRead, srchDepth, true, false, true, {}, "line 10 is neither True, False nor a number"},
        {"tail-bad-second-flag.mtf", false, {}, exampleGrid, entryRead, exitRead, srchDepth, true, true, true, {{1, 0}}, "line 12 is neither True, False nor a number"},
        {"tail-missing-flag.mtf", false, {}, exampleGrid, entryRead, exitRead, srchDepth, true, true, true, {{1, 0}}, "the file ends before the placement flags"},
    };
    // Worked, grid-missing-line: the size line resizes to 3 by 4, which drops the exit (4, 4), and
    // the solution flag reads false from then on. Two rows are read and the third stays open.
    // excMissingLine is raised and the read returns false. The former entry (2, 1) still lies
    // inside and stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        objMaze m;
        ASSERT_TRUE(m.readText(fixture("text/baseline.mtf")));
        ASSERT_TRUE(m.hasSolution());
        // Code 7 matches none of the three words, so a case that keeps 7 shows the algorithm line
        // was not applied.
        m.setSrchAlgorithm(7);
        // A path point is added so that the size check after each read shows readText empties the
        // path list.
        objMazeTestAccess::addPath(m, 0, 0);
        const auto formerEntry = m.entryPoint();
        // The shared pointers are kept so checkEnd can compare object identity, not only position.
        const auto formerExit = m.exitPoint();
        ASSERT_EQ(positionOf(formerEntry), std::make_pair(2, 1));
        ASSERT_EQ(positionOf(formerExit), std::make_pair(4, 4));
        ASSERT_EQ(visitedCells(m), (Cells{{0, 0}}));
        ExceptionLog log(m);

        EXPECT_EQ(m.readText(fixture("text/" + c.file)), c.result);
        EXPECT_EQ(log.codes, c.codes);
        EXPECT_EQ(gridRows(m), c.grid);
        const auto checkEnd = [](const EndPoint& expected, const std::shared_ptr<Point>& actual,
                                 const std::shared_ptr<Point>& formerCell, const char* which) {
            SCOPED_TRACE(which);
            switch (expected.kind) {
            case End::Former:
                EXPECT_EQ(actual, formerCell);
                break;
            case End::None:
                EXPECT_EQ(actual, nullptr);
                break;
            case End::Read:
                ASSERT_NE(actual, nullptr);
                // A read end point is a new object even where a former one existed.
                EXPECT_NE(actual, formerCell);
                EXPECT_EQ(positionOf(actual), std::make_pair(expected.x, expected.y));
                break;
            }
        };
        checkEnd(c.entry, m.entryPoint(), formerEntry, "entry");
        checkEnd(c.exit, m.exitPoint(), formerExit, "exit");
        EXPECT_EQ(m.SrchAlgorithm(), c.algorithm);
        EXPECT_EQ(m.hasSolution(), c.hasSolution);
        EXPECT_EQ(m.entryPointChanged(), c.entryChanged);
        EXPECT_EQ(m.exitPointChanged(), c.exitChanged);
        EXPECT_EQ(visitedCells(m), c.visited);
        EXPECT_EQ(m.getPathSize(), 1);
        EXPECT_EQ(m.lastFailure(), c.failure);
    }
}

TEST(TextFileReadTest, EmptyOrMissingNameEmptiesTheListsOnly)
{
    objMaze m;
    buildExample(m);
    objMazeTestAccess::addPath(m, 1, 1);
    objMazeTestAccess::addVisited(m, 1, 1);
    ExceptionLog log(m);
    // An empty name raises excNoFileName and still empties both lists.
    EXPECT_FALSE(m.readText(""));
    EXPECT_EQ(log.codes, Codes{excNoFileName});
    EXPECT_EQ(m.getPathSize(), 1);
    EXPECT_EQ(m.getVisitedSize(), 1);

    objMazeTestAccess::addVisited(m, 1, 1);
    // A missing file empties the visited list again but raises no further code. The grid and entry
    // stay as buildExample set them.
    EXPECT_FALSE(m.readText("/nonexistent/folder/maze.mtf"));
    EXPECT_EQ(log.codes, Codes{excNoFileName});
    EXPECT_EQ(m.getVisitedSize(), 1);
    EXPECT_EQ(gridRows(m), exampleGrid);
    EXPECT_EQ(positionOf(m.entryPoint()), std::make_pair(1, 0));
}

namespace {

bool readBytesInto(objMaze& m, const std::string& bytes, const TempFolder& folder)
{
    const auto file = folder.file("case.mtf");
    writeBytes(file, bytes);
    return m.readText(file);
}

} // namespace

TEST(TextFileReadTest, SizeLineSplitsAtTheFirstBlank)
{
    struct Case {
        std::string line;
        int rows, columns; // 0: the size stays 10 by 10
    };
    // The line splits at its first blank, and each part is rounded half to even. "2.5 3.5" gives 2
    // and 4, "1e2 3" gives 100 rows, and in "10 1 2" the rest reads as 12. A leading blank leaves
    // the row part empty and gives 0 rows, and "3 255.5" rounds the columns to 256; both are
    // outside 1 to 255.
    const Case cases[] = {
        {"10 12", 10, 12},  {"10  12", 10, 12}, {"10 1 2", 10, 12}, {" 10 12", 0, 0},
        {"2.5 3.5", 2, 4},  {"1e2 3", 100, 3},  {"-1 3", 0, 0},     {"255 255", 255, 255},
        {"3 255.5", 0, 0},  {"3x 4y", 3, 4},    {"3 \t4", 3, 4},    {"1 0", 0, 0},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        objMaze m;
        ExceptionLog log(m);
        // Only the size line: a size that is taken then fails on the grid.
        EXPECT_FALSE(readBytesInto(m, c.line + "\r\n", folder));
        // A taken size is followed by a missing row and raises excMissingLine; a refused size
        // raises nothing and keeps 10 by 10.
        EXPECT_EQ(log.codes, c.rows ? Codes{excMissingLine} : Codes{});
        EXPECT_EQ(m.Rows(), c.rows ? c.rows : 10);
        EXPECT_EQ(m.Columns(), c.columns ? c.columns : 10);
    }
}

TEST(TextFileReadTest, GridCharactersAndLongLines)
{
    TempFolder folder;
    objMaze m;
    ExceptionLog log(m);
    // The 15 marks show W, w, 1, #, P and p as walls and every other byte, a lone line feed
    // included, as open. The row line runs 4 bytes past the 15 columns, and the surplus is
    // ignored. The entry "1 7" and exit "1 8" land on columns 6 and 7.
    const std::string marks = "Ww1#PpBb0 \tx?\nY";
    const std::string bytes = "1 " + std::to_string(marks.size()) + "\r\n" + marks + "WWWW\r\n1 7\r\n1 8\r\nbreadth\r\n";
    ASSERT_TRUE(readBytesInto(m, bytes, folder));
    EXPECT_EQ(gridRows(m), std::vector<std::string>{"WWWWWWBBBBBBBBB"});
    EXPECT_TRUE(log.codes.empty());
}

TEST(TextFileReadTest, EndPointsMayBeWallsAndTheSameCell)
{
    objMaze m;
    ExceptionLog log(m);
    ASSERT_TRUE(m.readText(fixture("text/entry-on-wall.mtf")));
    EXPECT_EQ(m.getPoint(0, 0), cellWall);
    ASSERT_NE(m.entryPoint(), nullptr);
    // One cell serves as both entry and exit, and it may be a wall; neither raises a code.
    EXPECT_EQ(m.entryPoint(), m.exitPoint());
    EXPECT_EQ(positionOf(m.entryPoint()), std::make_pair(0, 0));
    EXPECT_EQ(m.SrchAlgorithm(), srchBreadth);
    EXPECT_TRUE(log.codes.empty());
}

TEST(TextFileReadTest, AlgorithmLineMatchesWholeWordsOnly)
{
    struct Case {
        std::string word;
        std::int32_t code;
    };
    // The word must match whole and in case: "astar" and "astart" both give srchAStar. "Depth", a
    // trailing blank or a longer word keep 7, and the read still succeeds.
    const Case cases[] = {
        {"depth", srchDepth}, {"breadth", srchBreadth}, {"astar", srchAStar}, {"astart", srchAStar},
        {"Depth", 7},         {"depth ", 7},            {"", 7},              {"astarting", 7},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        objMaze m;
        m.setSrchAlgorithm(7);
        EXPECT_TRUE(readBytesInto(m, "3 4\r\nWBBW\r\nBBWB\r\nWBBB\r\n1 2\r\n3 4\r\n" + c.word + "\r\n", folder));
        EXPECT_EQ(m.SrchAlgorithm(), c.code);
    }
}

TEST(TextFileReadTest, SolutionLineAndTruthValues)
{
    struct Case {
        std::string solution, entryFlag, exitFlag;
        bool result, hasSolution, entryChanged, exitChanged;
    };
    // The flags start as false and true so that each line shows its effect.
    const Case cases[] = {
        {"YES", "True", "False", true, true, true, false},
        {"yes please", "TRUE", "fAlSe", true, true, true, false},
        {"Yes", "-1", "0", true, false, true, false},
        {"ye", " 2.5 ", "0.0", true, false, true, false},
        {"", "1e3", "+0", true, false, true, false},
        {"no", "false", "true", true, false, false, true},
        {"yes", "maybe", "0", false, true, false, true},
        {"yes", "", "0", false, true, false, true},
        {"yes", "1", "1 2", false, true, true, true},
        {"yes", "1", "0x", false, true, true, true},
        {"yes", "1", "yes", false, true, true, true},
    };
    // "YES", "Yes" and "yes please" set the solution flag, while "ye", "no" and an empty line
    // clear it. A flag is True or False in any case, or a number: non-zero is true ("-1", " 2.5 ",
    // "1e3") and zero is false ("0.0", "+0"). "maybe", "1 2", "0x", "yes" or an empty flag line
    // fail the read, and the flag at fault keeps its former value.
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solution + "|" + c.entryFlag + "|" + c.exitFlag);
        objMaze m;
        m.setExitPointChanged(true);
        // After the example come the solution line, a visited count of 0, and the two flags.
        EXPECT_EQ(readBytesInto(m, exampleBytes + c.solution + "\r\n0\r\n" + c.entryFlag + "\r\n" + c.exitFlag + "\r\n", folder),
                  c.result);
        EXPECT_EQ(m.hasSolution(), c.hasSolution);
        EXPECT_EQ(m.entryPointChanged(), c.entryChanged);
        EXPECT_EQ(m.exitPointChanged(), c.exitChanged);
    }
}

TEST(TextFileReadTest, VisitedCellOutsideBothAxesRaisesTwiceAndIsSkipped)
{
    TempFolder folder;
    objMaze m;
    ExceptionLog log(m);
    // Visited lines are row then column, each less 1 before rounding half to even. "3  4 " gives X
    // 3, Y 2, and "1.4 2.5" gives Y = round(0.4) = 0 and X = round(1.5) = 2. "9 9" lies outside
    // both axes of the 3 by 4 grid, so it raises excOutOfRange once per axis and is not stored.
    EXPECT_TRUE(readBytesInto(m, exampleBytes + "yes\r\n3\r\n9 9\r\n3  4 \r\n1.4 2.5\r\n0\r\n0\r\n", folder));
    EXPECT_EQ(log.codes, (Codes{excOutOfRange, excOutOfRange}));
    EXPECT_EQ(visitedCells(m), (Cells{{3, 2}, {2, 0}}));
}

// Feeds the reader mutated maze files and random bytes. Whatever it is given,
// it returns, leaves the path list empty and any end point inside the grid,
// and a maze that it read completely writes and reads back the same.
TEST(TextFileRobustnessTest, MutatedAndRandomFiles)
{
    // A fixed seed makes every run feed the same inputs. The tokens are the format's own marks,
    // separators and words, so mutations stay close to valid files.
    ByteMutator mutator(20240611u, {"W", "B", "w", "b", "0", "1", "#", "P", "p", " ", "\t", "\r\n", "\r",
                                    "\n", ".", "-", "+", "e", "D", ",", "yes", "YES", "True", "False",
                                    "depth", "breadth", "astar", "astart"});
    std::vector<std::string> seeds = {exampleBytes, readBytes(fixture("text/baseline.mtf")),
                                      readBytes(fixture("text/tail-complete.mtf")),
                                      readBytes(fixture("text/tail-visited-outside.mtf"))};
    TempFolder folder;
    {
        objMaze m;
        buildPatterned(m, 40, 31);
        ASSERT_TRUE(m.writeText(folder.file("seed.mtf")));
        // The 40 by 31 maze gets a tail that claims 32767 visited cells, the 16-bit maximum, but
        // gives only two; the second names the far corner, row 40 column 31.
        seeds.push_back(readBytes(folder.file("seed.mtf")) + "yes\r\n32767\r\n1 1\r\n40 31\r\n");
    }
    const auto file = folder.file("fuzz.mtf");
    const auto back = folder.file("back.mtf");
    int completeReads = 0;
    for (int i = 0; i < 1500; ++i) {
        // Every sixth input (i % 6 == 5) is 200 random bytes; the rest mutate a seed picked at
        // random.
        const std::string bytes = i % 6 == 5 ? mutator.randomBytes(200)
                                             : mutator.mutate(seeds[mutator.below(seeds.size())], 4);
        SCOPED_TRACE(testing::PrintToString(bytes));
        writeBytes(file, bytes);
        objMaze m;
        const bool read = m.readText(file);
        // These must hold whatever the bytes: the path list is empty, the size is at least 1 by 1,
        // and any set end point lies inside the grid.
        ASSERT_EQ(m.getPathSize(), 1);
        ASSERT_GE(m.Rows(), 1);
        ASSERT_GE(m.Columns(), 1);
        for (const auto& end : {m.entryPoint(), m.exitPoint()})
            if (end) {
                ASSERT_LT(end->X(), m.Columns());
                ASSERT_LT(end->Y(), m.Rows());
            }
        // writeText refuses a maze without both end points, so only full reads that set both are
        // written and read back.
        if (!read || !m.entryPoint() || !m.exitPoint())
            continue;
        ++completeReads;
        ASSERT_TRUE(m.writeText(back));
        objMaze again;
        // again starts with m's code, so an unknown code, written as an empty word line and left
        // alone by the read, still compares equal.
        again.setSrchAlgorithm(m.SrchAlgorithm());
        ASSERT_TRUE(again.readText(back));
        ASSERT_EQ(gridRows(again), gridRows(m));
        ASSERT_EQ(positionOf(again.entryPoint()), positionOf(m.entryPoint()));
        ASSERT_EQ(positionOf(again.exitPoint()), positionOf(m.exitPoint()));
        ASSERT_EQ(again.SrchAlgorithm(), m.SrchAlgorithm());
    }
    EXPECT_GT(completeReads, 50) << "the mutations should leave many files readable";
}
