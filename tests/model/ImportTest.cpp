/*
 * Tests ImportTextFiles, which turns a plain-text maze into a .mtf file in the application folder.
 * The input holds a "columns,rows" line, grid lines of '*' and ' ', and entry and exit lines. Each
 * comma line is turned around with a blank between the two sides, '*' becomes 'W', ' ' becomes
 * 'B', and "breadth" is appended. Inputs go in one temporary folder and the application folder is
 * another, so entries() shows exactly what an import left behind. Failures are checked through
 * lastFailure and the logged codes, and a seeded fuzz run compares each success against
 * conversionMismatch.
 */
#include "ByteMutator.h"
#include "FileTestSupport.h"
#include "MazeTestSupport.h"
#include "LeadingNumber.h"
#include "applicationFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Codes = std::vector<std::int32_t>;
using Names = std::vector<std::string>;

namespace {

// Points the application's folder at a folder of the test's own for the
// length of each test; the plain-text inputs lie in another one.
class ImportTest : public testing::Test {
protected:
    void SetUp() override { setApplicationFolder(app.path()); }
    // An empty name restores the default folder, so no later test writes into this test's folder
    // after it has been removed.
    void TearDown() override { setApplicationFolder(""); }

    std::string input(const std::string& name, const std::string& bytes)
    {
        const auto file = source.file(name);
        // Input names such as "x.txt/m.txt" hold a subfolder, which has to exist before the bytes
        // can be written.
        fs::create_directories(fs::path(file).parent_path());
        writeBytes(file, bytes);
        return file;
    }

    // The tags keep the two folders apart, since both take their names from the same test.
    TempFolder app{"app"};
    TempFolder source{"source"};
};

} // namespace

TEST_F(ImportTest, ConvertsThePlainTextMazeAndLeavesTheMazeAlone)
{
    const char* inputs[] = {"maze12x10.txt", "maze12x10-trailing.txt"};
    for (const std::string name : inputs) {
        SCOPED_TRACE(name);
        const auto file = input(name, readBytes(fixture("import/" + name)));
        // The rows and search are set beforehand so the checks after the import show it only
        // writes to disk and leaves this maze as it was.
        objMaze m;
        m.setRows(3);
        m.setSrchAlgorithm(srchDepth);
        ExceptionLog log(m);
        ASSERT_TRUE(m.ImportTextFiles(file));
        // The ".txt" is cut and ".mtf" added, so "maze12x10-trailing.txt" gives
        // "maze12x10-trailing.mtf".
        const auto output = app.file(name.substr(0, name.size() - 4) + ".mtf");
        EXPECT_EQ(readBytes(output), readBytes(fixture("import/maze12x10.mtf")));
        EXPECT_EQ(m.Rows(), 3);
        EXPECT_EQ(m.SrchAlgorithm(), srchDepth);
        EXPECT_TRUE(log.codes.empty());

        // Points read back are 0-based, so the exit at x 11, y 9 is the last cell of the 12-by-10
        // grid.
        ASSERT_TRUE(m.readText(output));
        EXPECT_EQ(m.Rows(), 10);
        EXPECT_EQ(m.Columns(), 12);
        EXPECT_EQ(m.SrchAlgorithm(), srchBreadth);
        EXPECT_EQ(m.entryPoint()->X(), 0);
        EXPECT_EQ(m.entryPoint()->Y(), 0);
        EXPECT_EQ(m.exitPoint()->X(), 11);
        EXPECT_EQ(m.exitPoint()->Y(), 9);
        EXPECT_EQ(m.getPoint(2, 0), cellWall);
        EXPECT_EQ(m.getPoint(1, 1), cellBlank);
    }
    EXPECT_EQ(app.entries(), (Names{"maze12x10-trailing.mtf", "maze12x10.mtf"}));
}

