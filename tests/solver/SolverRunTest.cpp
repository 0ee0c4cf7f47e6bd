#include "../FolderWithoutNewFiles.h"
#include "FileTestSupport.h"
#include "SearchChecks.h"
#include "objMaze.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace searchcheck;
namespace fs = std::filesystem;

namespace {

// A private application folder holding a copy of the built maze.exe, which
// looks for maze.in beside itself.
class SolverFolder : public TempFolder {
public:
    explicit SolverFolder(const std::string& tag = "")
        : TempFolder("solver" + tag)
    {
        fs::copy_file(MAZE_SOLVER, file("maze.exe"));
    }

    struct Run {
        int status = -1;
        std::string errors;
    };

    // Starts maze.exe with no arguments from another working folder and
    // waits for it, collecting what it says on standard error. Given a
    // file-size limit, the solver runs under it with SIGXFSZ as a process
    // gets it by default, so that only the solver itself can set it aside.
    Run run(const std::string& workingFolder = fs::temp_directory_path().string(),
            std::optional<rlim_t> fileSizeLimit = std::nullopt) const
    {
        Run result;
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
            return result;
        const std::string program = file("maze.exe");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeEnds[1], STDERR_FILENO);
            if (::chdir(workingFolder.c_str()) != 0)
                ::_exit(126);
            if (fileSizeLimit) {
                const struct rlimit limit {*fileSizeLimit, *fileSizeLimit};
                if (::signal(SIGXFSZ, SIG_DFL) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    ::_exit(126);
            }
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        char buffer[512];
        for (ssize_t n; pid > 0 && (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            result.errors.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeEnds[0]);
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        return result;
    }
};

bool everyLineEndsWithCrLf(const std::string& bytes)
{
    if (!bytes.ends_with("\r\n"))
        return false;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if ((bytes[i] == '\r') != (i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            return false;
    return true;
}

std::int32_t codeOf(Kind kind)
{
    switch (kind) {
    case Kind::depth: return srchDepth;
    case Kind::astar: return srchAStar;
    case Kind::breadth: break;
    }
    return srchBreadth;
}

// The maze as the main window would hand it over. A wall under an end point
// stays, as a maze file may have it.
void writeInput(const std::string& file, const Picture& g, XY entry, XY exit, std::int32_t code)
{
    objMaze m;
    m.setRows(static_cast<std::uint8_t>(g.size()));
    m.setColumns(static_cast<std::uint8_t>(g[0].size()));
    for (int y = 0; y < m.Rows(); ++y)
        for (int x = 0; x < m.Columns(); ++x)
            if (!isOpen(g, {x, y}))
                m.setPointWall(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    auto at = [](XY p) {
        auto point = std::make_shared<Point>();
        point->setX(static_cast<std::uint8_t>(p.x));
        point->setY(static_cast<std::uint8_t>(p.y));
        return point;
    };
    // Placing an end point refuses a wall, and a wall refuses an end point:
    // the cells are opened for the placing, then given their kind directly.
    m.setPointBlnk(static_cast<std::uint8_t>(entry.x), static_cast<std::uint8_t>(entry.y));
    m.setPointBlnk(static_cast<std::uint8_t>(exit.x), static_cast<std::uint8_t>(exit.y));
    m.setEntryPoint(at(entry));
    m.setExitPoint(at(exit));
    if (!isOpen(g, entry))
        m.entryPoint()->setZ(cellWall);
    if (!isOpen(g, exit))
        m.exitPoint()->setZ(cellWall);
    m.setSrchAlgorithm(code);
    ASSERT_TRUE(m.writeParsed(file, false));
}

Picture pictureOf(objMaze& m)
{
    Picture rows(m.Rows(), std::string(m.Columns(), '.'));
    for (int y = 0; y < m.Rows(); ++y)
        for (int x = 0; x < m.Columns(); ++x)
            if (m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall)
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    return rows;
}

std::optional<XY> positionOf(const std::shared_ptr<Point>& p)
{
    if (!p)
        return std::nullopt;
    return XY{p->X(), p->Y()};
}

std::vector<XY> listOf(int size, const std::function<std::shared_ptr<Point>(int)>& at)
{
    std::vector<XY> points;
    for (int i = 0; i < size - 1; ++i)
        points.push_back({at(i)->X(), at(i)->Y()});
    return points;
}

struct MazeCase {
    const char* name;
    Picture picture;
    XY entry, exit;
};

Picture randomPicture(int columns, int rows, unsigned wallsInTen, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Picture g(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), '.'));
    for (auto& row : g)
        for (auto& cell : row)
            cell = random() % 10 < wallsInTen ? '#' : '.';
    g.front().front() = '.';
    g.back().back() = '.';
    return g;
}

std::vector<MazeCase> mazeCases()
{
    return {
        {"open", Picture(5, std::string(6, '.')), {0, 0}, {5, 4}},
        {"walled",
         {
             ".#...#....",
             ".#.#.#.##.",
             "...#...#..",
             "##.#####.#",
             "...#.....#",
             ".###.###..",
             "......#...",
         },
         {0, 0},
         {9, 6}},
        {"unsolvable",
         {
             "......",
             "...###",
             "...#..",
             "...#..",
         },
         {0, 0},
         {5, 3}},
        {"entry equal to exit", {"...", ".#.", "..."}, {2, 1}, {2, 1}},
        {"one by one", {"."}, {0, 0}, {0, 0}},
        {"largest open", Picture(255, std::string(255, '.')), {0, 0}, {254, 254}},
        {"largest walled", randomPicture(255, 255, 3, 99), {0, 0}, {254, 254}},
    };
}

} // namespace

// For every maze and search: the answer rebuilds the same maze, and its path
// and visited cells form a valid search of that kind.
TEST(SolverRunTest, AnswersReadBackIntoTheSameMazeWithAValidSearch)
{
    SolverFolder folder;
    for (const auto& c : mazeCases()) {
        for (const Kind kind : {Kind::breadth, Kind::depth, Kind::astar}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << nameOf(kind));
            fs::remove(folder.file("maze.out"));
            writeInput(folder.file("maze.in"), c.picture, c.entry, c.exit, codeOf(kind));
            const auto run = folder.run();
            ASSERT_EQ(run.status, 0) << run.errors;
            EXPECT_EQ(run.errors, "");
            EXPECT_EQ(folder.entries(), (std::vector<std::string>{"maze.exe", "maze.in", "maze.out"}));

            const std::string bytes = readBytes(folder.file("maze.out"));
            EXPECT_TRUE(everyLineEndsWithCrLf(bytes));

            objMaze answer;
            answer.setSrchAlgorithm(9);
            ASSERT_TRUE(answer.readParsed(folder.file("maze.out"), false));
            EXPECT_EQ(pictureOf(answer), c.picture);
            EXPECT_EQ(positionOf(answer.entryPoint()), c.entry);
            EXPECT_EQ(positionOf(answer.exitPoint()), c.exit);
            EXPECT_EQ(answer.SrchAlgorithm(), codeOf(kind));

            const auto path = listOf(answer.getPathSize(), [&](int i) { return answer.path(i); });
            const auto visited = listOf(answer.getVisitedSize(), [&](int i) { return answer.visited(i); });
            expectValidSearch(c.picture, c.entry, c.exit, kind, answer.hasSolution(), path, visited);

            const auto lines = linesOf(folder.file("maze.out"));
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "goalfound."), answer.hasSolution() ? 1 : 0);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(SolverRunTest, EntryEqualToExitIsItsOwnPath)
{
    SolverFolder folder;
    writeInput(folder.file("maze.in"), {"..", ".."}, {1, 0}, {1, 0}, srchDepth);
    ASSERT_EQ(folder.run().status, 0);
    objMaze answer;
    ASSERT_TRUE(answer.readParsed(folder.file("maze.out"), false));
    EXPECT_TRUE(answer.hasSolution());
    EXPECT_EQ(listOf(answer.getPathSize(), [&](int i) { return answer.path(i); }), (std::vector<XY>{{1, 0}}));
    EXPECT_EQ(listOf(answer.getVisitedSize(), [&](int i) { return answer.visited(i); }), (std::vector<XY>{{1, 0}}));
}

// A search word that names no search gets breadth first and an empty word
// back, so the reader of the answer keeps its own code.
TEST(SolverRunTest, UnknownSearchWordKeepsTheReadersCode)
{
    SolverFolder folder;
    writeInput(folder.file("maze.in"), {"...", "#.#", "..."}, {0, 0}, {2, 2}, 7);
    ASSERT_EQ(folder.run().status, 0);
    const auto lines = linesOf(folder.file("maze.out"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("search"); }), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "search()."), 1);
    objMaze answer;
    answer.setSrchAlgorithm(7);
    ASSERT_TRUE(answer.readParsed(folder.file("maze.out"), false));
    EXPECT_EQ(answer.SrchAlgorithm(), 7);
    const auto path = listOf(answer.getPathSize(), [&](int i) { return answer.path(i); });
    const auto visited = listOf(answer.getVisitedSize(), [&](int i) { return answer.visited(i); });
    expectValidSearch({"...", "#.#", "..."}, {0, 0}, {2, 2}, Kind::breadth, answer.hasSolution(), path, visited);
}

