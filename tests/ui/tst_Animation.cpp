#include "UiTestSupport.h"

#include "frmAnimationDelay.h"
#include "frmNewWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <functional>
#include <map>
#include <vector>

using DialogTest::ModalScript;
using namespace UiTest;

namespace {

// The answer of maze.exe to a breadth-first solve of a 5 by 5 maze: 13
// visited cells, the entry (row 1, column 1) first and the exit (row 5,
// column 5) last, with a path of 9 cells.
constexpr int visitedCount = 13;
constexpr std::uint32_t grey = 0x808080;

void loadSolvedMaze(frmMain& w)
{
    QVERIFY(w.maze->readParsed(MAZE_FIXTURES "/animation/solved-5x5.mpf", false));
    QCOMPARE(w.maze->getVisitedSize() - 1, visitedCount);
    w.AnimationDelay = 0;
    w.Draw_Maze();
}

const QImage& picture(const frmMain& w)
{
    return frmMainTestAccess::picMaze(w)->image();
}

QAction* animateItem(const frmMain& w, int index)
{
    return menuItem(w, QStringLiteral("mnuRunAnimateElements_%1").arg(index));
}

void start(const frmMain& w)
{
    animateItem(w, 0)->trigger();
}

void pause(const frmMain& w)
{
    animateItem(w, 1)->trigger();
}

void stop(const frmMain& w)
{
    animateItem(w, 2)->trigger();
}

bool editingEnabled(const frmMain& w)
{
    return menuItem(w, "mnuDrawElements_0")->isEnabled() && menuItem(w, "mnuFileOpen")->isEnabled();
}

// One letter per position of the visited list for what its cell shows:
// v in `visited`, e the entry's colour, x the exit's, . white, ? anything else.
QString marks(const frmMain& w, std::uint32_t visited)
{
    QString shown;
    for (int i = 0; i <= w.maze->getVisitedSize() - 2; ++i) {
        const auto p = w.maze->visited(i);
        const QColor colour = cellColour(w, p->Y(), p->X());
        if (colour == painted(visited))
            shown += 'v';
        else if (colour == painted(w.EntryClr))
            shown += 'e';
        else if (colour == painted(w.ExitClr))
            shown += 'x';
        else if (colour == QColor(Qt::white))
            shown += '.';
        else
            shown += '?';
    }
    return shown;
}

QString marks(const frmMain& w)
{
    return marks(w, w.VisitedClr);
}

// The marks once the first `done` positions of the list have been animated.
QString animatedUpTo(const frmMain& w, int done)
{
    QString expected;
    for (int i = 0; i <= w.maze->getVisitedSize() - 2; ++i) {
        const auto p = w.maze->visited(i);
        if (p->equals(w.maze->entryPoint()))
            expected += 'e';
        else if (p->equals(w.maze->exitPoint()))
            expected += 'x';
        else
            expected += i < done ? 'v' : '.';
    }
    return expected;
}

std::vector<int> counting(int from, int to)
{
    std::vector<int> values;
    for (int i = from; i <= to; ++i)
        values.push_back(i);
    return values;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs each time the animation lets pending events run, so once after every
// cell: a queued call that queues itself again. Step 1 comes after the first
// cell. At each step it notes visitedIndex and what the list's cells show,
// then runs the action given for that step, if any.
class CellSteps : public QObject {
public:
    explicit CellSteps(frmMain& w)
        : w_(w)
    {
    }

    // The next step is queued before the action runs, so that a run which the
    // action starts inside the running one is counted as well.
    void at(int step, std::function<void()> action) { actions_[step] = {std::move(action), true}; }
    // No step is counted until the action has returned: for an action that
    // opens a modal window, whose own event loop would run the steps.
    void atWithStepsHeld(int step, std::function<void()> action) { actions_[step] = {std::move(action), false}; }

    // Runs command (Start, ...) with the steps counted meanwhile.
    void during(const std::function<void()>& command)
    {
        armed_ = true;
        queue();
        command();
        armed_ = false;
    }

    std::vector<int> indexes;
    std::vector<QString> shown;
    std::vector<qint64> times; // ms since the counting began, at each step
    qint64 afterLastAction = -1;
    // Runs at every step, after the step was noted, with the step's number.
    std::function<void(int)> eachStep;

private:
    struct Action {
        std::function<void()> run;
        bool countMeanwhile = true;
    };

    void queue()
    {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(this, [this] { step(); }, Qt::QueuedConnection);
    }

    void step()
    {
        pending_ = false;
        if (!armed_)
            return;
        if (!clock_.isValid())
            clock_.start();
        times.push_back(clock_.elapsed());
        indexes.push_back(frmMainTestAccess::visitedIndex(w_));
        shown.push_back(marks(w_));
        if (eachStep)
            eachStep(static_cast<int>(indexes.size()));
        const auto action = actions_.find(static_cast<int>(indexes.size()));
        if (action == actions_.end()) {
            queue();
            return;
        }
        if (action->second.countMeanwhile)
            queue();
        action->second.run();
        afterLastAction = clock_.elapsed();
        if (armed_)
            queue();
    }

    frmMain& w_;
    std::map<int, Action> actions_;
    bool armed_ = false;
    bool pending_ = false;
    QElapsedTimer clock_;
};

// File New through its dialog, with that many rows and columns.
void newMaze(frmMain& w, int rows, int columns)
{
    ModalScript script;
    script.on<frmNewWindow>([rows, columns](frmNewWindow* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtRows"))->setText(QString::number(rows));
        d->findChild<QLineEdit*>(QStringLiteral("txtCol"))->setText(QString::number(columns));
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    menuItem(w, "mnuFileNew")->trigger();
    QVERIFY(script.finished());
    QCOMPARE(int(w.maze->Rows()), rows);
}

// How many pixels of the view outside the grid, frame lines included, show
// anything but the background.
int paintedOutsideTheGrid(const frmMain& w)
{
    const MeshGeometry& mesh = frmMainTestAccess::mesh(w);
    const PictureBox* surface = frmMainTestAccess::picMaze(w);
    const QRect grid(QPoint(int(mesh.meshLeft), int(mesh.meshTop)),
                     QPoint(int(mesh.meshLeft) + mesh.cellWidth * w.maze->Columns(),
                            int(mesh.meshTop) + mesh.cellHeight * w.maze->Rows()));
    const QImage& shown = surface->image();
    const QRgb background = surface->backColor().rgb();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (!grid.contains(x, y) && shown.pixel(x, y) != background)
                ++count;
        }
    }
    return count;
}

enum class Route { Menu, Toolbar, Keys };

// Start, Pause or Stop (0, 1, 2) as the user gives it.
void command(frmMain& w, int index, Route route)
{
    static const char* const keys[] = {"animate", "pause", "stop"};
    static const Qt::Key functionKeys[] = {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7};
    switch (route) {
    case Route::Menu:
        animateItem(w, index)->trigger();
        break;
    case Route::Toolbar: {
        auto* toolbar = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QTest::mouseClick(toolbar->widgetForAction(toolbarButton(w, keys[index])), Qt::LeftButton);
        break;
    }
    case Route::Keys:
        QTest::keyClick(&w, functionKeys[index]);
        break;
    }
}

// One showing of the delay dialog from the main window's menu: the text the
// box showed, then the text typed and how the dialog was left.
enum class Ending { Ok, Cancel, CloseBox };

QString setDelayThroughTheMenu(frmMain& w, const QString& typed, Ending ending, bool* ended = nullptr)
{
    QString shown;
    ModalScript script;
    script.on<frmAnimationDelay>([&](frmAnimationDelay* d) {
        shown = d->txtDelay->text();
        d->txtDelay->selectAll();
        QTest::keyClick(d->txtDelay, Qt::Key_Backspace);
        QTest::keyClicks(d->txtDelay, typed);
        switch (ending) {
        case Ending::Ok:
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
            break;
        case Ending::Cancel:
            QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
            break;
        case Ending::CloseBox:
            DialogTest::closeByCloseBox(d);
            break;
        }
    });
    animateItem(w, 4)->trigger();
    if (ended)
        *ended = script.finished() && !script.timedOut();
    return shown;
}

} // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(std::vector<int>)

class tst_Animation : public QObject {
    Q_OBJECT
private slots:
    void startRunsToTheEndAndStaysFinishedUntilStop();
    void pauseThenStartGoesOnAtTheNextCell_data();
    void pauseThenStartGoesOnAtTheNextCell();
    void pauseAfterTheLastCellThenStartPaintsNothing();
    void stopRedrawsTheMazeAndRestoresTheDrawMode();
    void startWithNothingToAnimateFinishesAtOnce_data();
    void startWithNothingToAnimateFinishesAtOnce();
    void pauseWhileIdleDisablesEditing();
    void furtherStartsDuringARunRepaintTheWholeList_data();
    void furtherStartsDuringARunRepaintTheWholeList();
    void pauseDuringASecondPassEndsEveryPass();
    void listAndEndPointsAreReadAtEveryCell();
    void aDelayChangedDuringARunCountsFromTheNextCell();
    void commandsReachTheAnimation_data();
    void commandsReachTheAnimation();
    void eachCellRepaintsOnlyItsRectangle();
    void theScreenFollowsEveryCellInOrder();