// Each case finds an older converted file of its name in the application's
// folder: a conversion replaces it, a failed one leaves it byte for byte.
TEST_F(ImportTest, ConvertsLineByLineOrLeavesTheFormerOutput)
{
    struct Case {
        const char* what;
        std::string plain;
        std::string converted; // empty: the conversion fails
        std::string failure;
    };
    // Text is copied as it stands: "3, 2" gives " 2 3", and "1,1,9" splits at its first comma into
    // "1,9 1". " +2.5 " rounds to 2 and so takes two grid lines. A row count of 0 or less takes
    // none, which drops the later "***".
    const Case cases[] = {
        {"blank after the comma", "3, 2\r\n* *\r\n   \r\n1,1\r\n3,2\r\n", " 2 3\r\nWBW\r\nBBB\r\n1 1\r\n2 3\r\nbreadth\r\n", ""},
        {"other characters kept", "4,2\r\n#01x\r\n*\t \r\n1,1\r\n1,2\r\n", "2 4\r\n#01x\r\nW\tB\r\n1 1\r\n2 1\r\nbreadth\r\n", ""},
        {"short grid line kept short", "3,1\r\n*\r\n1,1\r\n1,1\r\n", "1 3\r\nW\r\n1 1\r\n1 1\r\nbreadth\r\n", ""},
        {"row count 0", "3,0\r\n1,1\r\n3,2\r\n***\r\n", "0 3\r\n1 1\r\n2 3\r\nbreadth\r\n", ""},
        {"row count below 0", "3,-1\r\n1,1\r\n3,2\r\n", "-1 3\r\n1 1\r\n2 3\r\nbreadth\r\n", ""},
        {"row count rounded half to even", "3, +2.5 \r\n***\r\n***\r\n1,1\r\n2,2\r\n", " +2.5  3\r\nWWW\r\nWWW\r\n1 1\r\n2 2\r\nbreadth\r\n", ""},
        {"carriage returns alone", "2,1\r**\r1,1\r2,1\r", "1 2\r\nWW\r\n1 1\r\n1 2\r\nbreadth\r\n", ""},
        {"no end after the exit", "2,1\r\n**\r\n1,1,9\r\n2,1", "1 2\r\nWW\r\n1,9 1\r\n1 2\r\nbreadth\r\n", ""},
        {"empty input", "", "", "the file is empty"},
        {"size line without comma", "3 2\r\n***\r\n", "", "line 1 holds no comma between the column and the row count"},
        {"row count no number", "3,x\r\n***\r\n", "", "line 1 gives no row count from -32768 to 32767"},
        {"row count with a blank inside", "3,1 0\r\n***\r\n", "", "line 1 gives no row count from -32768 to 32767"},
        {"row count with an exponent but no digits", "3,1e\r\n***\r\n1,1\r\n3,1\r\n", "", "line 1 gives no row count from -32768 to 32767"},
        {"row count beyond 16 bits", "3,40000\r\n***\r\n", "", "line 1 gives no row count from -32768 to 32767"},
        {"input ends in the grid", "3,2\r\n***\r\n", "", "the file ends before row 2 of the maze"},
        {"entry without comma", "3,1\r\n***\r\n11\r\n3,1\r\n", "", "line 3, the entry, holds no comma"},
        {"exit missing", "3,1\r\n***\r\n1,1\r\n", "", "the file ends before the exit line"},
        {"exit without comma", "3,1\r\n***\r\n1,1\r\n\r\n", "", "line 4, the exit, holds no comma"},
        {"line feeds alone", "3,2\n***\n   \n1,1\n3,2\n", "", "line 1 gives no row count from -32768 to 32767 (its lines end in a line feed alone; each line must end in a carriage return)"},
    };
    // An earlier output under the same name shows whether a failed import touched it.
    const std::string former = "former maze\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(app.file("case.mtf"), former);
        objMaze m;
        ExceptionLog log(m);
        EXPECT_EQ(m.ImportTextFiles(input("case.txt", c.plain)), !c.converted.empty());
        EXPECT_EQ(readBytes(app.file("case.mtf")), c.converted.empty() ? former : c.converted);
        EXPECT_EQ(m.lastFailure(), c.failure);
        // The input lives in the other folder, so any temporary file the import left would show up
        // here.
        EXPECT_EQ(app.entries(), Names{"case.mtf"}) << "no temporary file stays behind";
        EXPECT_TRUE(log.codes.empty());
    }
}

TEST_F(ImportTest, ReaderRefusesWhatTheImportCopiedUnchecked)
{
    struct Case {
        std::string plain;
        Codes readCodes;
    };
    const Case cases[] = {
        {"3, 2\r\n* *\r\n   \r\n1,1\r\n3,2\r\n", {}},            // row count reads as 0
        {"3,1\r\n*\r\n1,1\r\n1,1\r\n", {excShortLine}},           // trailing blanks stripped by an editor
        {"3,1\r\n***\r\n1,1\r\n1,1\r\n", {}},                     // end point on a wall: accepted
    };
    // The expected read results run parallel to the cases, index for index.
    const bool readResults[] = {false, false, true};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].plain);
        objMaze m;
        ASSERT_TRUE(m.ImportTextFiles(input("case.txt", cases[i].plain)));
        // The log starts after the import, so it records only what readText reports.
        ExceptionLog log(m);
        EXPECT_EQ(m.readText(app.file("case.mtf")), readResults[i]);
        EXPECT_EQ(log.codes, cases[i].readCodes);
    }
}

