#include "ByteMutator.h"
#include "FactFileTestSupport.h"

#include <gtest/gtest.h>

using namespace factfile;

namespace {

// Texts that the reader gives meaning to, so that mutations often build
// lines that reach deep into it instead of being passed over.
const std::vector<std::string> factTokens = {
    "blank(point(", "wall(point(", "path(point(", "visited(point(", "enter(point(", "leave(point(",
    "search(", "goalfound", "numrows(", "numcols(", "True", "False", ",", ")", ").", "))", "(",
    "0", "1", "2", "3", "9", "255", "256", "257", "-1", "1e2", "2.5", "1d1", "1e999", "-", "+", ".",
    " ", "\t", "\n", "\r", "\r\n", "depth", "breadth", "astar", "astart", "\xff", std::string(1, '\0'),
};

// A file of random fact-like lines, half of them with size lines first.
std::string randomFactFile(ByteMutator& mutator)
{
    std::string bytes;
    if (mutator.below(2) == 0)
        bytes += "numrows(" + mutator.number() + ")\r\nnumcols(" + mutator.number() + ")\r\n";
    for (std::size_t lines = mutator.below(40); lines > 0; --lines)
        bytes += mutator.tokenLine() + (mutator.below(10) == 0 ? "\n" : "\r\n");
    return bytes;
}

// What every read must leave, whatever the file held.
void expectSoundMaze(objMaze& m)
{
    ASSERT_GE(m.Rows(), 1);
    ASSERT_GE(m.Columns(), 1);
    for (const auto& end : {m.entryPoint(), m.exitPoint()})
        if (end) {
            EXPECT_LT(end->X(), m.Columns());
            EXPECT_LT(end->Y(), m.Rows());
        }
    for (int i = 0; i < m.getPathSize() - 1; ++i)
        ASSERT_NE(m.path(i), nullptr);
    for (int i = 0; i < m.getVisitedSize() - 1; ++i)
        ASSERT_NE(m.visited(i), nullptr);
    EXPECT_EQ(m.path(m.getPathSize() - 1), nullptr);
    for (int y = 0; y < m.Rows(); ++y)
        for (int x = 0; x < m.Columns(); ++x) {
            const auto kind = m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
            ASSERT_TRUE(kind == cellWall || kind == cellBlank);
        }
}

// A maze that a read accepted writes a file that reads back into the same maze.
void expectRoundTrip(objMaze& m, const TempFolder& folder)
{
    if (!m.entryPoint() || !m.exitPoint())
        return;
    ASSERT_TRUE(m.writeParsed(folder.file("again.mpf"), true));
    objMaze back;
    ASSERT_TRUE(back.readParsed(folder.file("again.mpf"), true));
    EXPECT_EQ(pictureOf(back), pictureOf(m));
    EXPECT_EQ(positionOf(back.entryPoint()), positionOf(m.entryPoint()));
    EXPECT_EQ(positionOf(back.exitPoint()), positionOf(m.exitPoint()));
    if (m.SrchAlgorithm() >= srchBreadth && m.SrchAlgorithm() <= srchAStar) {
        EXPECT_EQ(back.SrchAlgorithm(), m.SrchAlgorithm());
    }
}

} // namespace

// Mutated and random fact files: the reader must neither crash nor hang, and
// whatever it accepts or stops at must leave a maze that holds together.
TEST(FactFileRobustnessTest, MutatedAndRandomFilesLeaveASoundMaze)
{
    const std::vector<std::string> seeds = {
        readBytes(parsedFixture("worked-example.mpf")),
        readBytes(parsedFixture("no-comma.mpf")),
        crlfLines({"numrows(3).", "numcols(4).", "wall(point(2,2)).", "enter(point(1,1)).", "leave(point(3,4)).",
                   "search(astar).", "path(point(1,1)).", "path(point(1,2)).", "visited(point(1,1)).",
                   "visited(point(2,1)).", "goalfound."}),
    };
    ASSERT_FALSE(seeds[0].empty());
    TempFolder folder;
    ByteMutator mutator(0x6d617a65, factTokens);
    objMaze m; // kept across reads, so former end points and sizes take part
    int accepted = 0;
    for (int round = 0; round < 2500; ++round) {
        const std::string bytes = mutator.below(4) == 0 ? randomFactFile(mutator)
                                                        : mutator.mutate(seeds[mutator.below(seeds.size())], 6);
        writeBytes(folder.file("fuzz.mpf"), bytes);
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << testing::PrintToString(bytes));

        const bool result = m.readParsed(folder.file("fuzz.mpf"), false);
        expectSoundMaze(m);
        if (result) {
            ++accepted;
            expectRoundTrip(m, folder);
        }
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
    // The mutations must reach the accepting paths too, not only the stops.
    EXPECT_GT(accepted, 100);
}
