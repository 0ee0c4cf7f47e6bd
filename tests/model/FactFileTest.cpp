/*
 * Checks objMaze's fact-file writer and reader. On the writing side it checks byte-exact output,
 * the order of the cell lines, the flag and search lines, and failures that keep the former file.
 * On the reading side it checks where size lines may stand, which failures stop in which pass and
 * what they leave behind, and how a solver's answer lines are taken. Mazes are drawn from pictures
 * whose rows are strings of '#' for a wall and '.' for open, and are compared back as pictures and
 * x,y positions. The file itself names the row before the column and counts from 1.
 */
#include "FactFileTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

using namespace factfile;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Codes = std::vector<std::int32_t>;

namespace {

// The file starts with one line per cell, so its first Rows times Columns lines are the cell
// lines. resize drops the enter, leave, size, search and flag lines that follow them.
Lines cellLinesOf(const std::string& file, const objMaze& m)
{
    Lines lines = linesOf(file);
    lines.resize(static_cast<std::size_t>(m.Rows()) * m.Columns());
    return lines;
}

// Row 1: wall, open, wall; row 2: open, wall, open; entry at row 2 column 1,
// exit at row 2 column 3, depth first, both placement flags set.
void makeWorkedExample(objMaze& m)
{
    drawMaze(m, {"#.#", ".#."});
    // pointAt takes x then y, so the entry (0,1) is row 2, column 1 in the file's terms.
    m.setEntryPoint(pointAt(0, 1));
    m.setExitPoint(pointAt(2, 1));
    m.setSrchAlgorithm(srchDepth);
    m.setEntryPointChanged(true);
    m.setExitPointChanged(true);
}

// Lists filled and a code set, so a read shows what it changed.
void giveEarlierState(objMaze& m)
{
    drawMaze(m, {".....", ".#...", ".....", "....."});
    m.setEntryPoint(pointAt(0, 0));
    m.setExitPoint(pointAt(4, 3));
    m.setSrchAlgorithm(srchAStar);
    // One path entry and one visited entry are added. A read that empties the lists therefore
    // brings getPathSize and getVisitedSize back to 1.
    objMazeTestAccess::addPath(m, 1, 1);
    objMazeTestAccess::addVisited(m, 2, 2);
}

void expectEarlierStateKept(objMaze& m)
{
    // Checks everything giveEarlierState set except the lists, which the reader empties even when
    // it stops early.
    EXPECT_EQ(pictureOf(m), Lines({".....", ".#...", ".....", "....."}));
    EXPECT_EQ(positionOf(m.entryPoint()), (XY{0, 0}));
    EXPECT_EQ(positionOf(m.exitPoint()), (XY{4, 3}));
    EXPECT_EQ(m.SrchAlgorithm(), srchAStar);
    EXPECT_FALSE(m.hasSolution());
}

// The pairwise exchange that the written order must equal: element i is
// exchanged with every later element whose first character is smaller.
void exchangeSort(Lines& lines)
{
    // An empty line counts as -1, so it moves ahead of any line that has a first character.
    auto first = [](const std::string& s) { return s.empty() ? -1 : static_cast<unsigned char>(s[0]); };
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        for (std::size_t j = i; j < lines.size(); ++j)
            if (first(lines[i]) > first(lines[j]))
                std::swap(lines[i], lines[j]);
}

std::string cellLine(const std::vector<std::string>& picture, int x, int y)
{
    // The row is y + 1 and the column is x + 1. For example, cell x 2, y 0 of {"#.#"} gives
    // "wall(point(1,3))".
    const std::string where = "(point(" + std::to_string(y + 1) + "," + std::to_string(x + 1) + "))";
    return (picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? "wall" : "blank") + where;
}

} // namespace

// ---- writing ----

