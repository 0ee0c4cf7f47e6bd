#include "BenchApplication.h"
#include "PictureBox.h"
#include "frmMain.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

// A 255 by 255 maze with every other row a wall, less one open cell per row.
void fillWithWalls(objMaze& m)
{
    m.setColumns(255);
    m.setRows(255);
    for (int y = 1; y < 255; y += 2)
        for (int x = 0; x < 254; ++x)
            m.setPointWall(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
}

} // namespace

// Into the view's picture alone, with no window shown.
static void BM_DrawMaze255By255WithWalls(benchmark::State& state)
{
    ensureApplication();
    frmMain w;
    fillWithWalls(*w.maze);
    for (auto _ : state)
        w.Draw_Maze();
    QApplication::processEvents();
}
BENCHMARK(BM_DrawMaze255By255WithWalls)->Unit(benchmark::kMillisecond);

// Draw_Maze on a shown window until the new picture is on the screen.
static void BM_DrawMazeOnScreen255By255WithWalls(benchmark::State& state)
{
    ensureApplication();
    frmMain w;
    fillWithWalls(*w.maze);
    w.Draw_Maze();
    if (!showOnScreen(w)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    for (auto _ : state) {
        w.Draw_Maze();
        waitForScreen();
    }
}
BENCHMARK(BM_DrawMazeOnScreen255By255WithWalls)->Unit(benchmark::kMillisecond)->UseRealTime();

// Clear of a drawn maze with walls on a shown window, until the cleared
// picture is on the screen. The maze is walled and drawn again between two
// clears, outside the time.
static void BM_ClearMazeOnScreen255By255WithWalls(benchmark::State& state)
{
    ensureApplication();
    frmMain w;
    if (!showOnScreen(w)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        fillWithWalls(*w.maze);
        w.Draw_Maze();
        waitForScreen();
        state.ResumeTiming();
        w.Clear_Maze();
        waitForScreen();
    }
}
BENCHMARK(BM_ClearMazeOnScreen255By255WithWalls)->Unit(benchmark::kMillisecond)->UseRealTime();

// One move with the left button held across the view, each painting one cell
// and marking it for repainting, with the repaint itself included.
static void BM_PaintOneCellDuringADrag(benchmark::State& state)
{
    ensureApplication();
    frmMain w;
    w.maze->setColumns(100);
    w.maze->setRows(100);
    w.Draw_Mesh(100, 100);
    w.show();
    QApplication::processEvents();
    auto* surface = w.findChild<PictureBox*>(QStringLiteral("picMaze"));
    const QPointF origin = QPointF(surface->contentsRect().topLeft());
    int step = 0;
    for (auto _ : state) {
        // Across the middle row (cells 6 pixels wide from x 46), cell after
        // cell, coming back at the end.
        const QPointF at = origin + QPointF(49 + (step++ % 100) * 6, 266);
        QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PaintOneCellDuringADrag)->Unit(benchmark::kMicrosecond);