// Only a name that ends in ".txt" has a converted name; any other is
// refused before anything is opened, so the import never writes over the
// solver or over a file of the input's own name.
TEST_F(ImportTest, OutputNameReplacesEveryTxtInExactCase)
{
    struct Case {
        std::string input;
        std::optional<std::string> output;
    };
    // Only the file name is kept, so "x.txt/m.txt" gives "m.mtf". Each ".txt" is replaced, giving
    // "a.mtf.mtf". Names ending in another case, or in anything but ".txt", are refused.
    const Case cases[] = {
        {"big.txt", "big.mtf"}, {"a.txt.txt", "a.mtf.mtf"}, {"x.txt/m.txt", "m.mtf"}, {".txt", ".mtf"},
        {"BIG.TXT", {}},        {"maze", {}},               {"maze.exe", {}},       {"a.txtt", {}},
        {"Big.Txt", {}},        {"a.txt.bak", {}},          {"maze.mtf", {}},
    };
    const std::string plain = "1,1\r\n*\r\n1,1\r\n1,1\r\n";
    const std::string converted = "1 1\r\nW\r\n1 1\r\n1 1\r\nbreadth\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto file = input(c.input, plain);
        objMaze m;
        EXPECT_EQ(m.ImportTextFiles(file), c.output.has_value());
        EXPECT_EQ(app.entries(), c.output ? Names{*c.output} : Names{});
        if (c.output) {
            EXPECT_EQ(readBytes(app.file(*c.output)), converted);
            // Removing the output lets the next case's entries() check start from an empty folder.
            fs::remove(app.file(*c.output));
        }
        EXPECT_EQ(m.lastFailure(), c.output ? "" : "its name does not end in \".txt\"");
        // Successful or not, the import never changes its input.
        EXPECT_EQ(readBytes(file), plain);
    }
}

// A link or a second name of the input in the application's folder, under
// the converted name: the conversion would write over its own input.
TEST_F(ImportTest, RefusesToConvertAFileOntoItself)
{
    const std::string plain = "1,1\r\n*\r\n1,1\r\n1,1\r\n";
    const auto file = input("maze.txt", plain);
    // Either kind of link makes the output path name the input itself, so writing the output would
    // overwrite the plain text being read.
    const std::function<void()> secondNames[] = {
        [&] { fs::create_symlink(file, app.file("maze.mtf")); },
        [&] { fs::create_hard_link(file, app.file("maze.mtf")); },
    };
    for (const auto& makeSecondName : secondNames) {
        makeSecondName();
        objMaze m;
        ExceptionLog log(m);
        EXPECT_FALSE(m.ImportTextFiles(file));
        EXPECT_EQ(m.lastFailure(), "the converted file would replace it");
        EXPECT_EQ(readBytes(file), plain);
        EXPECT_EQ(app.entries(), Names{"maze.mtf"});
        EXPECT_TRUE(log.codes.empty());
        // The link is removed before the other kind is made under the same name.
        fs::remove(app.file("maze.mtf"));
    }
}

TEST_F(ImportTest, NothingToOpenCreatesNothing)
{
    objMaze m;
    ExceptionLog log(m);
    // A missing name is the only failure here that logs a code; a missing file reports the
    // system's error text and logs nothing.
    EXPECT_FALSE(m.ImportTextFiles(""));
    EXPECT_EQ(log.codes, Codes{excNoFileName});
    EXPECT_EQ(m.lastFailure(), "no file name was given");
    EXPECT_FALSE(m.ImportTextFiles(source.file("missing.txt")));
    EXPECT_EQ(m.lastFailure(), "No such file or directory");
    EXPECT_EQ(log.codes, Codes{excNoFileName});
    EXPECT_TRUE(app.entries().empty());

    // The application's folder cannot take the converted file.
    const auto file = input("big.txt", "1,1\r\n*\r\n1,1\r\n1,1\r\n");
    // Pointing the folder at a path that does not exist makes writing the output fail, and neither
    // folder may gain a file.
    setApplicationFolder(app.file("missing"));
    EXPECT_FALSE(m.ImportTextFiles(file));
    EXPECT_EQ(m.lastFailure(), "No such file or directory");
    EXPECT_TRUE(app.entries().empty());
    EXPECT_EQ(source.entries(), Names{"big.txt"});
}