    void delayDialogThroughTheMainWindow();

    void showPathPaintsThePathBetweenTheEndPoints();
    void showPathWithAnEndPointUnsetPaintsNoPath();
    void refreshRedrawsThePlainMaze();
    void nothingIsPaintedOutsideAShrunkenGrid();

    void closingTheWindowDuringARunEndsIt_data();
    void closingTheWindowDuringARunEndsIt();
};

void tst_Animation::startRunsToTheEndAndStaysFinishedUntilStop()
{
    frmMain w;
    loadSolvedMaze(w);
    CellSteps steps(w);
    steps.during([&] { start(w); });

    // One step per cell, the entry and the exit included, each seeing the
    // cells before it painted and none after it.
    QCOMPARE(steps.indexes, counting(1, visitedCount));
    for (int k = 1; k <= visitedCount; ++k)
        QCOMPARE(steps.shown[k - 1], animatedUpTo(w, k));
    QCOMPARE(marks(w), QString("evvvvvvvvvvvx"));

    // Finished: the cells stay, the position is back at the first cell, and
    // editing stays off.
    QVERIFY(frmMainTestAccess::bAnimating(w));
    QCOMPARE(frmMainTestAccess::visitedIndex(w), 0);
    QVERIFY(!editingEnabled(w));
    QCOMPARE(frmMainTestAccess::drawMode(w), modeNone);
    QVERIFY(!menuItem(w, "mnuRunResultRefresh")->isEnabled());
    QVERIFY(!menuItem(w, "mnuRunPath")->isEnabled());

    // Start again from finished: the whole list once more, over itself.
    CellSteps again(w);
    again.during([&] { start(w); });
    QCOMPARE(again.indexes, counting(1, visitedCount));
    QCOMPARE(again.shown.front(), animatedUpTo(w, visitedCount));

    stop(w);
    QVERIFY(editingEnabled(w));
    QCOMPARE(frmMainTestAccess::drawMode(w), modeWall);
}

void tst_Animation::pauseThenStartGoesOnAtTheNextCell_data()
{
    QTest::addColumn<int>("k");
    QTest::newRow("after the entry") << 1;
    QTest::newRow("in the middle") << 6;
    QTest::newRow("before the exit") << visitedCount - 1;
}

void tst_Animation::pauseThenStartGoesOnAtTheNextCell()
{
    QFETCH(int, k);
    frmMain w;
    loadSolvedMaze(w);
    CellSteps steps(w);
    steps.at(k, [&] { pause(w); });
    steps.during([&] { start(w); });

    // The run ends at the Pause given after cell k: no further cell.
    QCOMPARE(steps.indexes, counting(1, k));
    QCOMPARE(marks(w), animatedUpTo(w, k));
    QVERIFY(!frmMainTestAccess::bAnimating(w));
    QCOMPARE(frmMainTestAccess::visitedIndex(w), k);
    QVERIFY(!editingEnabled(w));

    CellSteps resumed(w);
    resumed.during([&] { start(w); });
    QCOMPARE(resumed.indexes, counting(k + 1, visitedCount));
    QCOMPARE(resumed.shown.front(), animatedUpTo(w, k + 1));
    QCOMPARE(marks(w), animatedUpTo(w, visitedCount));
    QCOMPARE(frmMainTestAccess::visitedIndex(w), 0);
}

void tst_Animation::pauseAfterTheLastCellThenStartPaintsNothing()
{
    frmMain w;
    loadSolvedMaze(w);
    CellSteps steps(w);
    steps.at(visitedCount, [&] { pause(w); });
    steps.during([&] { start(w); });
    QCOMPARE(frmMainTestAccess::visitedIndex(w), visitedCount);

    // Nothing is left: no cell, and the position goes back to the first.
    w.VisitedClr = grey;
    CellSteps empty(w);
    empty.during([&] { start(w); });
    QVERIFY(empty.indexes.empty());
    QCOMPARE(marks(w, 0xFF00FF), animatedUpTo(w, visitedCount));
    QCOMPARE(frmMainTestAccess::visitedIndex(w), 0);

    CellSteps again(w);
    again.during([&] { start(w); });
    QCOMPARE(again.indexes, counting(1, visitedCount));
    QCOMPARE(marks(w, grey), animatedUpTo(w, visitedCount));
}

void tst_Animation::stopRedrawsTheMazeAndRestoresTheDrawMode()
{
    frmMain w;
    loadSolvedMaze(w);
    const QImage plainMaze = picture(w).copy();
    menuItem(w, "mnuDrawElements_2")->trigger();
    QCOMPARE(frmMainTestAccess::drawMode(w), modeExit);
    menuItem(w, "mnuRunPath")->trigger();
    QVERIFY(picture(w) != plainMaze);

    CellSteps steps(w);
    steps.at(5, [&] { stop(w); });
    steps.during([&] { start(w); });

    QCOMPARE(steps.indexes, counting(1, 5));
    // Neither the path nor a visited cell is left.
    QCOMPARE(picture(w), plainMaze);
    QVERIFY(!frmMainTestAccess::bAnimating(w));
    QVERIFY(frmMainTestAccess::bStopped(w));
    QCOMPARE(frmMainTestAccess::visitedIndex(w), 0);
    QVERIFY(editingEnabled(w));
    QVERIFY(menuItem(w, "mnuRunPath")->isEnabled());
    QCOMPARE(frmMainTestAccess::drawMode(w), modeExit);

    // The next Start begins at the first cell.
    CellSteps next(w);
    next.during([&] { start(w); });
    QCOMPARE(next.indexes, counting(1, visitedCount));
}

void tst_Animation::startWithNothingToAnimateFinishesAtOnce_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("empty list") << "list";
    QTest::newRow("entry unset") << "entry";
    QTest::newRow("exit unset") << "exit";
}

