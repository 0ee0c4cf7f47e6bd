#include "BenchApplication.h"
#include "LargestMaze.h"
#include "applicationFolder.h"
#include "frmMain.h"
#include "frmStatus.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#ifdef MAZE_SOLVER

namespace {

// Notes when a Status window is first shown and closes it right away.
class StatusWatch : public QObject {
public:
    QElapsedTimer clock;
    qint64 shownAtMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && shownAtMs < 0) {
            if (auto* status = qobject_cast<frmStatus*>(watched)) {
                shownAtMs = clock.elapsed();
                QTimer::singleShot(0, status, &QWidget::close);
            }
        }
        return false;
    }
};

} // namespace

// Solve of a 255 by 255 maze with the real solver, from the command (F8) to
// the Status window being shown, on a shown main window; the argument is the
// share of walls in percent. An open maze is searched through all 65,025
// cells, so its answer is as long as a 255 by 255 answer gets. The solve
// waits at least one 200 ms poll: per_poll is the time over that one poll,
// and own_work_ms what the solve spends beyond it (writing maze.in, starting
// the solver, reading the answer, the window).
static void BM_Solve255By255(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir folder;
    if (!folder.isValid() || !QFile::copy(QStringLiteral(MAZE_SOLVER), folder.filePath(QStringLiteral("maze.exe")))) {
        state.SkipWithError("no folder with the solver");
        return;
    }
    setApplicationFolder(QFile::encodeName(folder.path()).toStdString());
    frmMain w;
    buildLargestMaze(*w.maze, static_cast<int>(state.range(0)));
    w.Draw_Maze();
    if (!showOnScreen(w)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    QAction* solve = w.findChild<QAction*>(QStringLiteral("mnuRunSolve"));
    StatusWatch watch;
    qApp->installEventFilter(&watch);

    double total = 0;
    for (auto _ : state) {
        watch.shownAtMs = -1;
        watch.clock.start();
        solve->trigger();
        if (watch.shownAtMs < 0) {
            state.SkipWithError("the Status window was not shown");
            break;
        }
        state.SetIterationTime(static_cast<double>(watch.shownAtMs) / 1000.0);
        total += static_cast<double>(watch.shownAtMs);
        waitForScreen();
    }
    qApp->removeEventFilter(&watch);
    setApplicationFolder("");
    if (state.iterations() > 0) {
        const double meanMs = total / static_cast<double>(state.iterations());
        state.counters["per_poll"] = meanMs / 200.0;
        state.counters["own_work_ms"] = meanMs - 200.0;
    }
}
BENCHMARK(BM_Solve255By255)->Arg(0)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

#endif
