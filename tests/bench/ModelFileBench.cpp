#include "../EndedProcess.h"
#include "BenchFolder.h"
#include "FileFloor.h"
#include "LargestMaze.h"
#include "MazeSolver.h"
#include "RunProgram.h"
#include "objMaze.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The model's readers and writers on the largest maze, each beside the time
// to read the same bytes, measured in the same iteration. Two floors: the
// bytes read through one 64 KiB block as the line reader takes them
// (floor_ms, to_floor: the operation's time over the floor's), and read into
// one buffer of the file's size (whole_ms, to_whole), which in a fresh
// process also pays for that much fresh memory.

namespace {

constexpr int wallPercent = 30;

enum FileCase { writeParsedCase, readParsedCase, readAnswerCase, writeTextCase, readTextCase };

struct CaseInfo {
    const char* operation; // as maze-first-call names it
    const char* label;
    const char* fileName;
};

const CaseInfo cases[] = {
    {"writeParsed", "writeParsed of a saved maze (.mpf)", "maze.mpf"},
    {"readParsed", "readParsed of a saved maze (.mpf)", "maze.mpf"},
    {"readParsed", "readParsed of the solver's answer (maze.out)", "maze.out"},
    {"writeText", "writeText (.mtf)", "maze.mtf"},
    {"readText", "readText (.mtf)", "maze.mtf"},
};

// Every file of the cases, made once: the maze saved in both formats, and
// the solver's answer for it.
class CaseFiles {
public:
    CaseFiles()
        : folder_("files")
    {
        buildLargestMaze(maze, wallPercent);
        ready_ = maze.writeParsed(folder_.file("maze.mpf"), true) && maze.writeText(folder_.file("maze.mtf"))
            && maze.writeParsed(folder_.file("maze.in"), false) && MazeSolver(folder_.path()).solve();
    }
    bool ready() const { return ready_; }
    std::string file(FileCase c) const { return folder_.file(cases[c].fileName); }

