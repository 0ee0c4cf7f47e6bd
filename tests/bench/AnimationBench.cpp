#include "../BreadthFirstOrder.h"
#include "BenchApplication.h"
#include "frmMain.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int side = 255;
// The stretch of cells at the start and at the end of a run whose pace is
// compared: a run that slows down as it goes shows it here.
constexpr int stretch = 5000;

// A solver's answer for an open 255 by 255 maze with the entry in the top
// left corner and the exit in the bottom right one, searched breadth first:
// every cell is visited, in rising distance from the entry, so the painted
// cells move across the view in a widening front as a real search's do.
std::string writeBreadthFirstAnswer(const QTemporaryDir& folder)
{
    const std::string name = folder.filePath(QStringLiteral("maze.out")).toStdString();
    std::ofstream out(name, std::ios::binary);
    out << "numrows(" << side << ").\r\nnumcols(" << side << ").\r\nenter(point(1,1)).\r\nleave(point(" << side << ','
        << side << ")).\r\n";
    forEachCellBreadthFirst(side, [&out](int column, int row) {
        out << "visited(point(" << row + 1 << ',' << column + 1 << ")).\r\n";
    });
    out << "goalfound.\r\n";
    return name;
}

QAction* animateItem(const frmMain& w, int index)
{
    return w.findChild<QAction*>(QStringLiteral("mnuRunAnimateElements_%1").arg(index));
}

// Notes the time of every pass of the event loop that the animation lets run,
// which it does once after every position of the visited list: the event
// dispatcher says when it wakes for a pass, so nothing is added to the pass.
class StepClock : public QObject {
public:
    StepClock()
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] {
            if (armed_)
                stepNs.push_back(clock_.nsecsElapsed());
        });
    }
    void start(std::size_t expectedSteps)
    {
        stepNs.clear();
        stepNs.reserve(expectedSteps);
        armed_ = true;
        clock_.start();
    }
    // No step is noted after this; the clock runs on.
    void stopStepping() { armed_ = false; }
    qint64 elapsedNs() const { return clock_.nsecsElapsed(); }

    std::vector<qint64> stepNs; // when the pass after step k began, at [k - 1]

private:
    QElapsedTimer clock_;
    bool armed_ = false;
};

} // namespace

// One whole run of Start at delay 0 over the 65,025 positions of the visited
// list of a 255 by 255 maze (65,023 painted cells, the entry and the exit
// being skipped), on a shown window: each cell painted, its repaint on the
// screen and the pending events handled. per_cell is the time of one position
// over the whole run; first_us and last_us are that time over the first and
// over the last 5,000 positions, and last_to_first their ratio, which stays
// near 1 when the run keeps its pace to the end.
static void BM_AnimateEveryCellOf255By255(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir folder;
    frmMain w;
    if (!folder.isValid() || !w.maze->readParsed(writeBreadthFirstAnswer(folder), false)) {
        state.SkipWithError("the visited list could not be made");
        return;
    }
    const int steps = w.maze->getVisitedSize() - 1;
    w.AnimationDelay = 0;
    w.Draw_Maze();
    if (!showOnScreen(w)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    QAction* start = animateItem(w, 0);
    QAction* stop = animateItem(w, 2);
    StepClock clock;
    double firstNs = 0;
    double lastNs = 0;
    for (auto _ : state) {
        clock.start(static_cast<std::size_t>(steps));
        start->trigger();
        clock.stopStepping();
        waitForScreen();
        const qint64 endNs = clock.elapsedNs();
        state.PauseTiming();
        if (clock.stepNs.size() != static_cast<std::size_t>(steps)) {
            state.ResumeTiming();
            state.SkipWithError("the run did not step once per position");
            break;
        }
        firstNs += static_cast<double>(clock.stepNs[stretch - 1]);
        lastNs += static_cast<double>(endNs - clock.stepNs[static_cast<std::size_t>(steps - stretch - 1)]);
        stop->trigger();
        waitForScreen();
        state.ResumeTiming();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["per_cell"] = benchmark::Counter(static_cast<double>(steps) * runs,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (runs > 0 && firstNs > 0) {
        state.counters["first_us"] = firstNs / runs / stretch / 1000.0;
        state.counters["last_us"] = lastNs / runs / stretch / 1000.0;
        state.counters["last_to_first"] = lastNs / firstNs;
    }
}
BENCHMARK(BM_AnimateEveryCellOf255By255)->Unit(benchmark::kMillisecond)->UseRealTime();