TEST(FactFileWriteTest, WorkedExampleIsWrittenByteForByte)
{
    TempFolder folder;
    objMaze m;
    makeWorkedExample(m);
    const std::string expected = readBytes(parsedFixture("worked-example.mpf"));
    ASSERT_FALSE(expected.empty());

    ASSERT_TRUE(m.writeParsed(folder.file("maze.mpf"), true));
    EXPECT_EQ(readBytes(folder.file("maze.mpf")), expected);

    // The solver input is the same file without the two flag lines.
    ASSERT_TRUE(m.writeParsed(folder.file("maze.in"), false));
    // Both flags are set, so the full file ends in two True lines. The solver input must be
    // exactly that file without those two lines.
    EXPECT_EQ(readBytes(folder.file("maze.in")), expected.substr(0, expected.size() - std::string("True\r\nTrue\r\n").size()));
    // Only maze.mpf and maze.in may be in the folder.
    EXPECT_EQ(folder.entries().size(), 2u) << "no temporary file stays behind";
}

TEST(FactFileWriteTest, OneByOneMazeIsSixLines)
{
    TempFolder folder;
    objMaze m;
    drawMaze(m, {"."});
    m.setEntryPoint(pointAt(0, 0));
    m.setExitPoint(pointAt(0, 0));
    m.setEntryPointChanged(true);
    // Flag lines are off, so the set entry flag adds nothing. The expected six lines are the cell,
    // enter, leave, the two sizes, and breadth for a maze whose code was never set.
    ASSERT_TRUE(m.writeParsed(folder.file("one.in"), false));
    EXPECT_EQ(readBytes(folder.file("one.in")),
              crlfLines({"blank(point(1,1))", "enter(point(1,1))", "leave(point(1,1))", "numrows(1)", "numcols(1)",
                         "search(breadth)"}));
}

TEST(FactFileWriteTest, CellLinesStandInTheFactOrder)
{
    struct Case {
        Lines picture;
        Lines cellLines;
    };
    // Worked example for the second picture: the row-order lines are b11 w12 w13 w21 b22 w23 w31
    // w32 b33. Exchanging at i=1 puts b22 in place of w12, and at i=2 puts b33 in place of w13.
    // That leaves the expected order, with w12 and w13 moved behind the other walls.
    const Case cases[] = {
        {{"##", "#."}, {"blank(point(2,2))", "wall(point(1,2))", "wall(point(2,1))", "wall(point(1,1))"}},
        {{".##", "#.#", "##."},
         {"blank(point(1,1))", "blank(point(2,2))", "blank(point(3,3))", "wall(point(2,1))", "wall(point(1,2))",
          "wall(point(2,3))", "wall(point(3,1))", "wall(point(3,2))", "wall(point(1,3))"}},
        {{"...", "..."},
         {"blank(point(1,1))", "blank(point(1,2))", "blank(point(1,3))", "blank(point(2,1))", "blank(point(2,2))",
          "blank(point(2,3))"}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.picture));
        objMaze m;
        drawMaze(m, c.picture);
        // Both ends go on the bottom-right cell, which is open in all three pictures.
        m.setEntryPoint(pointAt(m.Columns() - 1, m.Rows() - 1));
        m.setExitPoint(pointAt(m.Columns() - 1, m.Rows() - 1));
        ASSERT_TRUE(m.writeParsed(folder.file("order.mpf"), false));
        EXPECT_EQ(cellLinesOf(folder.file("order.mpf"), m), c.cellLines);
    }
}

TEST(FactFileWriteTest, AllWallsStayInRowOrder)
{
    TempFolder folder;
    objMaze m;
    m.setRows(2);
    m.setColumns(2);
    m.setEntryPoint(pointAt(0, 0));
    m.setExitPoint(pointAt(1, 1));
    m.setRows(2); // the end points keep their former cells, so every new cell can be a wall
    drawMaze(m, {"##", "##"});
    ASSERT_TRUE(m.writeParsed(folder.file("walls.mpf"), false));
    // Every cell line begins with w, so no exchange happens and the walls keep row order.
    EXPECT_EQ(linesOf(folder.file("walls.mpf")),
              Lines({"wall(point(1,1))", "wall(point(1,2))", "wall(point(2,1))", "wall(point(2,2))",
                     "enter(point(1,1))", "leave(point(2,2))", "numrows(2)", "numcols(2)", "search(breadth)"}));
}