void tst_Animation::startWithNothingToAnimateFinishesAtOnce()
{
    QFETCH(QString, what);
    frmMain w;
    loadSolvedMaze(w);
    if (what == "list")
        w.maze->Init();
    else if (what == "entry")
        w.maze->setEntryPoint(nullptr);
    else
        w.maze->setExitPoint(nullptr);
    w.Draw_Maze();
    const QImage before = picture(w).copy();

    CellSteps steps(w);
    steps.during([&] { start(w); });
    QVERIFY(steps.indexes.empty());
    QCOMPARE(picture(w), before);
    QVERIFY(frmMainTestAccess::bAnimating(w));
    QCOMPARE(frmMainTestAccess::visitedIndex(w), 0);
    QVERIFY(!editingEnabled(w));

    stop(w);
    QVERIFY(editingEnabled(w));
    QCOMPARE(frmMainTestAccess::drawMode(w), modeWall);
}

void tst_Animation::pauseWhileIdleDisablesEditing()
{
    frmMain w;
    loadSolvedMaze(w);
    menuItem(w, "mnuDrawElements_3")->trigger();
    const QImage before = picture(w).copy();

    pause(w);
    QVERIFY(!frmMainTestAccess::bAnimating(w));
    QCOMPARE(frmMainTestAccess::visitedIndex(w), 0);
    QVERIFY(!editingEnabled(w));
    QCOMPARE(frmMainTestAccess::drawMode(w), modeNone);
    QCOMPARE(picture(w), before);
    // A second Pause changes nothing, not even the mode kept aside.
    pause(w);
    QCOMPARE(frmMainTestAccess::savedDrawMode(w), modeBlank);

    CellSteps steps(w);
    steps.during([&] { start(w); });
    QCOMPARE(steps.indexes, counting(1, visitedCount));
    stop(w);
    QCOMPARE(frmMainTestAccess::drawMode(w), modeBlank);
}