    objMaze maze;

private:
    BenchFolder folder_;
    bool ready_ = false;
};

double secondsOf(const std::function<bool()>& call, bool& done)
{
    const auto start = std::chrono::steady_clock::now();
    done = call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::function<bool()> operationOf(FileCase c, objMaze& maze, const std::string& file)
{
    switch (c) {
    case writeParsedCase:
        return [&maze, file] { return maze.writeParsed(file, true); };
    case readParsedCase:
    case readAnswerCase:
        return [&maze, file] { return maze.readParsed(file, false); };
    case writeTextCase:
        return [&maze, file] { return maze.writeText(file); };
    case readTextCase:
        return [&maze, file] { return maze.readText(file); };
    }
    return {};
}

struct Floors {
    double block = 0;
    double whole = 0;
};

void reportAgainstFloors(benchmark::State& state, double operationSeconds, const Floors& floors)
{
    if (state.iterations() == 0 || floors.block <= 0 || floors.whole <= 0)
        return;
    const double perIterationMs = 1000.0 / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floors.block * perIterationMs;
    state.counters["to_floor"] = operationSeconds / floors.block;
    state.counters["whole_ms"] = floors.whole * perIterationMs;
    state.counters["to_whole"] = operationSeconds / floors.whole;
}

// The nanoseconds that maze-first-call printed for one call in a fresh
// process; negative when it failed.
double firstCallSeconds(const std::string& operation, const std::string& file)
{
    std::string printed;
    long long ns = -1;
    if (!runProgram({MAZE_FIRST_CALL, operation, file}, &printed)
        || std::from_chars(printed.data(), printed.data() + printed.size(), ns).ec != std::errc() || ns < 0)
        return -1;
    return static_cast<double>(ns) / 1e9;
}

// Labels the benchmark with its case; false, and the benchmark skipped, when
// the files could not be made.
bool prepared(benchmark::State& state, FileCase c, const CaseFiles& files)
{
    state.SetLabel(cases[c].label);
    if (!files.ready())
        state.SkipWithError("the files could not be made");
    return files.ready();
}

// Fills the folder with names of the shape that a dead save's leftovers
// have, each a folder, a FIFO or a link in turn: none of them is the
// writer's to open. False when one could not be made.
bool crowdWithLeftoverShapes(const BenchFolder& folder, int names)
{
    const std::string start = ".maze-save." + std::to_string(endedProcess()) + ".";
    for (int i = 0; i < names; ++i) {
        const std::string name = folder.file(start + std::to_string(i));
        const int made = i % 3 == 0 ? ::mkdir(name.c_str(), 0755)
                       : i % 3 == 1 ? ::mkfifo(name.c_str(), 0644)
                                    : ::symlink("maze.mtf", name.c_str());
        if (made != 0)
            return false;
    }
    return true;
}

} // namespace

// A save into a folder that holds 20,000 names of a dead save's leftovers
// that are no ordinary files, beside the same save into an empty folder in
// the same iteration (empty_ms, to_empty): the listing tells the clearing
// to pass them over.
static void BM_SaveBesideLeftoverShapes(benchmark::State& state)
{
    constexpr int crowd = 20000;
    objMaze maze;
    buildLargestMaze(maze, wallPercent);
    const BenchFolder empty("save-empty");
    const BenchFolder crowded("save-crowded");
    if (!crowdWithLeftoverShapes(crowded, crowd)) {
        state.SkipWithError("the crowded folder could not be made");
        return;
    }
    double crowdedSeconds = 0;
    double emptySeconds = 0;
    for (auto _ : state) {
        bool savedBesideNothing = false;
        bool savedInTheCrowd = false;
        emptySeconds += secondsOf([&] { return maze.writeText(empty.file("maze.mtf")); }, savedBesideNothing);
        const double seconds = secondsOf([&] { return maze.writeText(crowded.file("maze.mtf")); }, savedInTheCrowd);
        if (!savedBesideNothing || !savedInTheCrowd) {
            state.SkipWithError("a save failed");
            break;
        }
        state.SetIterationTime(seconds);
        crowdedSeconds += seconds;
    }
    if (state.iterations() == 0 || emptySeconds <= 0)
        return;
    state.counters["empty_ms"] = emptySeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["to_empty"] = crowdedSeconds / emptySeconds;
}
BENCHMARK(BM_SaveBesideLeftoverShapes)->UseManualTime()->Unit(benchmark::kMillisecond);

// Called again and again in this process: the heap and the caches are warm.
static void BM_ModelFileWarm(benchmark::State& state)
{
    const auto c = static_cast<FileCase>(state.range(0));
    CaseFiles files;
    if (!prepared(state, c, files))
        return;
    // The writers write the maze that the files were made from; the readers
    // read into a maze of their own.
    objMaze reader;
    const bool writes = c == writeParsedCase || c == writeTextCase;
    const auto operation = operationOf(c, writes ? files.maze : reader, files.file(c));
    double operationSeconds = 0;
    Floors floors;
    for (auto _ : state) {
        bool blockRead = false;
        bool wholeRead = false;
        bool done = false;
        floors.block += secondsOf([&] { return readSameBytes(files.file(c)) > 0; }, blockRead);
        floors.whole += secondsOf([&] { return readWholeFile(files.file(c)) > 0; }, wholeRead);
        const double seconds = secondsOf(operation, done);
        if (!blockRead || !wholeRead || !done) {
            state.SkipWithError(done ? "the floor's read failed" : "the operation failed");
            break;
        }
        state.SetIterationTime(seconds);
        operationSeconds += seconds;
    }
    reportAgainstFloors(state, operationSeconds, floors);
}
BENCHMARK(BM_ModelFileWarm)->DenseRange(writeParsedCase, readTextCase)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first call in a fresh process, beside the first read of the same bytes
// in another fresh process: what a user's first save or open costs.
static void BM_ModelFileFirstCall(benchmark::State& state)
{
    const auto c = static_cast<FileCase>(state.range(0));
    CaseFiles files;
    if (!prepared(state, c, files))
        return;
    double operationSeconds = 0;
    Floors floors;
    for (auto _ : state) {
        const double block = firstCallSeconds("bytes", files.file(c));
        const double whole = firstCallSeconds("wholeBytes", files.file(c));
        const double seconds = firstCallSeconds(cases[c].operation, files.file(c));
        if (block < 0 || whole < 0 || seconds < 0) {
            state.SkipWithError("maze-first-call failed");
            break;
        }
        state.SetIterationTime(seconds);
        operationSeconds += seconds;
        floors.block += block;
        floors.whole += whole;
    }
    reportAgainstFloors(state, operationSeconds, floors);
}
BENCHMARK(BM_ModelFileFirstCall)->DenseRange(writeParsedCase, readTextCase)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10);