// The solver looks beside its own executable, not in its working folder.
TEST(SolverRunTest, ReadsTheInputBesideItsExecutable)
{
    SolverFolder folder;
    SolverFolder elsewhere("-elsewhere"); // holds a copy of its own; only its maze.in matters
    writeInput(folder.file("maze.in"), {".."}, {0, 0}, {1, 0}, srchBreadth);
    writeBytes(elsewhere.file("maze.in"), "garbage\r\n");
    const auto run = folder.run(elsewhere.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::exists(folder.file("maze.out")));
    EXPECT_FALSE(fs::exists(elsewhere.file("maze.out")));
}

// The answer is a new file renamed over an old one, never the old file
// rewritten in place, so no reader ever meets a half-written answer.
TEST(SolverRunTest, AnswerReplacesAnOldOneWhole)
{
    SolverFolder folder;
    writeBytes(folder.file("maze.out"), "old answer\r\n");
    fs::create_hard_link(folder.file("maze.out"), folder.file("old.out"));
    writeInput(folder.file("maze.in"), {".."}, {0, 0}, {1, 0}, srchBreadth);
    ASSERT_EQ(folder.run().status, 0);
    EXPECT_EQ(readBytes(folder.file("old.out")), "old answer\r\n");
    EXPECT_EQ(linesOf(folder.file("maze.out")).front(), "numrows(1).");
}

