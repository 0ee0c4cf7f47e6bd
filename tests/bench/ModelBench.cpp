/*
 * Times the model's resize to 255 by 255 and a full getPoint scan of its 65,025 cells.
 */
#include "objMaze.h"

#include <benchmark/benchmark.h>

static void BM_ResizeTo255By255(benchmark::State& state)
{
    objMaze m;
    for (auto _ : state) {
        // Every iteration after the first sets a size the maze already has.
        m.setRows(255);
        m.setColumns(255);
        benchmark::DoNotOptimize(m.Rows());
    }
}
BENCHMARK(BM_ResizeTo255By255)->Unit(benchmark::kMillisecond);

static void BM_GetPointScan255By255(benchmark::State& state)
{
    objMaze m;
    m.setRows(255);
    m.setColumns(255);
    for (auto _ : state) {
        long open = 0;
        for (int y = 0; y < 255; ++y)
            for (int x = 0; x < 255; ++x)
                open += m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
        // DoNotOptimize keeps the results in use, so the calls cannot be dropped.
        benchmark::DoNotOptimize(open);
    }
}
BENCHMARK(BM_GetPointScan255By255)->Unit(benchmark::kMicrosecond);
