#include "ByteMutator.h"
#include "FileTestSupport.h"
#include "MazeTestSupport.h"
#include "applicationFolder.h"

#include <gtest/gtest.h>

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
    void TearDown() override { setApplicationFolder(""); }

    std::string input(const std::string& name, const std::string& bytes)
    {
        const auto file = source.file(name);
        fs::create_directories(fs::path(file).parent_path());
        writeBytes(file, bytes);
        return file;
    }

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
        objMaze m;
        m.setRows(3);
        m.setSrchAlgorithm(srchDepth);
        ExceptionLog log(m);
        ASSERT_TRUE(m.ImportTextFiles(file));
        const auto output = app.file(name.substr(0, name.size() - 4) + ".mtf");
        EXPECT_EQ(readBytes(output), readBytes(fixture("import/maze12x10.mtf")));
        EXPECT_EQ(m.Rows(), 3);
        EXPECT_EQ(m.SrchAlgorithm(), srchDepth);
        EXPECT_TRUE(log.codes.empty());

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

// Each case finds a stale converted file of its name in the application's
// folder: the import replaces it also when it fails, with the lines it made.
TEST_F(ImportTest, ConvertsLineByLineAndKeepsWhatItWroteOnFailure)
{
    struct Case {
        const char* what;
        std::string plain;
        bool result;
        std::string converted;
    };
    const Case cases[] = {
        {"blank after the comma", "3, 2\r\n* *\r\n   \r\n1,1\r\n3,2\r\n", true, " 2 3\r\nWBW\r\nBBB\r\n1 1\r\n2 3\r\nbreadth\r\n"},
        {"other characters kept", "4,2\r\n#01x\r\n*\t \r\n1,1\r\n1,2\r\n", true, "2 4\r\n#01x\r\nW\tB\r\n1 1\r\n2 1\r\nbreadth\r\n"},
        {"short grid line kept short", "3,1\r\n*\r\n1,1\r\n1,1\r\n", true, "1 3\r\nW\r\n1 1\r\n1 1\r\nbreadth\r\n"},
        {"row count 0", "3,0\r\n1,1\r\n3,2\r\n***\r\n", true, "0 3\r\n1 1\r\n2 3\r\nbreadth\r\n"},
        {"row count below 0", "3,-1\r\n1,1\r\n3,2\r\n", true, "-1 3\r\n1 1\r\n2 3\r\nbreadth\r\n"},
        {"row count rounded half to even", "3, +2.5 \r\n***\r\n***\r\n1,1\r\n2,2\r\n", true, " +2.5  3\r\nWWW\r\nWWW\r\n1 1\r\n2 2\r\nbreadth\r\n"},
        {"carriage returns alone", "2,1\r**\r1,1\r2,1\r", true, "1 2\r\nWW\r\n1 1\r\n1 2\r\nbreadth\r\n"},
        {"no end after the exit", "2,1\r\n**\r\n1,1,9\r\n2,1", true, "1 2\r\nWW\r\n1,9 1\r\n1 2\r\nbreadth\r\n"},
        {"empty input", "", false, ""},
        {"size line without comma", "3 2\r\n***\r\n", false, ""},
        {"row count no number", "3,x\r\n***\r\n", false, "x 3\r\n"},
        {"row count with a blank inside", "3,1 0\r\n***\r\n", false, "1 0 3\r\n"},
        {"row count beyond 16 bits", "3,40000\r\n***\r\n", false, "40000 3\r\n"},
        {"input ends in the grid", "3,2\r\n***\r\n", false, "2 3\r\nWWW\r\n"},
        {"entry without comma", "3,1\r\n***\r\n11\r\n3,1\r\n", false, "1 3\r\nWWW\r\n"},
        {"exit missing", "3,1\r\n***\r\n1,1\r\n", false, "1 3\r\nWWW\r\n1 1\r\n"},
        {"exit without comma", "3,1\r\n***\r\n1,1\r\n\r\n", false, "1 3\r\nWWW\r\n1 1\r\n"},
        {"line feeds alone", "3,2\n***\n   \n1,1\n3,2\n", false, "2\n***\n   \n1,1\n3,2\n 3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(app.file("case.mtf"), "stale\r\n");
        objMaze m;
        ExceptionLog log(m);
        EXPECT_EQ(m.ImportTextFiles(input("case.txt", c.plain)), c.result);
        EXPECT_EQ(readBytes(app.file("case.mtf")), c.converted);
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
    const bool readResults[] = {false, false, true};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].plain);
        objMaze m;
        ASSERT_TRUE(m.ImportTextFiles(input("case.txt", cases[i].plain)));
        ExceptionLog log(m);
        EXPECT_EQ(m.readText(app.file("case.mtf")), readResults[i]);
        EXPECT_EQ(log.codes, cases[i].readCodes);
    }
}