// Input it cannot answer: a message, a non-zero status and no maze.out, not
// even one left from an earlier run.
TEST(SolverRunTest, BadInputGivesAMessageAndNoAnswer)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        // Makes maze.in and gives the message expected after "maze.exe: ".
        std::function<std::string(const std::string& input)> make;
    };
    auto facts = [](Lines lines, std::string message) {
        return [lines, message](const std::string& input) {
            writeBytes(input, crlfLines(lines));
            return message;
        };
    };
    auto cannotBeRead = [](int error) { return std::string("maze.in cannot be read: ") + std::strerror(error); };
    std::vector<Case> cases = {
        {"no maze.in", [&](const std::string&) { return cannotBeRead(ENOENT); }},
        {"maze.in a link to itself",
         [&](const std::string& input) {
             fs::create_symlink("maze.in", input);
             return cannotBeRead(ELOOP);
         }},
        {"maze.in a folder",
         [](const std::string& input) {
             fs::create_directory(input);
             return std::string("maze.in cannot be read: it is not an ordinary file");
         }},
        {"no size facts", facts({"blank(point(1,1))", "enter(point(1,1))", "leave(point(1,1))"},
                                 "maze.in cannot be read: the file has no numrows or no numcols line")},
        {"no comma", facts({"numrows(2)", "numcols(2)", "wall(point(1 2))"}, "maze.in cannot be read: line 3 holds no comma")},
        {"size out of range",
         facts({"numrows(256)", "numcols(2)"}, "maze.in cannot be read: the file gives a size outside 1 to 255")},
        {"exit outside the grid", facts({"numrows(2)", "numcols(2)", "enter(point(1,1))", "leave(point(3,1))"},
                                         "maze.in cannot be read: line 4 names a cell outside the maze")},
        {"no entry", facts({"numrows(2)", "numcols(2)", "leave(point(2,2))"}, "maze.in names no entry point")},
        {"no exit", facts({"numrows(2)", "numcols(2)", "enter(point(1,1))"}, "maze.in names no exit point")},
    };
    if (::geteuid() != 0) { // root reads it all the same
        cases.push_back({"maze.in unreadable", [&](const std::string& input) {
                             facts({"numrows(1)", "numcols(1)"}, "")(input);
                             fs::permissions(input, fs::perms::none);
                             return cannotBeRead(EACCES);
                         }});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SolverFolder folder;
        const std::string expected = "maze.exe: " + c.make(folder.file("maze.in")) + "\n";
        const bool madeInput = fs::exists(fs::symlink_status(folder.file("maze.in")));
        writeBytes(folder.file("maze.out"), "numrows(1)\r\nnumcols(1)\r\ngoalfound.\r\n");
        const auto run = folder.run();
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.errors, expected);
        std::vector<std::string> entries{"maze.exe"};
        if (madeInput)
            entries.push_back("maze.in");
        EXPECT_EQ(folder.entries(), entries);
    }
}

