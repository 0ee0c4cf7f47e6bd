#include "FileTestSupport.h"
#include "LineReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

const std::string longestLine(LineReader::maxLineLength, 'a');

// A file of more than 2^31 lines (2 GiB of carriage returns) is too large to
// read in a test, so its line numbers are kept right by the count's type.
static_assert(std::numeric_limits<decltype(std::declval<const LineReader&>().lineNumber())>::max()
                  > std::numeric_limits<std::int32_t>::max(),
              "line numbers past 2^31 overflow");

} // namespace

TEST(LineReaderTest, SplitsAtCrAndCrLfOnly)
{
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a\nb\n"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\xe9t\xe9\r\n", {"\xe9t\xe9"}},
        // A line as long as allowed, and a CR LF split between two blocks
        // of the read.
        {longestLine + "\r\n" + longestLine.substr(2) + "\r\nb", {longestLine, longestLine.substr(2), "b"}},
        {std::string(65535, 'x') + "\r\nb", {std::string(65535, 'x'), "b"}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 20)));
        const auto file = folder.file("lines.txt");
        writeBytes(file, c.bytes);
        EXPECT_EQ(linesOf(file), c.lines);
        LineReader reader(file);
        std::string line;
        while (reader.readLine(line)) {
        }
        EXPECT_FALSE(reader.failed());
        EXPECT_EQ(reader.lineNumber(), static_cast<int>(c.lines.size()));
    }
}

// Only an ordinary file is opened, and the open never waits: a pipe without
// a writer and an endless device are refused at once.
TEST(LineReaderTest, OpensOnlyOrdinaryFiles)
{
    struct Case {
        const char* what;
        std::function<std::string(const TempFolder&)> prepare;
        const char* failure;
    };
    const Case cases[] = {
        {"missing", [](const TempFolder& f) { return f.file("missing.mtf"); }, "No such file or directory"},
        {"a named pipe", [](const TempFolder& f) {
             ::mkfifo(f.file("pipe.mtf").c_str(), 0600);
             return f.file("pipe.mtf");
         }, "it is not an ordinary file"},
        {"/dev/zero", [](const TempFolder&) { return std::string("/dev/zero"); }, "it is not an ordinary file"},
        {"a folder", [](const TempFolder& f) { return f.path(); }, "it is not an ordinary file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const auto file = c.prepare(folder);
        HangGuard guard;
        LineReader reader(file);
        EXPECT_FALSE(reader.isOpen());
        EXPECT_TRUE(reader.failed());
        EXPECT_EQ(reader.failure(), c.failure);
        std::string line;
        EXPECT_FALSE(reader.readLine(line));
    }
}

// A line longer than any the formats use ends the read as a failure, also in
// a file far larger than memory; a read error is a failure too, not the end.
TEST(LineReaderTest, OverlongLineAndReadErrorFail)
{
    struct Case {
        const char* what;
        std::function<std::string(const TempFolder&)> prepare;
        Lines linesBefore;
        std::string failure;
    };
    const Case cases[] = {
        {"one byte over", [](const TempFolder& f) {
             writeBytes(f.file("long.mtf"), "first\r\n" + longestLine + "a\r\nlast\r\n");
             return f.file("long.mtf");
         }, {"first"}, "line 2 is longer than 65536 bytes"},
        {"a 16 GiB file of code-0 bytes", [](const TempFolder& f) {
             writeBytes(f.file("huge.mtf"), "");
             fs::resize_file(f.file("huge.mtf"), std::uintmax_t{16} << 30);
             return f.file("huge.mtf");
         }, {}, "line 1 is longer than 65536 bytes"},
        // An ordinary file to fstat whose first read fails.
        {"read error", [](const TempFolder&) { return std::string("/proc/self/mem"); }, {}, "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        LineReader reader(c.prepare(folder));
        ASSERT_TRUE(reader.isOpen());
        Lines lines;
        std::string line;
        while (reader.readLine(line))
            lines.push_back(line);
        EXPECT_EQ(lines, c.linesBefore);
        EXPECT_TRUE(reader.failed());
        EXPECT_EQ(reader.failure(), c.failure);
        EXPECT_FALSE(reader.readLine(line)) << "nothing more is read after a failure";
    }
}

// A bound on the bytes is counted as they are read, not taken from the size
// at the open, so a file that grows while it is read is stopped too; a file
// of exactly the bound reads whole.
TEST(LineReaderTest, ByteBoundStopsTheRead)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string appendedAfterFirstLine;
        Lines lines;
        std::string failure;
    };
    const std::string tenLines = crlfLines(Lines(10, "12345678"));
    const Case cases[] = {
        {"at the bound", tenLines, "", Lines(10, "12345678"), ""},
        {"one byte over", tenLines + "x", "", {}, "the file is larger than 100 bytes"},
        {"growing past it", tenLines.substr(0, 60), tenLines.substr(0, 50), Lines(6, "12345678"),
         "the file is larger than 100 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const auto file = folder.file("bound.txt");
        writeBytes(file, c.bytes);
        LineReader reader(file, 100);
        Lines lines;
        std::string line;
        while (reader.readLine(line)) {
            if (lines.empty())
                std::ofstream(file, std::ios::binary | std::ios::app) << c.appendedAfterFirstLine;
            lines.push_back(line);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(reader.failure(), c.failure);
    }
}