TEST_F(ImportTest, OutputNameReplacesEveryTxtInExactCase)
{
    struct Case {
        std::string input, output;
    };
    const Case cases[] = {
        {"big.txt", "big.mtf"},     {"a.txt.txt", "a.mtf.mtf"}, {"x.txt/m.txt", "m.mtf"},
        {"BIG.TXT", "BIG.TXT"},     {"maze", "maze"},           {"a.txtt", "a.mtft"},
        {"Big.Txt", "Big.Txt"},
    };
    const std::string plain = "1,1\r\n*\r\n1,1\r\n1,1\r\n";
    const std::string converted = "1 1\r\nW\r\n1 1\r\n1 1\r\nbreadth\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto file = input(c.input, plain);
        objMaze m;
        EXPECT_TRUE(m.ImportTextFiles(file));
        EXPECT_EQ(app.entries(), Names{c.output});
        EXPECT_EQ(readBytes(app.file(c.output)), converted);
        EXPECT_EQ(readBytes(file), plain);
        fs::remove(app.file(c.output));
    }
}

TEST_F(ImportTest, RefusesToConvertAFileOntoItself)
{
    const std::string plain = "1,1\r\n*\r\n1,1\r\n1,1\r\n";
    writeBytes(app.file("BIG.TXT"), plain);
    fs::create_symlink(app.file("BIG.TXT"), source.file("BIG.TXT"));
    const std::string spellings[] = {app.file("BIG.TXT"), app.path() + "/./BIG.TXT", app.path() + "//BIG.TXT",
                                     source.file("BIG.TXT")};
    for (const auto& name : spellings) {
        SCOPED_TRACE(name);
        objMaze m;
        ExceptionLog log(m);
        EXPECT_FALSE(m.ImportTextFiles(name));
        EXPECT_EQ(readBytes(app.file("BIG.TXT")), plain);
        EXPECT_EQ(app.entries(), Names{"BIG.TXT"});
        EXPECT_TRUE(log.codes.empty());
    }
}

TEST_F(ImportTest, NothingToOpenCreatesNothing)
{
    objMaze m;
    ExceptionLog log(m);
    EXPECT_FALSE(m.ImportTextFiles(""));
    EXPECT_EQ(log.codes, Codes{excNoFileName});
    EXPECT_FALSE(m.ImportTextFiles(source.file("missing.txt")));
    EXPECT_FALSE(m.ImportTextFiles(source.path()));
    EXPECT_EQ(log.codes, Codes{excNoFileName});
    EXPECT_TRUE(app.entries().empty());

    // The application's folder cannot take the converted file.
    const auto file = input("big.txt", "1,1\r\n*\r\n1,1\r\n1,1\r\n");
    setApplicationFolder(app.file("missing"));
    EXPECT_FALSE(m.ImportTextFiles(file));
    EXPECT_TRUE(app.entries().empty());
    EXPECT_EQ(source.entries(), Names{"big.txt"});
}

// Random and mutated plain-text mazes: the import always returns, leaves no
// temporary file, and what it reports as converted is a whole maze text file
// that the reader takes as far as its lines allow.
TEST_F(ImportTest, RandomAndMutatedInputs)
{
    ByteMutator mutator(4242u, {"*", "*", "*", " ", ",", "\r\n", "\r", "\n", "#", "x", ".", "-", "+"});
    const std::string seed = readBytes(fixture("import/maze12x10.txt"));
    const auto file = input("fuzz.txt", "");
    int converted = 0;
    for (int i = 0; i < 800; ++i) {
        const std::string bytes = i % 5 == 4 ? mutator.randomBytes(120) : mutator.mutate(seed, 3);
        SCOPED_TRACE(testing::PrintToString(bytes));
        writeBytes(file, bytes);
        objMaze m;
        const bool result = m.ImportTextFiles(file);
        ASSERT_EQ(app.entries(), Names{"fuzz.mtf"});
        const auto output = readBytes(app.file("fuzz.mtf"));
        if (result) {
            ++converted;
            ASSERT_TRUE(output.ends_with("\r\nbreadth\r\n"));
        }
        // What the main window then meets.
        m.readText(app.file("fuzz.mtf"));
        ASSERT_EQ(m.getPathSize(), 1);
    }
    EXPECT_GT(converted, 100) << "the mutations should leave many inputs convertible";
}