// An answer that cannot be written: the message names the file and says
// why, in the writer's words or in the system's.
TEST(SolverRunTest, AnAnswerThatCannotBeWrittenSaysWhy)
{
    {
        SCOPED_TRACE("maze.out a folder");
        SolverFolder folder;
        writeInput(folder.file("maze.in"), {".."}, {0, 0}, {1, 0}, srchBreadth);
        fs::create_directory(folder.file("maze.out"));
        const auto run = folder.run();
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.errors, "maze.exe: maze.out could not be written to " + folder.file("maze.out")
                                  + ": it is not an ordinary file\n");
    }
    {
        // The answer of a 60 by 60 open maze is some 90 KB. The former
        // answer, seen through a second name, is never written into; its
        // name goes, as after every run without an answer.
        SCOPED_TRACE("the answer passes the file-size limit");
        SolverFolder folder;
        writeInput(folder.file("maze.in"), Picture(60, std::string(60, '.')), {0, 0}, {59, 59}, srchBreadth);
        writeBytes(folder.file("maze.out"), "old answer\r\n");
        fs::create_hard_link(folder.file("maze.out"), folder.file("old.out"));
        const auto run = folder.run(fs::temp_directory_path().string(), 8 * 1024);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, "maze.exe: maze.out could not be written to " + folder.file("maze.out") + ": "
                                  + std::strerror(EFBIG) + "\n");
        EXPECT_EQ(readBytes(folder.file("old.out")), "old answer\r\n");
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"maze.exe", "maze.in", "old.out"}));
    }
    SCOPED_TRACE("folder that takes no new file");
    SolverFolder folder;
    writeInput(folder.file("maze.in"), {".."}, {0, 0}, {1, 0}, srchBreadth);
    FolderWithoutNewFiles readOnly(folder.path());
    if (!readOnly.made())
        GTEST_SKIP() << "this file system cannot keep new files out of a folder for root";
    const auto run = folder.run();
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.errors, "maze.exe: maze.out could not be written to " + folder.file("maze.out") + ": "
                              + std::strerror(FolderWithoutNewFiles::refusal()) + "\n");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"maze.exe", "maze.in"}));
}

// A maze file may put the entry or the exit on a wall. The search starts on
// the entry and may end on the exit all the same, exactly as if their cells
// were open, while every other wall stays closed; the answer keeps the walls.
TEST(SolverRunTest, EndPointsOnWallsAreOpenToTheSearch)
{
    struct Case {
        const char* name;
        Picture walled; // the maze as drawn, with walls under the end points
        XY entry, exit;
    };
    const Case cases[] = {
        {"entry on a wall", {"#..#", ".#..", "...."}, {0, 0}, {3, 2}},
        {"exit on a wall", {"...#", "##.#", "...#"}, {0, 0}, {3, 2}},
        {"both on walls, one cell apart", {"##.", "..."}, {0, 0}, {1, 0}},
        {"walled in but for the end points", {"###", "###"}, {0, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        for (const Kind kind : {Kind::breadth, Kind::depth, Kind::astar}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << nameOf(kind));
            Picture opened = c.walled;
            opened[static_cast<std::size_t>(c.entry.y)][static_cast<std::size_t>(c.entry.x)] = '.';
            opened[static_cast<std::size_t>(c.exit.y)][static_cast<std::size_t>(c.exit.x)] = '.';

            SolverFolder folder;
            writeInput(folder.file("maze.in"), c.walled, c.entry, c.exit, codeOf(kind));
            const auto run = folder.run();
            ASSERT_EQ(run.status, 0) << run.errors;

            objMaze answer;
            ASSERT_TRUE(answer.readParsed(folder.file("maze.out"), false));
            EXPECT_EQ(pictureOf(answer), c.walled);
            EXPECT_EQ(positionOf(answer.entryPoint()), c.entry);
            EXPECT_EQ(positionOf(answer.exitPoint()), c.exit);
            const auto path = listOf(answer.getPathSize(), [&](int i) { return answer.path(i); });
            const auto visited = listOf(answer.getVisitedSize(), [&](int i) { return answer.visited(i); });
            expectValidSearch(opened, c.entry, c.exit, kind, answer.hasSolution(), path, visited);
            if (HasFatalFailure())
                return;
        }
    }
}
