/*
 * Times writing and reading the text format of one 255 by 255 maze. Each benchmark uses its own
 * file in the temporary folder, named with the process id, and removes that file when its loop
 * ends.
 */
#include "objMaze.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A 255 by 255 maze with a wall on every third cell and both end points set.
void buildLargestMaze(objMaze& m)
{
    m.setRows(255);
    m.setColumns(255);
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x)
            if ((x + y) % 3 == 0)
                m.setPointWall(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    auto entry = std::make_shared<Point>();
    entry->setX(1);
    m.setEntryPoint(entry);
    // For the exit, 254 + 254 = 508, which leaves 1 when divided by 3, so its cell was left open.
    auto exit = std::make_shared<Point>();
    exit->setX(254);
    exit->setY(254);
    m.setExitPoint(exit);
}

std::string benchFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("maze-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

} // namespace

static void BM_WriteText255By255(benchmark::State& state)
{
    objMaze m;
    buildLargestMaze(m);
    const auto file = benchFile("write.mtf");
    for (auto _ : state)
        if (!m.writeText(file))
            state.SkipWithError("writeText failed");
    std::filesystem::remove(file);
}
BENCHMARK(BM_WriteText255By255)->Unit(benchmark::kMillisecond);

static void BM_ReadText255By255(benchmark::State& state)
{
    const auto file = benchFile("read.mtf");
    {
        objMaze written;
        buildLargestMaze(written);
        if (!written.writeText(file)) {
            state.SkipWithError("writeText failed");
            return;
        }
    }
    objMaze m;
    for (auto _ : state)
        if (!m.readText(file))
            state.SkipWithError("readText failed");
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadText255By255)->Unit(benchmark::kMillisecond);
