#include "BenchApplication.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// A solver's answer for an open 255 by 255 maze whose search visited every
// cell, row by row, from the entry in the top left corner to the exit in the
// bottom right one.
std::string writeAnswerVisitingEveryCell(const QTemporaryDir& folder)
{
    const std::string name = folder.filePath(QStringLiteral("maze.out")).toStdString();
    std::ofstream out(name, std::ios::binary);
    out << "numrows(255).\r\nnumcols(255).\r\nenter(point(1,1)).\r\nleave(point(255,255)).\r\n";
    for (int row = 1; row <= 255; ++row)
        for (int column = 1; column <= 255; ++column)
            out << "visited(point(" << row << ',' << column << ")).\r\n";
    out << "goalfound.\r\n";
    return name;
}

QAction* animateItem(const frmMain& w, int index)
{
    return w.findChild<QAction*>(QStringLiteral("mnuRunAnimateElements_%1").arg(index));
}

} // namespace

// One whole run of Start at delay 0 over the 65,025 visited cells of a 255 by
// 255 maze, on a shown window: each cell painted, its rectangle repainted and
// the pending events handled. per_cell is the time of one cell.
static void BM_AnimateEveryCellOf255By255(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir folder;
    frmMain w;
    if (!folder.isValid() || !w.maze->readParsed(writeAnswerVisitingEveryCell(folder), false)) {
        state.SkipWithError("the visited list could not be made");
        return;
    }
    const int cells = w.maze->getVisitedSize() - 1;
    w.AnimationDelay = 0;
    w.Draw_Maze();
    w.show();
    QApplication::processEvents();
    QAction* start = animateItem(w, 0);
    QAction* stop = animateItem(w, 2);
    for (auto _ : state) {
        start->trigger();
        state.PauseTiming();
        stop->trigger();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["per_cell"] = benchmark::Counter(static_cast<double>(cells) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimateEveryCellOf255By255)->Unit(benchmark::kMillisecond)->UseRealTime();
