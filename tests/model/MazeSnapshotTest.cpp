#include "FactFileTestSupport.h"
#include "MazeSnapshot.h"

#include <gtest/gtest.h>

using namespace factfile;
using Lines = std::vector<std::string>;

namespace {

// Everything of a maze that a restore must bring back, the end points'
// object identity included.
struct MazeState {
    Lines picture;
    const Point* entry;
    const Point* exit;
    std::optional<XY> entryAt;
    std::optional<XY> exitAt;
    std::int32_t algorithm;
    bool solved;
    bool entryChanged;
    bool exitChanged;
    std::vector<XY> path;
    std::vector<XY> visited;
    bool operator==(const MazeState&) const = default;
};

MazeState stateOf(objMaze& m)
{
    return {pictureOf(m),        m.entryPoint().get(), m.exitPoint().get(), positionOf(m.entryPoint()),
            positionOf(m.exitPoint()), m.SrchAlgorithm(), m.hasSolution(), m.entryPointChanged(),
            m.exitPointChanged(), pathOf(m),          visitedOf(m)};
}

// A solved 3 by 4 maze with both lists filled, algorithm A*, both placement
// flags set: a read changes every part of it.
void giveSolvedState(objMaze& m, const TempFolder& folder)
{
    const std::string answer = folder.file("earlier.out");
    writeBytes(answer, crlfLines({"numrows(3).", "numcols(4).", "wall(point(1,3)).", "wall(point(2,1)).",
                                  "enter(point(1,1)).", "leave(point(3,4)).", "search(astar).", "path(point(1,1)).",
                                  "path(point(1,2)).", "visited(point(1,1)).", "goalfound."}));
    ASSERT_TRUE(m.readParsed(answer, false));
    m.setEntryPointChanged(true);
    m.setExitPointChanged(true);
}

} // namespace

// Answers that the reader rejects at different points: a restore undoes all
// that the read changed before it stopped.
TEST(MazeSnapshotTest, RestoreUndoesARejectedRead)
{
    struct Case {
        const char* name;
        Lines answer;
    };
    const Case cases[] = {
        {"no size facts", {"path(point(2,2)).", "goalfound."}},
        {"size out of range", {"numrows(0).", "numcols(4)."}},
        {"no comma after the size facts", {"numrows(2).", "numcols(2).", "wall(point(1,1)).", "goalfound.",
                                           "enter(point(2 2))."}},
        {"position outside the grid", {"numrows(5).", "numcols(5).", "search(depth).", "visited(point(1,1)).",
                                       "leave(point(6,1))."}},
    };
    // true: a resize left the end points on cells of the former grid.
    for (const bool formerGrid : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (formerGrid ? ", former grid" : ""));
            TempFolder folder;
            objMaze m;
            giveSolvedState(m, folder);
            if (formerGrid)
                m.setColumns(5);
            const MazeState before = stateOf(m);
            const std::string answer = folder.file("maze.out");
            writeBytes(answer, crlfLines(c.answer));

            const MazeSnapshot snapshot(m);
            EXPECT_FALSE(m.readParsed(answer, false));
            EXPECT_NE(stateOf(m), before) << "the rejected read changed nothing to undo";
            snapshot.restore();

            EXPECT_EQ(stateOf(m), before);
        }
    }
}

// The copy is not a view of the maze: edits made after it are undone, and
// the restored entry is the grid's own cell again, which a wall may not take.
TEST(MazeSnapshotTest, RestoreUndoesEditsAndKeepsTheEndPointsOnTheGrid)
{
    TempFolder folder;
    objMaze m;
    giveSolvedState(m, folder);
    const MazeState before = stateOf(m);
    const MazeSnapshot snapshot(m);

    ASSERT_TRUE(m.setPointWall(3, 0));
    ASSERT_TRUE(m.setPointBlnk(2, 0));
    m.setEntryPoint(nullptr);
    m.setSrchAlgorithm(srchBreadth);
    m.setExitPointChanged(false);
    m.Init();
    snapshot.restore();

    EXPECT_EQ(stateOf(m), before);
    ExceptionLog log(m);
    EXPECT_FALSE(m.setPointWall(m.entryPoint()->X(), m.entryPoint()->Y()));
    EXPECT_EQ(log.codes, std::vector<std::int32_t>{excEndPointWall});
}
