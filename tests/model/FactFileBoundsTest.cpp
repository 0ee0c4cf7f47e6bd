#include "FactFileTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

using namespace factfile;

namespace {

// The memory of this process that is in use (its resident set), in bytes.
long long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// About 1 MiB of copies of the line, each ended in CR LF: files of tens of
// MiB are written from it piece by piece, never held whole in memory.
std::string repeatedLine(const std::string& line)
{
    std::string chunk;
    while (chunk.size() < (1u << 20))
        chunk += line + "\r\n";
    return chunk;
}

void appendCopies(const std::string& file, const std::string& line, std::uintmax_t bytes)
{
    const std::string chunk = repeatedLine(line);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    for (std::uintmax_t written = 0; written < bytes; written += chunk.size())
        out << chunk;
}

const std::vector<std::string> largestMazeSize = {"numrows(255).", "numcols(255)."};

// An honest answer of the largest maze: every cell visited once.
std::string largestHonestAnswer()
{
    std::vector<std::string> lines = largestMazeSize;
    for (int row = 1; row <= 255; ++row)
        for (int column = 1; column <= 255; ++column)
            lines.push_back("visited(point(" + std::to_string(row) + "," + std::to_string(column) + ")).");
    return crlfLines(lines);
}

// Reads the file, about 1 MiB long at first, while another thread appends
// to it until the read returns (64 MiB at most). A read may see a line cut
// where the writer has got to; the lines are passed over however they are
// cut, since no part of them begins with a fact word.
bool readWhileAppended(objMaze& m, const std::string& file)
{
    const std::string chunk = repeatedLine("% no way out yet");
    writeBytes(file, crlfLines(largestMazeSize) + chunk);
    std::atomic<bool> readDone = false;
    std::thread solver([&] {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        for (std::uintmax_t appended = 0; !readDone && appended < (std::uintmax_t{64} << 20); appended += chunk.size())
            out << chunk << std::flush;
    });
    HangGuard guard;
    const bool read = m.readParsed(file, false);
    readDone = true;
    solver.join();
    return read;
}

} // namespace

// An honest search lists each cell once; the reader takes up to four times
// the maze's cells in each list and stops at the first line past that.
TEST(FactFileBoundsTest, ListsStopAtFourTimesTheCells)
{
    struct Case {
        const char* fixture;
        bool result;
        int pathSize, visitedSize;
        const char* failure;
    };
    const Case cases[] = {
        {"lists-at-bound.mpf", true, 36, 36, ""},
        {"visited-past-bound.mpf", false, 0, 36, "line 42 goes past 36 visited lines, 4 for each of the maze's 9 cells"},
        {"path-past-bound.mpf", false, 36, 0, "line 42 goes past 36 path lines, 4 for each of the maze's 9 cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        objMaze m;
        ExceptionLog log(m);
        EXPECT_EQ(m.readParsed(parsedFixture(c.fixture), false), c.result);
        EXPECT_EQ(m.lastFailure(), c.failure);
        EXPECT_TRUE(log.codes.empty()) << "the code table has no entry for this reason";
        EXPECT_EQ(m.getPathSize() - 1, c.pathSize);
        EXPECT_EQ(m.getVisitedSize() - 1, c.visitedSize);
        EXPECT_EQ(m.hasSolution(), c.result) << "a line after the failing one is not taken";
    }
}

// 64 MiB of lines after the size lines of the largest maze: the read stops
// early, and the memory stays near what an honest answer takes.
TEST(FactFileBoundsTest, HugeAnswerStopsEarlyInLittleMemory)
{
    struct Case {
        const char* line;
        const char* failure;
    };
    const Case cases[] = {
        {"visited(point(1,1)).", "line 260103 goes past 260100 visited lines, 4 for each of the maze's 65025 cells"},
        // Lines that no list counts: only the bytes stop them.
        {"wall(point(255,255)).", "the file is larger than 16 MiB"},
    };
    TempFolder folder;
    writeBytes(folder.file("honest.out"), largestHonestAnswer());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto file = folder.file("maze.out");
        writeBytes(file, crlfLines(largestMazeSize));
        appendCopies(file, c.line, std::uintmax_t{64} << 20);

        objMaze m;
        ASSERT_TRUE(m.readParsed(folder.file("honest.out"), false));
        const long long honestMemory = residentBytes();
        bool read = true;
        {
            HangGuard guard;
            read = m.readParsed(file, false);
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(m.lastFailure(), c.failure);
        EXPECT_LT(residentBytes() - honestMemory, 4 << 20) << "bytes more than after the honest answer";
    }
}

// A solver that goes on appending to its answer after putting it in place.
// Appending costs far less than reading and applying the lines, so the
// writer keeps ahead of the read; only a writer that the scheduler holds back
// long enough lets the read reach the end of the file, and then the attempt
// is made again. Without a bound every attempt follows the file to the
// writer's last byte and succeeds.
TEST(FactFileBoundsTest, AnswerThatGrowsWhileReadIsStopped)
{
    TempFolder folder;
    objMaze m;
    bool read = true;
    for (int attempt = 0; attempt < 5 && read; ++attempt)
        read = readWhileAppended(m, folder.file("maze.out"));
    EXPECT_FALSE(read);
    EXPECT_EQ(m.lastFailure(), "the file is larger than 16 MiB");
}
