/*
 * Times writing and reading the model's parsed fact file for a 255 by 255 maze and, when
 * MAZE_SOLVER is defined, a whole run of the solver program on an open maze of that size. Each
 * benchmark works in a folder under the temporary folder named after the process id, which the
 * local BenchFolder empties on construction and removes on destruction. makeLargestMaze gives
 * every benchmark the same walls, since they come from a fixed seed.
 */
#include "objMaze.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

class BenchFolder {
public:
    explicit BenchFolder(const std::string& name)
        : path_(fs::temp_directory_path() / ("maze-bench-" + std::to_string(::getpid()) + "-" + name))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchFolder() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Coordinates pass through uint8_t, so only 0 to 255 keep their value; 254 is the largest used
// here.
std::shared_ptr<Point> pointAt(int x, int y)
{
    auto p = std::make_shared<Point>();
    p->setX(static_cast<std::uint8_t>(x));
    p->setY(static_cast<std::uint8_t>(y));
    return p;
}

// The largest maze, a third of its cells walls (none when walled is false),
// entry at the top left and exit at the bottom right.
void makeLargestMaze(objMaze& m, bool walled)
{
    m.setRows(255);
    m.setColumns(255);
    // With the fixed seed 2024, the same cells are walled on every run, so timings stay
    // comparable.
    std::mt19937 random(2024);
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x)
            if (walled && random() % 3 == 0)
                m.setPointWall(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    // The two corners are opened after the walls, since the draw may have walled them.
    m.setPointBlnk(0, 0);
    m.setPointBlnk(254, 254);
    m.setEntryPoint(pointAt(0, 0));
    m.setExitPoint(pointAt(254, 254));
}

} // namespace

static void BM_WriteFactFile255By255(benchmark::State& state)
{
    BenchFolder folder("write");
    objMaze m;
    makeLargestMaze(m, true);
    for (auto _ : state)
        if (!m.writeParsed(folder.file("maze.mpf"), true))
            state.SkipWithError("the fact file could not be written");
}
BENCHMARK(BM_WriteFactFile255By255)->Unit(benchmark::kMillisecond);

static void BM_ReadFactFile255By255(benchmark::State& state)
{
    BenchFolder folder("read");
    objMaze source;
    makeLargestMaze(source, true);
    // The file is written once before the loop, and each iteration reads it again into the same
    // objMaze.
    source.writeParsed(folder.file("maze.mpf"), true);
    objMaze m;
    for (auto _ : state)
        if (!m.readParsed(folder.file("maze.mpf"), true))
            state.SkipWithError("the fact file could not be read");
}
BENCHMARK(BM_ReadFactFile255By255)->Unit(benchmark::kMillisecond);

#ifdef MAZE_SOLVER
// The solver's whole run on the largest open maze, from the start of the
// process until it has ended with maze.out renamed into place. The argument
// is the algorithm code of the search.
static void BM_SolverRun255By255Open(benchmark::State& state)
{
    BenchFolder folder("solver");
    // The solver runs from a copy in the folder, beside the maze.in written below.
    fs::copy_file(MAZE_SOLVER, folder.file("maze.exe"));
    objMaze m;
    makeLargestMaze(m, false);
    m.setSrchAlgorithm(static_cast<std::int32_t>(state.range(0)));
    m.writeParsed(folder.file("maze.in"), false);
    const std::string program = folder.file("maze.exe");
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    for (auto _ : state) {
        // maze.out is removed outside the timing, so each run starts without the last run's
        // answer.
        state.PauseTiming();
        fs::remove(folder.file("maze.out"));
        state.ResumeTiming();
        pid_t pid = 0;
        int status = 0;
        // A failed spawn, a wrong pid, a death by signal or a nonzero exit skips the benchmark and
        // ends the loop. UseRealTime below makes the wait count, because the child's CPU time is
        // not this process's.
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0
            || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("maze.exe did not answer");
            break;
        }
    }
    // After the loop, maze.out must exist from the last run.
    if (!fs::exists(folder.file("maze.out")))
        state.SkipWithError("maze.exe left no maze.out");
}
BENCHMARK(BM_SolverRun255By255Open)->Arg(srchBreadth)->Arg(srchDepth)->Arg(srchAStar)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