void tst_Animation::furtherStartsDuringARunRepaintTheWholeList_data()
{
    QTest::addColumn<std::vector<int>>("startsAt");
    QTest::addColumn<std::vector<int>>("expected");
    // A Start after cell k begins a pass inside the running one at k; when it
    // has finished, the outer pass goes on from the first cell. Each Start
    // so adds one whole pass.
    const std::vector<int> pass = counting(1, visitedCount);
    QTest::newRow("one Start after cell 4") << std::vector<int>{4} << pass + pass;
    QTest::newRow("a Start after the last cell") << std::vector<int>{visitedCount} << pass + pass;
    // The second Start comes in the pass that the first one began.
    QTest::newRow("two Starts") << std::vector<int>{2, 12} << pass + pass + pass;
}

void tst_Animation::furtherStartsDuringARunRepaintTheWholeList()
{
    QFETCH(std::vector<int>, startsAt);
    QFETCH(std::vector<int>, expected);
    frmMain w;
    loadSolvedMaze(w);
    CellSteps steps(w);
    for (int k : startsAt) {
        steps.at(k, [&] {
            // Painted in grey from here on: only a whole pass more paints
            // the cells before k again.
            w.VisitedClr = grey;
            start(w);
        });
    }
    steps.during([&] { start(w); });

    QCOMPARE(steps.indexes, expected);
    QCOMPARE(marks(w, grey), animatedUpTo(w, visitedCount));
    QVERIFY(frmMainTestAccess::bAnimating(w));
    QCOMPARE(frmMainTestAccess::visitedIndex(w), 0);
}