namespace {

std::string turnedAround(const std::string& line)
{
    // The conversion succeeded, so the line holds a comma; "3,2" gives "2 3".
    const auto comma = line.find(',');
    return line.substr(comma + 1) + " " + line.substr(0, comma);
}

// Compares a converted file with its input by the conversion's rules, line
// for line; empty when every line is what its step makes.
std::string conversionMismatch(const std::vector<std::string>& plain, const std::vector<std::string>& converted)
{
    // A converted file holds at least the size, entry, exit and "breadth" lines. The input must
    // hold all of them but "breadth".
    if (converted.size() < 4 || plain.size() < converted.size() - 1)
        return "the converted file has " + std::to_string(converted.size()) + " lines";
    const std::size_t rows = converted.size() - 4;
    // The count is re-derived with the model's own parsing and 16-bit rounding. A negative count
    // means no grid lines, so "3,-1" must give a four-line file.
    const auto rowCount = wholeNumber(plain[0].substr(plain[0].find(',') + 1));
    const auto rounded = rowCount ? toCount16(*rowCount) : std::nullopt;
    if (!rounded || static_cast<std::size_t>(std::max<int>(*rounded, 0)) != rows)
        return "the row count does not give " + std::to_string(rows) + " grid lines";
    std::vector<std::string> expected{turnedAround(plain[0])};
    for (std::size_t y = 1; y <= rows; ++y) {
        // Only '*' and ' ' change; a tab or any other character is copied as it is.
        std::string line = plain[y];
        std::replace(line.begin(), line.end(), '*', 'W');
        std::replace(line.begin(), line.end(), ' ', 'B');
        expected.push_back(line);
    }
    expected.push_back(turnedAround(plain[rows + 1]));
    expected.push_back(turnedAround(plain[rows + 2]));
    expected.push_back("breadth");
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (converted[i] != expected[i])
            return "line " + std::to_string(i + 1) + ": " + testing::PrintToString(converted[i]) + " instead of "
                + testing::PrintToString(expected[i]);
    return {};
}

} // namespace

// Random and mutated plain-text mazes: the import always returns and leaves
// no temporary file; a conversion that succeeds gives, line for line, what
// the conversion's steps make of the input, and one that fails leaves the
// former converted file as it was.
TEST_F(ImportTest, RandomAndMutatedInputs)
{
    // The fixed seed makes the run repeat exactly; '*' is listed three times so it is drawn more
    // often.
    ByteMutator mutator(4242u, {"*", "*", "*", " ", ",", "\r\n", "\r", "\n", "#", "x", ".", "-", "+"});
    const std::string seed = readBytes(fixture("import/maze12x10.txt"));
    const auto file = input("fuzz.txt", "");
    const std::string former = "former maze\r\n";
    int converted = 0;
    for (int i = 0; i < 800; ++i) {
        // Every fifth input is 120 random bytes; the others are the fixture with three mutations.
        const std::string bytes = i % 5 == 4 ? mutator.randomBytes(120) : mutator.mutate(seed, 3);
        SCOPED_TRACE(testing::PrintToString(bytes));
        writeBytes(file, bytes);
        writeBytes(app.file("fuzz.mtf"), former);
        objMaze m;
        const bool result = m.ImportTextFiles(file);
        ASSERT_EQ(app.entries(), Names{"fuzz.mtf"});
        // An empty failure text goes with success, and only with success.
        ASSERT_EQ(m.lastFailure().empty(), result);
        if (!result) {
            ASSERT_EQ(readBytes(app.file("fuzz.mtf")), former);
            continue;
        }
        ++converted;
        // Both files are split by the model's line reader, so the comparison sees the lines the
        // way the import does.
        ASSERT_EQ(conversionMismatch(linesOf(file), linesOf(app.file("fuzz.mtf"))), "");
        ASSERT_TRUE(readBytes(app.file("fuzz.mtf")).ends_with("\r\n"));
        // What the main window then meets.
        m.readText(app.file("fuzz.mtf"));
        ASSERT_EQ(m.getPathSize(), 1);
    }
    // Many inputs must convert, so that the line-by-line checks above are actually run.
    EXPECT_GT(converted, 100) << "the mutations should leave many inputs convertible";
}
