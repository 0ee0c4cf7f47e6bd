#include "FileFloor.h"
#include "LargestMaze.h"
#include "objMaze.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

// maze-first-call WHAT [FILE]: makes one call in this fresh process and
// prints how long it took, in nanoseconds, so that the benchmarks can weigh
// what a first call costs (fresh memory, first use of the code) beside the
// floor measured the same way. WHAT is one of:
//   none          nothing: a process that only starts and ends
//   bytes         reads the file's bytes in blocks, the floor of the readers
//   wholeBytes    reads them into one buffer of the file's size
//   readParsed    objMaze::readParsed of the file
//   readText      objMaze::readText of the file
//   writeParsed   objMaze::writeParsed of the largest maze with 30 % walls
//   writeText     objMaze::writeText of the same maze
// The writers' maze is built before the clock starts.

namespace {

constexpr int wallPercent = 30;

bool timeCall(const std::function<bool()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    const bool done = call();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%lld\n", static_cast<long long>(ns.count()));
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string what = argv[1];
    if (what == "none")
        return 0;
    if (argc < 3)
        return 2;
    const std::string file = argv[2];
    if (what == "bytes")
        return timeCall([&] { return readSameBytes(file) >= 0; }) ? 0 : 1;
    if (what == "wholeBytes")
        return timeCall([&] { return readWholeFile(file) >= 0; }) ? 0 : 1;
    objMaze m;
    if (what == "readParsed")
        return timeCall([&] { return m.readParsed(file, false); }) ? 0 : 1;
    if (what == "readText")
        return timeCall([&] { return m.readText(file); }) ? 0 : 1;
    buildLargestMaze(m, wallPercent);
    if (what == "writeParsed")
        return timeCall([&] { return m.writeParsed(file, true); }) ? 0 : 1;
    if (what == "writeText")
        return timeCall([&] { return m.writeText(file); }) ? 0 : 1;
    return 2;
}