void tst_Animation::pauseDuringASecondPassEndsEveryPass()
{
    frmMain w;
    loadSolvedMaze(w);
    CellSteps steps(w);
    steps.at(3, [&] { start(w); });
    steps.at(7, [&] { pause(w); });
    steps.during([&] { start(w); });

    QCOMPARE(steps.indexes, counting(1, 7));
    QVERIFY(!frmMainTestAccess::bAnimating(w));
    QCOMPARE(frmMainTestAccess::visitedIndex(w), 7);
    QCOMPARE(marks(w), animatedUpTo(w, 7));
}

void tst_Animation::listAndEndPointsAreReadAtEveryCell()
{
    {
        // After cell 3 the exit moves onto the cell at position 8, which the
        // run then skips, while the former exit is painted like any cell.
        frmMain w;
        loadSolvedMaze(w);
        CellSteps steps(w);
        steps.at(3, [&] {
            const auto p = w.maze->visited(8);
            w.maze->setExitPoint(p);
            w.Fill_Square(p->Y(), p->X(), w.ExitClr);
        });
        steps.during([&] { start(w); });
        QCOMPARE(steps.indexes, counting(1, visitedCount));
        QCOMPARE(marks(w), QString("evvvvvvvxvvvv"));
    }
    {
        // After cell 10 the list loses its points: the run ends there, finished.
        frmMain w;
        loadSolvedMaze(w);
        const auto eleventh = w.maze->visited(10);
        CellSteps steps(w);
        steps.at(10, [&] { w.maze->Init(); });
        steps.during([&] { start(w); });
        QCOMPARE(steps.indexes, counting(1, 10));
        QVERIFY(frmMainTestAccess::bAnimating(w));
        QCOMPARE(frmMainTestAccess::visitedIndex(w), 0);
        QCOMPARE(cellColour(w, eleventh->Y(), eleventh->X()), QColor(Qt::white));
    }
}