// Cells of a kind other than wall or open write empty lines; the one-scan
// order must still be the one of the pairwise exchange.
TEST(FactFileWriteTest, OrderMatchesThePairwiseExchangeWithEmptyLines)
{
    TempFolder folder;
    // A fixed seed makes every round the same on each run.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        const int rows = 1 + static_cast<int>(random() % 6);
        const int columns = 1 + static_cast<int>(random() % 6);
        Lines picture(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), '.'));
        for (auto& row : picture)
            for (auto& cell : row)
                cell = random() % 2 ? '#' : '.';
        const XY entry{static_cast<int>(random() % columns), static_cast<int>(random() % rows)};
        const XY exit{static_cast<int>(random() % columns), static_cast<int>(random() % rows)};
        // The end cells are forced open in the picture before any Z is changed.
        picture[static_cast<std::size_t>(entry.y)][static_cast<std::size_t>(entry.x)] = '.';
        picture[static_cast<std::size_t>(exit.y)][static_cast<std::size_t>(exit.x)] = '.';
        const bool oddEntry = random() % 2;
        const bool oddExit = random() % 2;

        objMaze m;
        drawMaze(m, picture);
        m.setEntryPoint(pointAt(entry.x, entry.y));
        m.setExitPoint(pointAt(exit.x, exit.y));
        // Giving an end point's cell a Z that is neither wall nor open makes the writer put an
        // empty line for that cell. The expected list mirrors this with "".
        if (oddEntry)
            m.entryPoint()->setZ(5);
        if (oddExit)
            m.exitPoint()->setZ(7);

        Lines expected;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                // When entry and exit share a cell, one odd flag is enough to empty its line.
                const bool odd = (oddEntry && XY{x, y} == entry) || (oddExit && XY{x, y} == exit);
                expected.push_back(odd ? "" : cellLine(picture, x, y));
            }
        // The expected order comes from the quadratic exchange, and the writer must match it from
        // its single scan.
        exchangeSort(expected);

        SCOPED_TRACE(testing::Message() << "round " << round << " " << testing::PrintToString(picture));
        ASSERT_TRUE(m.writeParsed(folder.file("odd.mpf"), false));
        ASSERT_EQ(cellLinesOf(folder.file("odd.mpf"), m), expected);
    }
}

