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