void tst_Animation::aDelayChangedDuringARunCountsFromTheNextCell()
{
    constexpr int k = 4;
    constexpr int newDelay = 5;
    frmMain w;
    loadSolvedMaze(w);
    CellSteps steps(w);
    int indexWhileOpen = -1;
    bool ended = false;
    steps.atWithStepsHeld(k, [&] {
        indexWhileOpen = frmMainTestAccess::visitedIndex(w);
        setDelayThroughTheMenu(w, QString::number(newDelay), Ending::Ok, &ended);
    });
    steps.during([&] { start(w); });

    QVERIFY(ended);
    QCOMPARE(w.AnimationDelay, std::int16_t(newDelay));
    // The run waited at its place while the dialog was open, then went on.
    QCOMPARE(indexWhileOpen, k);
    QCOMPARE(steps.indexes, counting(1, visitedCount));
    // Every cell after the change waits the new delay, the first one included.
    QVERIFY2(steps.times[k] - steps.afterLastAction >= newDelay,
             qPrintable(QString::number(steps.times[k] - steps.afterLastAction)));
    for (std::size_t i = k + 1; i < steps.times.size(); ++i)
        QVERIFY(steps.times[i] - steps.times[i - 1] >= newDelay);
}

void tst_Animation::commandsReachTheAnimation_data()
{
    QTest::addColumn<Route>("route");
    QTest::newRow("menu") << Route::Menu;
    QTest::newRow("toolbar") << Route::Toolbar;
    QTest::newRow("F5 F6 F7") << Route::Keys;
}