TEST(FactFileWriteTest, FlagLinesFollowThePlacementFlags)
{
    struct Case {
        bool entryChanged, exitChanged, flag;
        Lines tail;
    };
    // With flags written, the entry's flag follows the search line and comes before the exit's
    // flag. Without flags the file ends at the search line, whatever the flags hold.
    const Case cases[] = {
        {false, true, true, {"search(breadth)", "False", "True"}},
        {true, false, true, {"search(breadth)", "True", "False"}},
        {false, false, true, {"search(breadth)", "False", "False"}},
        {true, true, false, {"numrows(1)", "numcols(2)", "search(breadth)"}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        objMaze m;
        drawMaze(m, {".."});
        m.setEntryPoint(pointAt(0, 0));
        m.setExitPoint(pointAt(1, 0));
        m.setEntryPointChanged(c.entryChanged);
        m.setExitPointChanged(c.exitChanged);
        ASSERT_TRUE(m.writeParsed(folder.file("flags.mpf"), c.flag));
        const Lines lines = linesOf(folder.file("flags.mpf"));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(Lines(lines.end() - 3, lines.end()), c.tail);
    }
}

// A saved search word reads back as the code it was written from; a code
// without a word leaves the reading maze's code alone.
TEST(FactFileWriteTest, SearchWordSurvivesTheRoundTrip)
{
    struct Case {
        std::int32_t code;
        std::string line;
        std::int32_t readBack;
    };
    const Case cases[] = {
        {srchBreadth, "search(breadth)", srchBreadth},
        {srchDepth, "search(depth)", srchDepth},
        {srchAStar, "search(astart)", srchAStar},
        {7, "search()", 9},
        {-1, "search()", 9},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        objMaze m;
        drawMaze(m, {".."});
        m.setEntryPoint(pointAt(0, 0));
        m.setExitPoint(pointAt(1, 0));
        m.setSrchAlgorithm(c.code);
        ASSERT_TRUE(m.writeParsed(folder.file("search.mpf"), true));
        // Two cell lines, enter, leave and the two size lines come first, so index 6 is the search
        // line.
        EXPECT_EQ(linesOf(folder.file("search.mpf")).at(6), c.line);

        objMaze back;
        // back starts with 9, so a search line without a known word shows up as 9 left unchanged.
        back.setSrchAlgorithm(9);
        EXPECT_TRUE(back.readParsed(folder.file("search.mpf"), true));
        EXPECT_EQ(back.SrchAlgorithm(), c.readBack);
    }
}

TEST(FactFileWriteTest, LargestMazeIsWrittenWholeAndReadsBack)
{
    TempFolder folder;
    std::mt19937 random(7);
    Lines picture(255, std::string(255, '.'));
    for (auto& row : picture)
        for (auto& cell : row)
            cell = random() % 3 == 0 ? '#' : '.';
    // The corners hold the end points and are forced open.
    picture[0][0] = '.';
    picture[254][254] = '.';
    objMaze m;
    drawMaze(m, picture);
    m.setEntryPoint(pointAt(0, 0));
    m.setExitPoint(pointAt(254, 254));
    ASSERT_TRUE(m.writeParsed(folder.file("large.mpf"), true));

    const Lines lines = linesOf(folder.file("large.mpf"));
    // The extra 7 lines are enter, leave, numrows, numcols, search and the two flag lines.
    ASSERT_EQ(lines.size(), 255u * 255u + 7u);
    EXPECT_EQ(lines[255 * 255], "enter(point(1,1))");
    EXPECT_EQ(lines[255 * 255 + 1], "leave(point(255,255))");

    objMaze back;
    ASSERT_TRUE(back.readParsed(folder.file("large.mpf"), true));
    EXPECT_EQ(pictureOf(back), picture);
    EXPECT_EQ(positionOf(back.entryPoint()), (XY{0, 0}));
    EXPECT_EQ(positionOf(back.exitPoint()), (XY{254, 254}));
}

TEST(FactFileWriteTest, FailedSaveLeavesTheFormerFile)
{
    TempFolder folder;
    objMaze m;
    makeWorkedExample(m);

    // The target is a folder: the rename over it fails after the whole file was written.
    const fs::path taken = folder.file("taken.mpf");
    fs::create_directories(taken / "inside");
    EXPECT_FALSE(m.writeParsed(taken.string(), true));
    EXPECT_EQ(m.lastFailure(), "it is not an ordinary file");
    EXPECT_EQ(m.lastWriteError(), 0) << "a refusal of the writer's own";
    EXPECT_TRUE(fs::is_directory(taken / "inside"));

    // The system refuses: its error number comes with its words.
    EXPECT_FALSE(m.writeParsed(folder.file("missing-folder/new.mpf"), true));
    // lastFailure carries the system's words for the error, and lastWriteError carries its number.
    EXPECT_EQ(m.lastFailure(), std::strerror(ENOENT));
    EXPECT_EQ(m.lastWriteError(), ENOENT);

    // Without an end point there is nothing complete to write.
    const auto kept = folder.file("kept.mpf");
    writeBytes(kept, "former\r\n");
    // Without an exit the write is refused before kept.mpf is touched, so its former bytes stay.
    m.setExitPoint(nullptr);
    EXPECT_FALSE(m.writeParsed(kept, true));
    EXPECT_EQ(m.lastFailure(), "the entry or the exit is not set");
    EXPECT_EQ(readBytes(kept), "former\r\n");

    EXPECT_FALSE(m.writeParsed(folder.file("missing-folder/new.mpf"), true));
    // Only taken.mpf and kept.mpf are left in the folder.
    EXPECT_EQ(folder.entries().size(), 2u) << "no temporary file stays behind";

    // A read, even one that fails, leaves no write's error behind.
    EXPECT_FALSE(m.readParsed(folder.file("missing.mpf"), false));
    // A read clears the write error that the failed write just before it left.
    EXPECT_EQ(m.lastWriteError(), 0);
}

TEST(FactFileTest, EmptyFileNameTouchesNothing)
{
    TempFolder folder;
    const auto formerFolder = fs::current_path();
    // The test works in the empty temporary folder, so any file made from an empty name in the
    // current folder would show up in entries().
    fs::current_path(folder.path());
    objMaze m;
    makeWorkedExample(m);
    objMazeTestAccess::addPath(m, 1, 1);
    ExceptionLog log(m);

    EXPECT_FALSE(m.writeParsed("", true));
    EXPECT_FALSE(m.readParsed("", true));
    // The write and the read each report excNoFileName once.
    EXPECT_EQ(log.codes, Codes({excNoFileName, excNoFileName}));
    EXPECT_EQ(m.getPathSize(), 1) << "the reader empties the lists first";
    // The picture of makeWorkedExample is untouched by either call.
    EXPECT_EQ(pictureOf(m), Lines({"#.#", ".#."}));
    EXPECT_EQ(folder.entries().size(), 0u);
    fs::current_path(formerFolder);
}

// ---- reading ----

TEST(FactFileReadTest, WorkedExampleReadsIntoAnyMaze)
{
    objMaze m;
    giveEarlierState(m);
    m.setEntryPointChanged(false);
    m.setExitPointChanged(true);
    ExceptionLog log(m);

    EXPECT_TRUE(m.readParsed(parsedFixture("worked-example.mpf"), true));
    EXPECT_EQ(pictureOf(m), Lines({"#.#", ".#."}));
    EXPECT_EQ(positionOf(m.entryPoint()), (XY{0, 1}));
    EXPECT_EQ(positionOf(m.exitPoint()), (XY{2, 1}));
    EXPECT_EQ(m.SrchAlgorithm(), srchDepth);
    EXPECT_FALSE(m.hasSolution());
    EXPECT_EQ(m.getPathSize(), 1);
    EXPECT_EQ(m.getVisitedSize(), 1);
    EXPECT_FALSE(m.entryPointChanged()) << "the flag lines are passed over";
    EXPECT_TRUE(m.exitPointChanged());
    EXPECT_TRUE(log.codes.empty());

    // The end points are the new grid's own cells.
    EXPECT_FALSE(m.setPointWall(0, 1));
    EXPECT_EQ(log.codes, Codes({excEndPointWall}));
}

TEST(FactFileReadTest, SizeLinesCountWhereverTheyStand)
{
    struct Case {
        Lines lines;
        int rows, columns;
    };
    const Case cases[] = {
        {{"numrows(2)", "numcols(4)", "wall(point(2,4))"}, 2, 4},
        {{"numrows(5)", "numrows(2)", "numcols(3)", "numrows(7)"}, 2, 3},
        {{"numcols(3)", "wall(point(1,1))", "numrows(1)"}, 1, 3},
        {{"numcols(2.5)", "numrows(3.5)"}, 4, 2},
        {{"numrows( 1 2 )", "numcols(255)"}, 12, 255},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        writeBytes(folder.file("size.mpf"), crlfLines(c.lines));
        objMaze m;
        EXPECT_TRUE(m.readParsed(folder.file("size.mpf"), false));
        EXPECT_EQ(m.Rows(), c.rows);
        EXPECT_EQ(m.Columns(), c.columns);
    }
}

// Every stop of the reader, each with a fixture. A stop in the first pass
// leaves everything but the lists; one in the second pass keeps the rebuilt
// grid and the three facts before the failing line, and nothing after it.
TEST(FactFileReadTest, FailuresStopWhereTheyAre)
{
    struct Case {
        const char* fixture;
        bool secondPass;
        Codes codes;
        const char* failure;
    };
    const Case cases[] = {
        {"no-column-count.mpf", false, {excNoSize}, "the file has no numrows or no numcols line"},
        {"lf-line-ends.mpf", false, {excNoSize}, "the file has no numrows or no numcols line (its lines end in a line feed alone; each line must end in a carriage return)"},
        {"row-count-300.mpf", false, {}, "the file gives a size outside 1 to 255"},
        {"column-count-zero.mpf", false, {}, "the file gives a size outside 1 to 255"},
        {"row-count-without-number.mpf", false, {}, "the file gives a size outside 1 to 255"},
        {"no-comma.mpf", true, {excNoComma}, "line 6 holds no comma"},
        {"path-without-comma.mpf", true, {excNoComma}, "line 6 holds no comma"},
        {"coordinate-zero.mpf", true, {}, "line 6 names a position outside 1 to 256"},
        {"coordinate-257.mpf", true, {}, "line 6 names a position outside 1 to 256"},
        {"coordinate-negative.mpf", true, {}, "line 6 names a position outside 1 to 256"},
        {"coordinate-missing.mpf", true, {}, "line 6 names a position outside 1 to 256"},
        {"row-missing.mpf", true, {}, "line 6 names a position outside 1 to 256"},
        {"cell-below-grid.mpf", true, {}, "line 6 names a cell outside the maze"},
        {"exit-right-of-grid.mpf", true, {}, "line 6 names a cell outside the maze"},
        {"comma-beyond-column-255.mpf", true, {}, "line 6 has its first comma beyond column 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        objMaze m;
        giveEarlierState(m);
        ExceptionLog log(m);

        EXPECT_FALSE(m.readParsed(parsedFixture(c.fixture), false));
        EXPECT_EQ(log.codes, c.codes);
        EXPECT_EQ(m.lastFailure(), c.failure);
        if (!c.secondPass) {
            expectEarlierStateKept(m);
            EXPECT_EQ(m.getPathSize(), 1);
            EXPECT_EQ(m.getVisitedSize(), 1);
            continue;
        }
        EXPECT_EQ(pictureOf(m), Lines({"#..", "...", "..."}));
        EXPECT_TRUE(m.hasSolution());
        EXPECT_EQ(pathOf(m), std::vector<XY>({{1, 0}}));
        EXPECT_EQ(visitedOf(m), std::vector<XY>());
        EXPECT_EQ(positionOf(m.entryPoint()), (XY{0, 0})) << "the former cell stays where it lies inside";
        EXPECT_EQ(m.exitPoint(), nullptr) << "the former exit lies outside the new grid";
    }
}

TEST(FactFileReadTest, FileThatCannotBeOpenedChangesNothingButTheLists)
{
    objMaze m;
    giveEarlierState(m);
    ExceptionLog log(m);
    EXPECT_FALSE(m.readParsed("/nonexistent/folder/maze.mpf", false));
    expectEarlierStateKept(m);
    // The path list is back at 1, so the lists are emptied even though the file never opened.
    EXPECT_EQ(m.getPathSize(), 1);
    EXPECT_TRUE(log.codes.empty());
}

TEST(FactFileReadTest, FileThatCannotBeOpenedGivesTheSystemsReason)
{
    objMaze m;
    EXPECT_FALSE(m.readParsed("/nonexistent/folder/maze.mpf", false));
    // The system's reason need only appear somewhere within lastFailure.
    EXPECT_NE(m.lastFailure().find(std::strerror(ENOENT)), std::string::npos) << m.lastFailure();
}

// Lines as a solver's answer holds them, each read after the size lines of a
// 3 by 3 maze whose algorithm code was 5.
TEST(FactFileReadTest, SolverAnswerLines)
{
    struct Case {
        Lines lines;
        bool result;
        std::function<void(objMaze&)> check;
    };
    // code(n) builds a check that the read left the search code at n.
    auto code = [](std::int32_t expected) { return [=](objMaze& m) { EXPECT_EQ(m.SrchAlgorithm(), expected); }; };
    const Case cases[] = {
        {{"goalfound."}, true, [](objMaze& m) { EXPECT_TRUE(m.hasSolution()); }},
        {{"goalfound"}, true, [](objMaze& m) { EXPECT_TRUE(m.hasSolution()); }},
        {{"path(point(2,1)).", "path(point(2,2))."}, true,
         [](objMaze& m) {
             // path(point(2,1)) is row 2, column 1, that is x 0, y 1. Each path entry carries the
             // open-cell kind as its Z.
             EXPECT_EQ(pathOf(m), std::vector<XY>({{0, 1}, {1, 1}}));
             EXPECT_EQ(m.path(0)->Z(), cellBlank);
             // Path lines alone do not mark the maze as solved.
             EXPECT_FALSE(m.hasSolution());
         }},
        {{"visited(point(9,9))."}, true,
         [](objMaze& m) { EXPECT_EQ(visitedOf(m), std::vector<XY>({{8, 8}})); }},
        {{"visited(point(256,256))."}, true,
         [](objMaze& m) { EXPECT_EQ(visitedOf(m), std::vector<XY>({{255, 255}})); }},
        {{"search(depth)."}, true, code(srchDepth)},
        {{"search(breadth)."}, true, code(srchBreadth)},
        {{"search(astar)."}, true, code(srchAStar)},
        {{"search(astart)."}, true, code(srchAStar)},
        {{"search(depth)"}, true, code(srchDepth)},
        {{"search(dfs)."}, true, code(5)},
        {{"search(x)"}, true, code(5)},
        {{"search(Depth)."}, true, code(5)},
        {{"search()"}, true, code(5)},
        {{"search("}, true, code(5)},
        {{"search"}, true, code(5)},
        {{"search(depth).", "search(dfs)."}, true, code(srchDepth)},
        {{"Blank(point(1,1))", "WALL(point(1 1))", "Goalfound."}, true,
         [](objMaze& m) {
             EXPECT_EQ(pictureOf(m), Lines({"...", "...", "..."}));
             EXPECT_FALSE(m.hasSolution());
         }},
        {{"wall(point(1,1))", "wall(point(3 4))", "wall(point(2,2))"}, false,
         [](objMaze& m) { EXPECT_EQ(pictureOf(m), Lines({"#..", "...", "..."})); }},
        {{"enter(point(1,1))", "wall(point(1,1))"}, true,
         [](objMaze& m) {
             EXPECT_EQ(positionOf(m.entryPoint()), (XY{0, 0}));
             EXPECT_EQ(m.entryPoint()->Z(), cellWall);
         }},
        {{"wall(point(2,3))", "blank(point(2,3))", "wall(point(3,1))", "leave(point(1,2))", "leave(point(3,3))"},
         true,
         [](objMaze& m) {
             EXPECT_EQ(pictureOf(m), Lines({"...", "...", "#.."}));
             EXPECT_EQ(positionOf(m.exitPoint()), (XY{2, 2}));
         }},
        {{"blank(point(0,1))", "goalfound."}, false, [](objMaze& m) { EXPECT_FALSE(m.hasSolution()); }},
        // A comma at column 255 is still taken; one further right is not.
        {{std::string(254, 'x') + ",", "goalfound."}, true, [](objMaze& m) { EXPECT_TRUE(m.hasSolution()); }},
        {{std::string(255, 'x') + ",", "goalfound."}, false, [](objMaze& m) { EXPECT_FALSE(m.hasSolution()); }},
        // Whatever follows the column number is ignored.
        {{"wall(point(2,3)) and more, with commas"}, true,
         [](objMaze& m) { EXPECT_EQ(pictureOf(m), Lines({"...", "..#", "..."})); }},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        // Every case follows the two size lines of a 3 by 3 maze. The code is set to 5 before the
        // read so that an unchanged code can be seen.
        Lines lines = {"numrows(3).", "numcols(3)."};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        writeBytes(folder.file("maze.out"), crlfLines(lines));
        objMaze m;
        m.setSrchAlgorithm(5);
        EXPECT_EQ(m.readParsed(folder.file("maze.out"), false), c.result);
        c.check(m);
    }
}

TEST(FactFileReadTest, LastLineNeedsNoEndAndCrAloneEndsALine)
{
    TempFolder folder;
    // The first two lines end in a CR alone, the third in CR LF, and the last line has no end at
    // all.
    writeBytes(folder.file("cr.mpf"), "numrows(2)\rnumcols(2)\rwall(point(2,1))\r\nenter(point(1,1))");
    objMaze m;
    EXPECT_TRUE(m.readParsed(folder.file("cr.mpf"), false));
    // wall(point(2,1)) is row 2, column 1, so the second picture row starts with a wall.
    EXPECT_EQ(pictureOf(m), Lines({"..", "#."}));
    EXPECT_EQ(positionOf(m.entryPoint()), (XY{0, 0}));
}
