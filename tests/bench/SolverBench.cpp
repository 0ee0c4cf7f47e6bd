#include "BenchFolder.h"
#include "FileFloor.h"
#include "LargestMaze.h"
#include "MazeSearch.h"
#include "MazeSolver.h"
#include "RunProgram.h"
#include "objMaze.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

// The solver on the largest maze with 30 % walls, beside its floor measured
// in the same iteration: what any solver must at least spend to read the
// same maze.in, search, and put the same answer in place durably (and, for a
// process, to start one). to_floor is the run's time over the floor's; the
// floor's parts are shown as well. The argument is the algorithm code.

namespace fs = std::filesystem;

namespace {

constexpr int wallPercent = 30;

double secondsOf(const std::function<void()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

SearchKind searchKindOf(std::int32_t code)
{
    return code == srchDepth ? SearchKind::depthFirst : code == srchAStar ? SearchKind::aStar : SearchKind::breadthFirst;
}

// maze.in of the largest maze beside a copy of maze.exe, the grid to search
// and the bytes of the answer, all made once.
class SolverSetting {
public:
    explicit SolverSetting(std::int32_t code)
        : folder_("solver")
        , kind_(searchKindOf(code))
        , search_(searchOf(code))
    {
        fs::copy_file(MAZE_SOLVER, folder_.file("maze.exe"));
        answer_ = ready_ ? wholeFile(folder_.file("maze.out")) : std::string();
        ready_ = ready_ && !answer_.empty();
    }
    bool ready() const { return ready_; }
    std::string file(const std::string& name) const { return folder_.file(name); }
    std::string folder() const { return folder_.path(); }

    // The parts of the floor, each in seconds.
    double read() const { return secondsOf([this] { readSameBytes(file("maze.in")); }); }
    double search() const
    {
        return secondsOf([this] { benchmark::DoNotOptimize(search_.run(kind_, {0, 0}, {254, 254})); });
    }
    double write() const { return secondsOf([this] { replaceDurably(file("maze.floor.out"), answer_); }); }

private:
    MazeSearch searchOf(std::int32_t code)
    {
        objMaze m;
        buildLargestMaze(m, wallPercent);
        m.setSrchAlgorithm(code);
        ready_ = m.writeParsed(folder_.file("maze.in"), false) && MazeSolver(folder_.path()).solve();
        std::vector<bool> open;
        for (int y = 0; y < m.Rows(); ++y)
            for (int x = 0; x < m.Columns(); ++x)
                open.push_back(m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellBlank);
        return MazeSearch(m.Columns(), m.Rows(), std::move(open));
    }

    BenchFolder folder_;
    bool ready_ = false;
    SearchKind kind_;
    MazeSearch search_;
    std::string answer_;
};

struct FloorParts {
    double start = 0;
    double read = 0;
    double search = 0;
    double write = 0;
    double sum() const { return start + read + search + write; }
};

void report(benchmark::State& state, double runSeconds, const FloorParts& floor)
{
    if (state.iterations() == 0 || floor.sum() <= 0)
        return;
    const double perIterationMs = 1000.0 / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor.sum() * perIterationMs;
    if (floor.start > 0)
        state.counters["start_ms"] = floor.start * perIterationMs;
    state.counters["read_ms"] = floor.read * perIterationMs;
    state.counters["search_ms"] = floor.search * perIterationMs;
    state.counters["write_ms"] = floor.write * perIterationMs;
    state.counters["to_floor"] = runSeconds / floor.sum();
}

// False, and the benchmark skipped, when the setting could not be made.
bool prepared(benchmark::State& state, const SolverSetting& setting)
{
    if (!setting.ready())
        state.SkipWithError("no maze.in and answer to measure with");
    return setting.ready();
}

} // namespace

// maze.exe's whole run, from the start of its process until it has ended with
// maze.out renamed into place: every run is a first run in a fresh process.
static void BM_SolverProcess255By255(benchmark::State& state)
{
    SolverSetting setting(static_cast<std::int32_t>(state.range(0)));
    if (!prepared(state, setting))
        return;
    const std::string program = setting.file("maze.exe");
    double runSeconds = 0;
    FloorParts floor;
    for (auto _ : state) {
        fs::remove(setting.file("maze.out"));
        bool answered = false;
        const double seconds = secondsOf([&] { answered = runProgram({program}); });
        if (!answered || !fs::exists(setting.file("maze.out"))) {
            state.SkipWithError("maze.exe did not answer");
            break;
        }
        state.SetIterationTime(seconds);
        runSeconds += seconds;
        floor.start += secondsOf([] { runProgram({MAZE_FIRST_CALL, "none"}); });
        floor.read += setting.read();
        floor.search += setting.search();
        floor.write += setting.write();
    }
    report(state, runSeconds, floor);
}
BENCHMARK(BM_SolverProcess255By255)->Arg(srchBreadth)->Arg(srchDepth)->Arg(srchAStar)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same work again and again in this process, with a warm heap: the
// solver's own reading, search and writing, without the process around it.
static void BM_SolverWarm255By255(benchmark::State& state)
{
    SolverSetting setting(static_cast<std::int32_t>(state.range(0)));
    if (!prepared(state, setting))
        return;
    double runSeconds = 0;
    FloorParts floor;
    for (auto _ : state) {
        bool answered = false;
        const double seconds = secondsOf([&] { answered = MazeSolver(setting.folder()).solve(); });
        if (!answered) {
            state.SkipWithError("the solver did not answer");
            break;
        }
        state.SetIterationTime(seconds);
        runSeconds += seconds;
        floor.read += setting.read();
        floor.search += setting.search();
        floor.write += setting.write();
    }
    report(state, runSeconds, floor);
}
BENCHMARK(BM_SolverWarm255By255)->Arg(srchBreadth)->Arg(srchDepth)->Arg(srchAStar)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