void tst_Animation::commandsReachTheAnimation()
{
    QFETCH(Route, route);
    frmMain w;
    loadSolvedMaze(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    CellSteps steps(w);
    steps.at(3, [&] { command(w, 1, route); });
    steps.during([&] { command(w, 0, route); });
    QCOMPARE(steps.indexes, counting(1, 3));
    QVERIFY(!frmMainTestAccess::bAnimating(w));

    CellSteps resumed(w);
    resumed.at(2, [&] { command(w, 2, route); });
    resumed.during([&] { command(w, 0, route); });
    QCOMPARE(resumed.indexes, counting(4, 5));
    QVERIFY(frmMainTestAccess::bStopped(w));
    QVERIFY(editingEnabled(w));
    QCOMPARE(marks(w), animatedUpTo(w, 0));
}

void tst_Animation::eachCellRepaintsOnlyItsRectangle()
{
    frmMain w;
    loadSolvedMaze(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PictureBox* surface = frmMainTestAccess::picMaze(w);
    QTRY_VERIFY(!surface->visibleRegion().isEmpty());
    QApplication::processEvents();

    PaintLog log(surface);
    start(w);
    QApplication::processEvents();
    // One repaint per painted cell, of that cell's inside alone.
    const PixelBox inside = frmMainTestAccess::mesh(w).cellInterior(0, 0);
    const QSize cellInside(inside.right - inside.left + 1, inside.bottom - inside.top + 1);
    QCOMPARE(int(log.rects.size()), visitedCount - 2);
    for (const QRect& rect : log.rects)
        QCOMPARE(rect.size(), cellInside);
}

// Through a run long enough for the view to repaint its whole area now and
// then: at every step the screen shows, pixel for pixel, the picture as it
// stood one cell earlier (or already the current one), never an older one or
// anything else; after the run it shows the final picture.
void tst_Animation::theScreenFollowsEveryCellInOrder()
{
    constexpr int side = 16;
    frmMain w;
    loadOpenMazeSearchedBreadthFirst(w, side);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(viewOnScreen(w) == picture(w));

    QImage oneCellEarlier = picture(w).copy();
    std::vector<int> stepsOffScreen;
    CellSteps steps(w);
    steps.eachStep = [&](int step) {
        const QImage screen = viewOnScreen(w);
        if (screen != oneCellEarlier && screen != picture(w))
            stepsOffScreen.push_back(step);
        oneCellEarlier = picture(w).copy();
    };
    steps.during([&] { start(w); });

    QCOMPARE(steps.indexes, counting(1, side * side));
    QCOMPARE(stepsOffScreen, std::vector<int>());
    QApplication::processEvents();
    QVERIFY(viewOnScreen(w) == picture(w));
    QCOMPARE(marks(w), animatedUpTo(w, side * side));
}

void tst_Animation::delayDialogThroughTheMainWindow()
{
    frmMain w;
    bool ended = false;
    QCOMPARE(setDelayThroughTheMenu(w, "50", Ending::Ok, &ended), QString("200"));
    QVERIFY(ended);
    QCOMPARE(w.AnimationDelay, std::int16_t(50));

    QCOMPARE(setDelayThroughTheMenu(w, "70", Ending::Cancel, &ended), QString("50"));
    QVERIFY(ended);
    QCOMPARE(w.AnimationDelay, std::int16_t(50));

    // The close box after an earlier OK leaves the delay as it was.
    QCOMPARE(setDelayThroughTheMenu(w, "80", Ending::CloseBox, &ended), QString("50"));
    QVERIFY(ended);
    QCOMPARE(w.AnimationDelay, std::int16_t(50));

    // A refused text keeps the dialog open; Cancel then leaves the delay.
    ModalScript refused;
    bool stayedOpen = false;
    refused.on<frmAnimationDelay>([](frmAnimationDelay* d) {
        d->txtDelay->setText("abc");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    refused.step([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                 [](QWidget* modal) { static_cast<QMessageBox*>(modal)->accept(); });
    refused.on<frmAnimationDelay>([&](frmAnimationDelay* d) {
        stayedOpen = d->isVisible();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    animateItem(w, 4)->trigger();
    QVERIFY(refused.finished() && !refused.timedOut());
    QVERIFY(stayedOpen);
    QCOMPARE(w.AnimationDelay, std::int16_t(50));

    // One dialog serves every showing.
    QCOMPARE(w.findChildren<frmAnimationDelay*>().size(), 1);
    QCOMPARE(setDelayThroughTheMenu(w, "0", Ending::Ok, &ended), QString("50"));
    QCOMPARE(w.AnimationDelay, std::int16_t(0));
}

void tst_Animation::showPathPaintsThePathBetweenTheEndPoints()
{
    frmMain w;
    loadSolvedMaze(w);
    // A stray visited cell off the path goes with the redraw.
    w.Fill_Square(4, 0, w.VisitedClr);

    menuItem(w, "mnuRunPath")->trigger();
    for (int r = 0; r < w.maze->Rows(); ++r) {
        for (int c = 0; c < w.maze->Columns(); ++c) {
            QColor expected(Qt::white);
            if (w.maze->getPoint(c, r) == cellWall)
                expected = painted(w.WallClr);
            for (int i = 0; i <= w.maze->getPathSize() - 2; ++i) {
                if (w.maze->path(i)->X() == c && w.maze->path(i)->Y() == r)
                    expected = painted(w.PathClr);
            }
            if (r == 0 && c == 0)
                expected = painted(w.EntryClr);
            if (r == 4 && c == 4)
                expected = painted(w.ExitClr);
            QCOMPARE(cellColour(w, r, c), expected);
        }
    }
    QCOMPARE(painted(w.PathClr), QColor(0, 255, 255));
}

void tst_Animation::showPathWithAnEndPointUnsetPaintsNoPath()
{
    frmMain w;
    loadSolvedMaze(w);
    w.maze->setExitPoint(nullptr);
    w.Draw_Maze();
    const QImage plain = picture(w).copy();
    w.Fill_Square(4, 0, w.VisitedClr);

    menuItem(w, "mnuRunPath")->trigger();
    QCOMPARE(picture(w), plain);
}

// A resize keeps the path and the visited cells, and may leave some of them
// outside the grid; the cells inside are still shown in their order.
void tst_Animation::nothingIsPaintedOutsideAShrunkenGrid()
{
    frmMain w;
    newMaze(w, 10, 10);
    // A 10 by 10 answer whose end points lie in the first three rows and
    // columns, while its path and its search reach beyond them.
    QVERIFY(w.maze->readParsed(MAZE_FIXTURES "/animation/detour-10x10.out", false));
    w.AnimationDelay = 0;
    newMaze(w, 3, 3);

    // Row and column of the cells of the path, and of the search, that stay
    // inside the grid, the end points left out.
    const QList<QPoint> inside = {{1, 0}, {2, 0}, {2, 2}, {1, 2}};

    menuItem(w, "mnuRunPath")->trigger();
    for (const QPoint cell : inside)
        QCOMPARE(cellColour(w, cell.x(), cell.y()), painted(w.PathClr));
    QCOMPARE(paintedOutsideTheGrid(w), 0);

    CellSteps steps(w);
    steps.during([&] { start(w); });
    // Every position took its step, those outside the grid included.
    QCOMPARE(steps.indexes, counting(1, w.maze->getVisitedSize() - 1));
    for (const QPoint cell : inside)
        QCOMPARE(cellColour(w, cell.x(), cell.y()), painted(w.VisitedClr));
    QCOMPARE(paintedOutsideTheGrid(w), 0);
}

void tst_Animation::refreshRedrawsThePlainMaze()
{
    frmMain w;
    loadSolvedMaze(w);
    const QImage plain = picture(w).copy();
    menuItem(w, "mnuDrawElements_1")->trigger();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(cellColour(w, 0, 1), painted(w.PathClr));
    w.Fill_Square(4, 0, w.VisitedClr);

    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(picture(w), plain);
    QVERIFY(frmMainTestAccess::bStopped(w));
    QVERIFY(editingEnabled(w));
    QCOMPARE(frmMainTestAccess::drawMode(w), modeEntry);
}

void tst_Animation::closingTheWindowDuringARunEndsIt_data()
{
    QTest::addColumn<bool>("byExit");
    QTest::addColumn<int>("secondStartAt");
    QTest::addColumn<bool>("delayDialogUsed");
    QTest::newRow("close box") << false << 0 << false;
    QTest::newRow("Exit") << true << 0 << false;
    QTest::newRow("close box in a second pass") << false << 2 << false;
    QTest::newRow("Exit after the delay dialog") << true << 0 << true;
}

void tst_Animation::closingTheWindowDuringARunEndsIt()
{
    QFETCH(bool, byExit);
    QFETCH(int, secondStartAt);
    QFETCH(bool, delayDialogUsed);
    constexpr int closeAt = 5;

    frmMain w;
    loadSolvedMaze(w);
    if (delayDialogUsed) {
        setDelayThroughTheMenu(w, "0", Ending::Ok);
        QCOMPARE(w.AnimationDelay, std::int16_t(0));
    }
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    CellSteps steps(w);
    QImage atClose;
    if (secondStartAt)
        steps.at(secondStartAt, [&] { start(w); });
    steps.at(closeAt, [&] {
        if (byExit)
            menuItem(w, "mnuFileExit")->trigger();
        else
            DialogTest::closeByCloseBox(&w);
        atClose = picture(w).copy();
    });
    bool runReturned = false;
    QMetaObject::invokeMethod(
        &w,
        [&] {
            steps.during([&] { start(w); });
            runReturned = true;
        },
        Qt::QueuedConnection);
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(5000);

    // The program's event loop ends, and only after the run has returned.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(runReturned);
    QCOMPARE(steps.indexes, counting(1, closeAt));
    QCOMPARE(picture(w), atClose);
    QVERIFY(!w.isVisible());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!window->isVisible());
}

QTEST_MAIN(tst_Animation)
#include "tst_Animation.moc"
