#include "ProcessTestSupport.h"
#include "SolveRetry.h"
#include "UiTestSupport.h"
#include "WindowManagerSupport.h"
#include "WinApi.h"
#include "applicationFolder.h"
#include "frmStatus.h"
#include "../FolderWithoutNewFiles.h"
#include "../model/MazeTestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QTemporaryDir>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

using namespace UiTest;
using DialogTest::closeByCloseBox;
using DialogTest::ModalScript;
using ProcessTest::bytesInUnnamedOpenFiles;
using ProcessTest::eventually;
using ProcessTest::liveProcessesInGroup;
using ProcessTest::peakResidentBytes;
using ProcessTest::reaped;
using ProcessTest::resetPeakResidentBytes;
using ProcessTest::residentBytes;
using ProcessTest::threadCount;

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(MAZE_FIXTURES "/solve/") + name;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A private application folder for one test: the solve writes, deletes and
// starts its files here. The solver scripts note each start in "starts", and
// the folder they were started in as "$start". Its name is bytes, as the
// system has it, and need not be valid UTF-8; the names in it are.
class SolveFolder {
public:
    explicit SolveFolder(const std::string& nameStart = QFile::encodeName(QDir::tempPath()).toStdString() + "/tst_Solve-")
    {
        std::string name = nameStart + "XXXXXX";
        if (::mkdtemp(name.data()) != nullptr)
            root_ = name;
        setApplicationFolder(root_);
    }
    ~SolveFolder()
    {
        for (const QString& name : immutable_)
            setImmutable(file(name), false);
        noNewFiles_.reset();
        if (lockedBy_ >= 0)
            ::close(lockedBy_);
        std::error_code ignored;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ignored);
        setApplicationFolder("");
    }
    SolveFolder(const SolveFolder&) = delete;
    SolveFolder& operator=(const SolveFolder&) = delete;

    bool isValid() const { return !root_.empty(); }
    const std::string& root() const { return root_; }
    std::string file(const QString& name) const { return root_ + "/" + QFile::encodeName(name).toStdString(); }
    bool exists(const QString& name) const { return ::access(file(name).c_str(), F_OK) == 0; }

    QByteArray read(const QString& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return QByteArray::fromStdString(content);
    }

    bool write(const QString& name, const QByteArray& content) const
    {
        std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
        out.write(content.constData(), content.size());
        return out.good();
    }

    bool copyIn(const QString& from, const QString& name) const
    {
        std::error_code error;
        return std::filesystem::copy_file(QFile::encodeName(from).toStdString(), file(name), error) && !error;
    }
    bool installRealSolver() const { return copyIn(QStringLiteral(MAZE_SOLVER), QStringLiteral("maze.exe")); }

    // A stand-in solver as it stands, made executable unless told otherwise.
    bool installProgram(const QByteArray& content, bool executable = true) const
    {
        return write(QStringLiteral("maze.exe"), content)
            && ::chmod(file(QStringLiteral("maze.exe")).c_str(), executable ? 0755 : 0644) == 0;
    }

    // A stand-in solver: a shell script that runs in this folder.
    bool installScript(const QByteArray& body, bool executable = true) const
    {
        return installProgram("#!/bin/sh\nstart=$PWD\ncd \"$(dirname \"$0\")\" || exit 1\necho started >> starts\n" + body
                                  + "\n",
                              executable);
    }

    // A script that answers with a copy of a fixture after a pause.
    bool installAnsweringScript(const QString& answerFixture, const QByteArray& pause = "0") const
    {
        return copyIn(fixture(answerFixture), QStringLiteral("answer"))
            && installScript("sleep " + pause + "\ncp answer maze.out.part && mv maze.out.part maze.out");
    }

    int starts() const { return static_cast<int>(read(QStringLiteral("starts")).count('\n')); }

    // Even root cannot delete an immutable file.
    bool makeImmutable(const QString& name)
    {
        if (!setImmutable(file(name), true))
            return false;
        immutable_ << name;
        return true;
    }

    // Keeps new files out of the folder while the folder lives.
    bool refuseNewFiles()
    {
        noNewFiles_.emplace(root_);
        return noNewFiles_->made();
    }

    // Holds the folder as another workbench's solve holds it, until the
    // folder is gone.
    bool lockAsAnotherWorkbench()
    {
        lockedBy_ = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return lockedBy_ >= 0 && ::flock(lockedBy_, LOCK_EX | LOCK_NB) == 0;
    }

    // Whether another workbench could take the folder now; the test's own
    // hold, if any, is given up first.
    bool freeForAnotherWorkbench()
    {
        if (lockedBy_ >= 0)
            ::close(lockedBy_);
        lockedBy_ = -1;
        return lockAsAnotherWorkbench();
    }

private:
    std::string root_;
    QStringList immutable_;
    std::optional<FolderWithoutNewFiles> noNewFiles_;
    int lockedBy_ = -1;
};

// Rows of a maze, top row first: '#' a wall, 'E' the entry, 'X' the exit,
// anything else an open cell.
void drawMaze(objMaze& maze, const QStringList& rows)
{
    maze.setEntryPoint(nullptr);
    maze.setExitPoint(nullptr);
    maze.setColumns(static_cast<std::uint8_t>(rows.first().size()));
    maze.setRows(static_cast<std::uint8_t>(rows.size()));
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x) {
            const QChar c = rows[y][x];
            if (c == '#')
                maze.setPointWall(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
            else if (c == 'E')
                maze.setEntryPoint(pointAt(x, y));
            else if (c == 'X')
                maze.setExitPoint(pointAt(x, y));
        }
    }
}

QStringList layoutOf(objMaze& maze)
{
    QStringList rows;
    for (int y = 0; y < maze.Rows(); ++y) {
        QString row;
        for (int x = 0; x < maze.Columns(); ++x) {
            const auto here = pointAt(x, y);
            if (maze.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall)
                row += '#';
            else if (here->equals(maze.entryPoint()))
                row += 'E';
            else if (here->equals(maze.exitPoint()))
                row += 'X';
            else
                row += '.';
        }
        rows << row;
    }
    return rows;
}

QList<QPoint> pathOf(const objMaze& maze)
{
    QList<QPoint> cells;
    for (int i = 0; i <= maze.getPathSize() - 2; ++i)
        cells << QPoint(maze.path(i)->X(), maze.path(i)->Y());
    return cells;
}

QList<QPoint> visitedOf(const objMaze& maze)
{
    QList<QPoint> cells;
    for (int i = 0; i <= maze.getVisitedSize() - 2; ++i)
        cells << QPoint(maze.visited(i)->X(), maze.visited(i)->Y());
    return cells;
}

// What the view shows of each cell, in the letters of layoutOf(); a cell in
// any other colour shows as '?'.
QStringList viewOf(const frmMain& w, int rows, int columns)
{
    QStringList shown;
    for (int y = 0; y < rows; ++y) {
        QString row;
        for (int x = 0; x < columns; ++x) {
            const QColor c = cellColour(w, y, x);
            row += c == painted(w.WallClr) ? '#' : c == painted(w.EntryClr) ? 'E' : c == painted(w.ExitClr) ? 'X'
                 : c == painted(w.BlankClr)                                ? '.'
                                                                           : '?';
        }
        shown << row;
    }
    return shown;
}

// Everything of the maze that a failed solve must leave alone.
struct MazeState {
    QStringList layout;
    std::int32_t algorithm;
    bool solved;
    QList<QPoint> path;
    QList<QPoint> visited;
    bool operator==(const MazeState&) const = default;
};

MazeState stateOf(objMaze& maze)
{
    return {layoutOf(maze), maze.SrchAlgorithm(), maze.hasSolution(), pathOf(maze), visitedOf(maze)};
}

// The one modal window that a solve shows, as it stood when it appeared.
struct Shown {
    QString kind;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool released = false;
    QWidget* parent = nullptr;
    QSize size;   // with its frame
    QSize screen; // what its screen has room for
};

struct Outcome {
    Shown shown;
    bool oneWindowShown = false;
    qint64 elapsedMs = 0;
    // The most memory the program held while the solve ran.
    long long peakResidentBytes = 0;
};

// Starts a solve by `start` and plays the user: the Status window is closed
// with a key, a message box with its OK button.
Outcome solve(const std::function<void()>& start)
{
    Outcome outcome;
    ModalScript script(15000);
    script.step([](QWidget* modal) { return modal != nullptr; },
                [&outcome](QWidget* modal) {
                    Shown& s = outcome.shown;
                    s.title = modal->windowTitle();
                    s.parent = modal->parentWidget();
                    s.size = modal->frameGeometry().size();
                    s.screen = modal->screen()->availableGeometry().size();
                    if (auto* status = qobject_cast<frmStatus*>(modal)) {
                        s.kind = QStringLiteral("status");
                        s.text = status->lblStatus->text();
                        s.released = status->bClose;
                        QTest::keyClick(status, Qt::Key_Space);
                    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                        s.kind = QStringLiteral("message");
                        s.text = box->text();
                        s.icon = box->icon();
                        s.buttons = box->standardButtons();
                        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                            ok->click();
                        else
                            box->done(0);
                    } else {
                        s.kind = QString::fromLatin1(modal->metaObject()->className());
                        modal->hide();
                    }
                });
    const bool peakKept = resetPeakResidentBytes();
    QElapsedTimer clock;
    clock.start();
    start();
    outcome.elapsedMs = clock.elapsed();
    outcome.peakResidentBytes = peakKept ? peakResidentBytes() : residentBytes();
    outcome.oneWindowShown = script.finished() && !script.timedOut();
    return outcome;
}

Outcome solve(frmMain& w)
{
    return solve([&w] { menuItem(w, QStringLiteral("mnuRunSolve"))->trigger(); });
}

// A maze of the size of the answer in solved-3x4.out, 3 rows by 4 columns,
// with other walls: the answer's walls are seen to replace them.
const QStringList drawnBeforeTheAnswer{"E...", ".##.", "#..X"};

const QString hasSolution = QStringLiteral("Finished! Maze has a solution");
const QString hasNoSolution = QStringLiteral("Finished! Maze has no solution");

void checkStatus(const Outcome& outcome, const frmMain& w, const QString& text)
{
    QVERIFY(outcome.oneWindowShown);
    QCOMPARE(outcome.shown.kind, QStringLiteral("status"));
    QCOMPARE(outcome.shown.text, text);
    QVERIFY(outcome.shown.released);
    QVERIFY(outcome.shown.parent == &w);
}

void checkCriticalMessage(const Outcome& outcome, const QString& title, const QString& text)
{
    QVERIFY(outcome.oneWindowShown);
    QCOMPARE(outcome.shown.kind, QStringLiteral("message"));
    QCOMPARE(outcome.shown.title, title);
    QCOMPARE(outcome.shown.text, text);
    QCOMPARE(outcome.shown.icon, QMessageBox::Critical);
    QCOMPARE(outcome.shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// The lines shown are the whole lines, each whole or cut at its end, where
// an ellipsis stands for the rest of it.
void checkShownLines(const QString& shown, const QString& whole)
{
    const QStringList shownLines = shown.split('\n');
    const QStringList wholeLines = whole.split('\n');
    QCOMPARE(shownLines.size(), wholeLines.size());
    for (qsizetype i = 0; i < shownLines.size(); ++i) {
        const QString& line = shownLines[i];
        const bool cut = line != wholeLines[i] && line.endsWith(QChar(0x2026))
                      && wholeLines[i].startsWith(line.chopped(1));
        QVERIFY2(line == wholeLines[i] || cut, qPrintable(QStringLiteral("line %1: %2").arg(i).arg(line)));
    }
}

// A message that names what failed, and under it what more is known.
void checkCriticalMessage(const Outcome& outcome, const QString& title, const QString& message, const QString& details)
{
    if (details.isEmpty()) {
        checkCriticalMessage(outcome, title, message);
        return;
    }
    const QString head = message + QStringLiteral("\n\n");
    QVERIFY2(outcome.shown.text.startsWith(head), qPrintable(outcome.shown.text));
    checkCriticalMessage(outcome, title, outcome.shown.text);
    checkShownLines(outcome.shown.text.mid(head.size()), details);
}

// A path that leads from the entry to the exit in steps to a neighbour, over
// open cells only.
void checkPathLeadsThrough(objMaze& maze, const QList<QPoint>& path)
{
    QVERIFY(!path.isEmpty());
    QCOMPARE(path.first(), QPoint(maze.entryPoint()->X(), maze.entryPoint()->Y()));
    QCOMPARE(path.last(), QPoint(maze.exitPoint()->X(), maze.exitPoint()->Y()));
    for (int i = 0; i < path.size(); ++i) {
        QCOMPARE(maze.getPoint(static_cast<std::uint8_t>(path[i].x()), static_cast<std::uint8_t>(path[i].y())), cellBlank);
        if (i > 0)
            QCOMPARE((path[i] - path[i - 1]).manhattanLength(), 1);
    }
}

// How the folder of a failing solve was made ready.
enum class Ready { yes, no, unsupported };
using Setup = std::function<Ready(SolveFolder&)>;

Ready readyIf(bool done)
{
    return done ? Ready::yes : Ready::no;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

enum class Ends { atOnce, atTheBound };

// AddressSanitizer holds freed memory back for a while, so that a late use
// of it is caught; this much of it (see __asan_default_options below).
#if defined(__SANITIZE_ADDRESS__)
constexpr int heldBackBySanitizerMb = 16;
#else
constexpr int heldBackBySanitizerMb = 0;
#endif

// What the program may hold of a solver's standard error, and how much its
// memory may grow meanwhile for other reasons (a first message box, the
// fonts of a first wide character): far less than a solver that writes
// without end puts out in a second.
constexpr long long errorTailBound = 64 * 1024;
constexpr long long memoryGrowthBound = (8LL + heldBackBySanitizerMb) * 1024 * 1024;

// What one try of a retried step came to.
using Try = SolveRetry::Outcome;

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds back 256 MiB of freed memory by default, which would
// count as growth in the memory checks above; a small quarantine leaves them
// their meaning.
// Asked for before anything else runs, so a plain text: heldBackBySanitizerMb.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

// On a real X display Qt talks to the session bus, and the D-Bus library
// keeps a buffer of its own to the end; that is not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
#endif

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Ends)
Q_DECLARE_METATYPE(SolveRetry::Outcome)

class tst_Solve : public QObject {
    Q_OBJECT
private slots:
    void retryRule_data();
    void retryRule();
    void retryBoundCoversTheWholeSolve();

    void runsFromMenuKeyAndToolbar_data();
    void runsFromMenuKeyAndToolbar();
    void refusesWithoutEndPoints_data();
    void refusesWithoutEndPoints();

    void solvesWithTheSolver_data();
    void solvesWithTheSolver();
    void rebuildsTheMazeFromTheAnswer_data();
    void rebuildsTheMazeFromTheAnswer();
    void solvesInAnyFolder_data();
    void solvesInAnyFolder();
    void removesAnOldAnswerFirst_data();
    void removesAnOldAnswerFirst();
    void solvesFromAnEntryOnAWall();

    void givesUpWhenItCannotSucceed_data();
    void givesUpWhenItCannotSucceed();

    void aSolverMayWriteOnAfterItsAnswer();
    void solversLeftRunningAreStoppedByTheNextSolve();
    void aSolverLeftRunningCannotAnswerTheNextSolve();
    void aSolverHasNeitherOurInputNorOurOutput();
    void inputDuringTheWaitRunsNoCommand();

    // Last: it ends the application's event loop, after which no modal
    // window of a later test would wait for its user.
    void closingTheWindowEndsTheSolveAndTheProgram();
};

// ------------------------------------------------------------- the retry rule

void tst_Solve::retryRule_data()
{
    QTest::addColumn<int>("boundMs");
    QTest::addColumn<int>("attemptMs");
    QTest::addColumn<int>("endsAtTry"); // 0: never
    QTest::addColumn<Try>("endsWith");
    QTest::addColumn<Try>("result");
    QTest::addColumn<QList<int>>("pauses");

    const Try succeeded = Try::succeeded;
    const Try failed = Try::failed;
    const Try hopeless = Try::hopeless;
    QTest::newRow("first try") << 1000 << 0 << 1 << succeeded << succeeded << QList<int>{};
    QTest::newRow("third try") << 1000 << 0 << 3 << succeeded << succeeded << QList<int>{200, 200};
    QTest::newRow("try on the bound") << 1000 << 0 << 6 << succeeded << succeeded << QList<int>{200, 200, 200, 200, 200};
    QTest::newRow("never") << 1000 << 0 << 0 << succeeded << failed << QList<int>{200, 200, 200, 200, 200};
    QTest::newRow("last pause cut to the bound") << 500 << 0 << 0 << succeeded << failed << QList<int>{200, 200, 100};
    QTest::newRow("slow tries use up the bound") << 1000 << 150 << 0 << succeeded << failed << QList<int>{200, 200, 150};
    QTest::newRow("no time at all") << 0 << 0 << 0 << succeeded << failed << QList<int>{};
    QTest::newRow("no time, first try works") << 0 << 0 << 1 << succeeded << succeeded << QList<int>{};
    QTest::newRow("hopeless at once") << 1000 << 0 << 1 << hopeless << hopeless << QList<int>{};
    QTest::newRow("hopeless at the third try") << 1000 << 0 << 3 << hopeless << hopeless << QList<int>{200, 200};
}

void tst_Solve::retryRule()
{
    QFETCH(int, boundMs);
    QFETCH(int, attemptMs);
    QFETCH(int, endsAtTry);
    QFETCH(Try, endsWith);
    QFETCH(Try, result);
    QFETCH(QList<int>, pauses);

    std::int64_t now = 5000;
    QList<int> paused;
    SolveRetry retry(boundMs, 200, [&now] { return now; },
                     [&](std::int32_t ms) {
                         paused << ms;
                         now += ms;
                     });
    int tries = 0;
    const Try outcome = retry.until([&] {
        ++tries;
        now += attemptMs;
        return tries == endsAtTry ? endsWith : Try::failed;
    });

    QCOMPARE(outcome, result);
    QCOMPARE(paused, pauses);
    QCOMPARE(tries, pauses.size() + 1);
}

// A step that took long leaves the later steps only the rest of the time.
void tst_Solve::retryBoundCoversTheWholeSolve()
{
    std::int64_t now = 0;
    QList<int> paused;
    SolveRetry retry(1000, 200, [&now] { return now; },
                     [&](std::int32_t ms) {
                         paused << ms;
                         now += ms;
                     });
    int firstTries = 0;
    QCOMPARE(retry.until([&] { return ++firstTries == 4 ? Try::succeeded : Try::failed; }), Try::succeeded);
    int secondTries = 0;
    QCOMPARE(retry.until([&] {
        ++secondTries;
        return Try::failed;
    }),
             Try::failed);
    QCOMPARE(firstTries, 4);
    QCOMPARE(secondTries, 3);
    QCOMPARE(now, std::int64_t{1000});
    QCOMPARE(paused, (QList<int>{200, 200, 200, 200, 200}));
}

// ------------------------------------------------------------- end points

void tst_Solve::runsFromMenuKeyAndToolbar_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("menu") << "menu";
    QTest::newRow("F8") << "F8";
    QTest::newRow("toolbar") << "toolbar";
}

void tst_Solve::runsFromMenuKeyAndToolbar()
{
    QFETCH(QString, route);
    SolveFolder folder;
    frmMain w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // A maze without end points: the refusal shows that the command ran.
    const Outcome outcome = solve([&] {
        if (route == "menu") {
            menuItem(w, QStringLiteral("mnuRunSolve"))->trigger();
        } else if (route == "F8") {
            QTest::keyClick(&w, Qt::Key_F8);
        } else {
            auto* toolbar = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
            QTest::mouseClick(toolbar->widgetForAction(toolbarButton(w, QStringLiteral("solve"))), Qt::LeftButton);
        }
    });
    checkCriticalMessage(outcome, "Missing Information", "Entry or Exit point is not set");
}

void tst_Solve::refusesWithoutEndPoints_data()
{
    QTest::addColumn<QStringList>("maze");
    QTest::newRow("entry only") << QStringList{"E..", "...", "..."};
    QTest::newRow("exit only") << QStringList{"...", "...", "..X"};
    QTest::newRow("neither") << QStringList{"...", ".#.", "..."};
}

void tst_Solve::refusesWithoutEndPoints()
{
    QFETCH(QStringList, maze);
    SolveFolder folder;
    QVERIFY(folder.installAnsweringScript("solved-3x4.out"));
    QVERIFY(folder.write("maze.out", "left from before\r\n"));
    frmMain w;
    drawMaze(*w.maze, maze);
    w.Draw_Maze();
    // Any redraw would paint this cell white again.
    w.Fill_Square(1, 0, w.PathClr);

    const Outcome outcome = solve(w);

    checkCriticalMessage(outcome, "Missing Information", "Entry or Exit point is not set");
    QVERIFY(!folder.exists("maze.in"));
    QCOMPARE(folder.read("maze.out"), QByteArray("left from before\r\n"));
    QCOMPARE(folder.starts(), 0);
    QCOMPARE(frmMainTestAccess::solverPid(w), std::int64_t{0});
    QCOMPARE(cellColour(w, 1, 0), painted(w.PathClr));
    QCOMPARE(layoutOf(*w.maze), maze);
}

// ------------------------------------------------------------- answers

void tst_Solve::solvesWithTheSolver_data()
{
    QTest::addColumn<QStringList>("maze");
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("shortestPath"); // cells from entry to exit; 0 when not checked

    const QStringList winding{
        "E.#....",
        "..#.##.",
        "..#..#.",
        "....#.X",
        "###....",
    };
    QTest::newRow("breadth first") << winding << int{srchBreadth} << hasSolution << 12;
    QTest::newRow("depth first") << winding << int{srchDepth} << hasSolution << 0;
    QTest::newRow("exit walled in") << QStringList{"E...#.", "...#X#", "....#."} << int{srchBreadth}
                                    << hasNoSolution << 0;
}

void tst_Solve::solvesWithTheSolver()
{
    QFETCH(QStringList, maze);
    QFETCH(int, algorithm);
    QFETCH(QString, status);
    QFETCH(int, shortestPath);

    SolveFolder folder;
    QVERIFY(folder.installRealSolver());
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = 10000;
    drawMaze(*w.maze, maze);
    w.maze->setSrchAlgorithm(algorithm);
    // Set by placing the end points by hand; a solver input never carries them.
    w.maze->setEntryPointChanged(true);
    w.maze->setExitPointChanged(true);
    w.Draw_Maze();
    w.Fill_Square(0, 1, w.PathClr);

    const Outcome outcome = solve(w);

    checkStatus(outcome, w, status);
    QVERIFY(frmMainTestAccess::solverPid(w) != 0);
    QCOMPARE(layoutOf(*w.maze), maze);
    QCOMPARE(w.maze->SrchAlgorithm(), algorithm);
    QCOMPARE(w.maze->hasSolution(), status == hasSolution);

    const QList<QPoint> path = pathOf(*w.maze);
    const QList<QPoint> visited = visitedOf(*w.maze);
    const QPoint entry(w.maze->entryPoint()->X(), w.maze->entryPoint()->Y());
    const QPoint exit(w.maze->exitPoint()->X(), w.maze->exitPoint()->Y());
    QVERIFY(visited.size() > 1);
    QCOMPARE(visited.first(), entry);
    if (status == hasSolution) {
        checkPathLeadsThrough(*w.maze, path);
        QVERIFY(visited.contains(exit));
        if (shortestPath > 0)
            QCOMPARE(path.size(), shortestPath);
    } else {
        QVERIFY(path.isEmpty());
        QVERIFY(!visited.contains(exit));
    }

    // Redrawn as the answer has it, without the path.
    QCOMPARE(viewOf(w, w.maze->Rows(), w.maze->Columns()), maze);

    const QList<QByteArray> lines = folder.read("maze.in").split('\n');
    QCOMPARE(lines.size(), maze.size() * maze.first().size() + 5 + 1);
    QCOMPARE(lines.last(), QByteArray());
    const QByteArray word = algorithm == srchDepth ? "depth" : "breadth";
    QCOMPARE(lines[lines.size() - 2], "search(" + word + ")\r");
    QVERIFY(!lines.contains("True\r"));
}

// The two safe ways of answering: a whole file renamed into place, and one
// made first and written only under the lock. The answer arrives only after
// a few of the solve's polls.
void tst_Solve::rebuildsTheMazeFromTheAnswer_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("renamed into place") << QByteArray("sleep 0.7\ncp answer maze.out.part && mv maze.out.part maze.out");
    QTest::newRow("made, then locked and written")
        << QByteArray("exec 3> maze.out\nsleep 0.7\nflock 3\ncat answer >&3\nsleep 0.3\nexec 3>&-");
}

void tst_Solve::rebuildsTheMazeFromTheAnswer()
{
    QFETCH(QByteArray, script);
    SolveFolder folder;
    QVERIFY(folder.copyIn(fixture("solved-3x4.out"), "answer"));
    QVERIFY(folder.installScript(script));
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = 10000;
    drawMaze(*w.maze, {"X..#", ".##.", "...E"});
    w.Draw_Maze();

    const Outcome outcome = solve(w);

    checkStatus(outcome, w, hasSolution);
    QVERIFY(outcome.elapsedMs >= 700);
    QCOMPARE(folder.starts(), 1);
    const QStringList answer{"E.#.", "#.#.", "...X"};
    QCOMPARE(layoutOf(*w.maze), answer);
    QCOMPARE(w.maze->SrchAlgorithm(), srchDepth);
    QCOMPARE(pathOf(*w.maze), (QList<QPoint>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}}));
    QCOMPARE(visitedOf(*w.maze), (QList<QPoint>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}, {2, 2}, {3, 2}}));
    QCOMPARE(viewOf(w, 3, 4), answer);
}

// Any folder the system can name: the solver's path is one program name,
// however many blanks it holds, and its bytes reach the system as they are,
// UTF-8 or not. The solver runs in the workbench's own working folder.
void tst_Solve::solvesInAnyFolder_data()
{
    QTest::addColumn<QByteArray>("nameStart");
    QTest::newRow("blanks and shell words") << QByteArray("maze solve -n; echo x-");
    QTest::newRow("bytes that are not UTF-8") << QByteArray("maze \xff\xfe\xc3(-");
}

void tst_Solve::solvesInAnyFolder()
{
    QFETCH(QByteArray, nameStart);
    SolveFolder folder(QFile::encodeName(QDir::tempPath()).toStdString() + "/" + nameStart.toStdString());
    QVERIFY(folder.isValid());
    QVERIFY(folder.installScript("printf '%s' \"$start\" > workdir\n"
                                 "if flock -n . true; then echo free > folder; else echo held > folder; fi\n"
                                 "exec \"$(dirname \"$0\")/real solver\""));
    QVERIFY(folder.copyIn(QStringLiteral(MAZE_SOLVER), "real solver"));
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = 10000;
    drawMaze(*w.maze, {"E.#", "...", "#.X"});

    const Outcome outcome = solve(w);

    checkStatus(outcome, w, hasSolution);
    QCOMPARE(pathOf(*w.maze).size(), 5);
    QCOMPARE(folder.read("workdir"), QFile::encodeName(QDir::currentPath()));
    // Held for the solve, and free again after it.
    QCOMPARE(folder.read("folder"), QByteArray("held\n"));
    QVERIFY(folder.freeForAnotherWorkbench());
}

void tst_Solve::removesAnOldAnswerFirst_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::newRow("maze.out") << "maze.out" << true;
    // Another file on a file system that tells letter cases apart: the solver
    // never writes it and the solve never reads it, so it stays.
    QTest::newRow("MAZE.OUT") << "MAZE.OUT" << false;
}

void tst_Solve::removesAnOldAnswerFirst()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);

    SolveFolder folder;
    QVERIFY(folder.installRealSolver());
    QVERIFY(folder.copyIn(fixture("solved-3x4.out"), name));
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = 10000;
    const QStringList unsolvable{"E.#..", "..#..", "..#.X", "..#.."};
    drawMaze(*w.maze, unsolvable);

    const Outcome outcome = solve(w);

    // The old answer had a solution and another size.
    checkStatus(outcome, w, hasNoSolution);
    QCOMPARE(layoutOf(*w.maze), unsolvable);
    const QByteArray answer = folder.read("maze.out");
    QVERIFY(answer.contains("numrows(4)."));
    QVERIFY(!answer.contains("goalfound"));
    if (!removed)
        QCOMPARE(folder.read(name), contentOf(fixture("solved-3x4.out")));
}

// The solver opens a way out of an entry that a maze file put on a wall;
// the view still shows the entry there.
void tst_Solve::solvesFromAnEntryOnAWall()
{
    SolveFolder folder;
    QVERIFY(folder.installRealSolver());
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = 10000;
    QVERIFY(w.maze->readParsed(fixture("entry-on-wall.mpf").toStdString(), false));
    const QStringList layout = layoutOf(*w.maze);
    QCOMPARE(w.maze->getPoint(w.maze->entryPoint()->X(), w.maze->entryPoint()->Y()), cellWall);

    const Outcome outcome = solve(w);

    checkStatus(outcome, w, hasSolution);
    QVERIFY2(outcome.elapsedMs < 2000, qPrintable(QString::number(outcome.elapsedMs)));
    QCOMPARE(layoutOf(*w.maze), layout);
    const QList<QPoint> path = pathOf(*w.maze);
    QVERIFY(!path.isEmpty());
    QCOMPARE(path.first(), QPoint(w.maze->entryPoint()->X(), w.maze->entryPoint()->Y()));
    QCOMPARE(path.last(), QPoint(w.maze->exitPoint()->X(), w.maze->exitPoint()->Y()));
    for (int i = 1; i < path.size(); ++i) {
        QCOMPARE((path[i] - path[i - 1]).manhattanLength(), 1);
        QCOMPARE(w.maze->getPoint(static_cast<std::uint8_t>(path[i].x()), static_cast<std::uint8_t>(path[i].y())),
                 cellBlank);
    }
    QCOMPARE(viewOf(w, 3, 4), (QStringList{"E.#.", "#.#.", "...X"}));
}

// ------------------------------------------------------------- giving up

void tst_Solve::givesUpWhenItCannotSucceed_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("boundMs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details"); // shown under the message
    QTest::addColumn<Ends>("ends");
    QTest::addColumn<bool>("started");

    const QString notStarted = QStringLiteral("The solver maze.exe could not be started.");
    const QString endedWithoutAnswer = QStringLiteral("The solver maze.exe ended without an answer.");
    const QString unreadable = QStringLiteral("The solver's answer maze.out could not be read.");
    const QString inputNotWritten = QStringLiteral("The solver input maze.in could not be written.");
    const auto exitedWith = [&endedWithoutAnswer](int status) {
        return endedWithoutAnswer + QStringLiteral(" It exited with status %1.").arg(status);
    };
    const auto interpreterMissing = [](const QString& interpreter) {
        return QStringLiteral("The interpreter \"%1\" named on its first line cannot be run: ").arg(interpreter)
             + systemReason(ENOENT);
    };

    QTest::newRow("solver fails at once with a message")
        << Setup([](SolveFolder& f) {
               return readyIf(f.installScript("echo 'reading maze.in' >&2\n"
                                              "echo 'maze.exe: the maze is too big for me' >&2\nexit 2"));
           })
        << 10000 << exitedWith(2) << "reading maze.in\nmaze.exe: the maze is too big for me" << Ends::atOnce << true;
    QTest::newRow("solver crashes")
        << Setup([](SolveFolder& f) { return readyIf(f.installScript("ulimit -c 0\necho 'about to fail' >&2\nkill -SEGV $$")); })
        << 10000 << endedWithoutAnswer + " It was ended by signal 11 (Segmentation fault)." << "about to fail"
        << Ends::atOnce << true;
    QTest::newRow("maze.exe missing") << Setup([](SolveFolder&) { return Ready::yes; }) << 10000 << notStarted
                                      << systemReason(ENOENT) << Ends::atOnce << false;
    QTest::newRow("maze.exe not executable")
        << Setup([](SolveFolder& f) { return readyIf(f.installScript("true", false)); }) << 10000 << notStarted
        << systemReason(EACCES) << Ends::atOnce << false;
    QTest::newRow("interpreter missing")
        << Setup([](SolveFolder& f) { return readyIf(f.installProgram("#!/no/such/interpreter\nexit 0\n")); }) << 10000
        << notStarted << interpreterMissing("/no/such/interpreter") << Ends::atOnce << false;
    // A script saved with CR LF line ends names "/bin/sh" and a carriage return.
    QTest::newRow("first line ends in a carriage return")
        << Setup([](SolveFolder& f) { return readyIf(f.installProgram("#!/bin/sh\r\nexit 0\r\n")); }) << 10000
        << notStarted << interpreterMissing(QStringLiteral("/bin/sh^M")) << Ends::atOnce << false;
    QTest::newRow("another workbench solving in this folder")
        << Setup([](SolveFolder& f) { return readyIf(f.installRealSolver() && f.lockAsAnotherWorkbench()); }) << 1000
        << "Another workbench is solving in this folder." << "" << Ends::atTheBound << false;
    // The worker ignores the polite signal: only the kill after it ends it.
    QTest::newRow("solver hangs with a worker")
        << Setup([](SolveFolder& f) {
               return readyIf(f.installScript("echo 'still searching' >&2\n"
                                              "(trap '' TERM; exec sleep 60) &\nexec sleep 60"));
           })
        << 1000 << "The solver did not answer within 1 second." << "still searching" << Ends::atTheBound << true;
    // Moves into the workbench's own group, where a stop of its group misses it.
    QTest::newRow("solver leaves its group and never ends")
        << Setup([](SolveFolder& f) {
               return readyIf(f.installScript("echo 'leaving' >&2\n"
                                              "exec perl -e 'setpgrp(0, getpgrp(getppid())) or die; exec \"sleep\", \"30\"'"));
           })
        << 1000 << "The solver did not answer within 1 second." << "leaving" << Ends::atTheBound << true;
    QTest::newRow("maze.out a named pipe")
        << Setup([](SolveFolder& f) { return readyIf(f.installScript("mkfifo maze.out")); }) << 10000 << exitedWith(0)
        << "" << Ends::atOnce << true;
    QTest::newRow("answer rejected after its size facts")
        << Setup([](SolveFolder& f) { return readyIf(f.installAnsweringScript("rejected-after-size.out")); })
        << 10000 << unreadable << "line 8 holds no comma" << Ends::atOnce << true;
    // An honest search lists each cell once; this answer names 40 cells of 9.
    QTest::newRow("answer lists more cells than the maze has")
        << Setup([](SolveFolder& f) {
               return readyIf(f.copyIn(QStringLiteral(MAZE_FIXTURES "/parsed/visited-past-bound.mpf"), "answer")
                              && f.installScript("cp answer maze.out.part && mv maze.out.part maze.out"));
           })
        << 10000 << unreadable << "line 42 goes past 36 visited lines, 4 for each of the maze's 9 cells"
        << Ends::atOnce << true;
    // Lines that no list counts, 20 MB of them before the answer is in
    // place, and more while it is read.
    QTest::newRow("answer that keeps growing")
        << Setup([](SolveFolder& f) {
               return readyIf(f.copyIn(fixture("solved-3x4.out"), "answer")
                              && f.installScript("line=$(printf 'wall(point(1,1)).\\r')\n"
                                                 "cp answer maze.out.part\n"
                                                 "yes \"$line\" | head -c 20000000 >> maze.out.part\n"
                                                 "mv maze.out.part maze.out\n"
                                                 "yes \"$line\" | head -c 200000000 >> maze.out"));
           })
        << 10000 << unreadable << "the file is larger than 16 MiB" << Ends::atOnce << true;
    // An answer left by a solver of another solve, here or in another
    // workbench, is never taken for this maze's.
    QTest::newRow("answer for a maze of another size")
        << Setup([](SolveFolder& f) { return readyIf(f.installAnsweringScript("other-size.out")); }) << 10000
        << "The solver's answer maze.out is for another maze."
        << "It has 5 rows and 6 columns; the maze sent to the solver has 3 rows and 4 columns." << Ends::atOnce << true;
    QTest::newRow("answer without size facts")
        << Setup([](SolveFolder& f) { return readyIf(f.installAnsweringScript("garbage.out")); }) << 10000
        << unreadable << "the file has no numrows or no numcols line" << Ends::atOnce << true;
    // A run without a blank keeps its beginning and its end around an
    // ellipsis; the box may cut any line at its end (see checkShownLines).
    const QChar ellipsis(0x2026);
    const QString longLines = QString(25, 'x') + ellipsis + QString(24, 'x') + '\n'
                            + QStringLiteral("word ").repeated(1600) + "\nthe end";
    // Wherever the box would break a line, a line ends: only the last ten
    // are shown, however the solver ended its lines.
    QStringList lastLines;
    for (int line = 0; line < 10; ++line)
        lastLines << QStringLiteral("line %1: ").arg(line) + QStringLiteral("word ").repeated(60);
    // Words without end for the whole wait: the message shows the last of them.
    QTest::newRow("solver writes standard error without end")
        << Setup([](SolveFolder& f) { return readyIf(f.installScript("exec yes 'noise' >&2")); }) << 1000
        << "The solver did not answer within 1 second." << QStringList(10, QStringLiteral("noise")).join('\n')
        << Ends::atTheBound << true;
    // For longer than the bound, and far more than the program keeps.
    QTest::newRow("solver floods standard error past the bound")
        << Setup([](SolveFolder& f) { return readyIf(f.installScript("exec yes 'spam spam' >&2")); })
        << 5000 << "The solver did not answer within 5 seconds." << QStringList(10, QStringLiteral("spam spam")).join('\n')
        << Ends::atTheBound << true;
    QTest::newRow("solver says very long lines")
        << Setup([](SolveFolder& f) {
               return readyIf(f.installScript("head -c 8000 /dev/zero | tr '\\0' x >&2\necho >&2\n"
                                              "yes word | head -c 8000 | tr '\\n' ' ' >&2\necho >&2\n"
                                              "echo 'the end' >&2\nexit 2"));
           })
        << 10000 << exitedWith(2) << longLines << Ends::atOnce << true;
    QTest::newRow("solver ends its lines with carriage returns and separators")
        << Setup([](SolveFolder& f) {
               return readyIf(f.installScript("i=0; while [ $i -lt 600 ]; do printf 'step\\r' >&2; i=$((i+1)); done\n"
                                              "for i in 0 1 2 3 4 5 6 7 8 9; do\n"
                                              "  printf 'line %d: ' $i >&2; yes word | head -n 60 | tr '\\n' ' ' >&2\n"
                                              "  case $i in 3) printf '\\342\\200\\251' ;; [02468]) printf '\\r' ;;"
                                              " *) printf '\\342\\200\\250' ;; esac >&2\n"
                                              "done\nexit 2"));
           })
        << 10000 << exitedWith(2) << lastLines.join('\n') << Ends::atOnce << true;
    // What a line draws decides where it is cut, not how many characters it
    // has: a tab is a blank, a wide character is wide.
    QTest::newRow("solver's lines hold tabs")
        << Setup([](SolveFolder& f) {
               return readyIf(f.installScript("for i in 1 2 3 4 5 6 7 8 9; do\n"
                                              "  head -c 199 /dev/zero | tr '\\0' '\\t' >&2; echo x >&2\ndone\nexit 2"));
           })
        << 10000 << exitedWith(2) << QStringList(9, QString(199, ' ') + 'x').join('\n') << Ends::atOnce << true;
    QStringList digits;
    for (int number = 1; number <= 300; ++number)
        digits << QString::number(number);
    QTest::newRow("solver's lines of tab-separated digits")
        << Setup([](SolveFolder& f) {
               return readyIf(f.installScript("for i in 1 2 3 4 5 6 7 8 9; do seq -s \"$(printf '\\t')\" 1 300 >&2; done\n"
                                              "exit 2"));
           })
        << 10000 << exitedWith(2) << QStringList(9, digits.join(' ')).join('\n') << Ends::atOnce << true;
    const QString wide = QStringLiteral("\u6F22\u5B57\uFF21\uFF22\uFF23 ").repeated(40);
    QTest::newRow("solver's lines of wide characters")
        << Setup([wide](SolveFolder& f) {
               return readyIf(f.installScript("for i in 1 2 3 4 5 6 7 8 9; do printf '%s\\n' '" + wide.toUtf8()
                                              + "' >&2; done\nexit 2"));
           })
        << 10000 << exitedWith(2) << QStringList(9, wide).join('\n') << Ends::atOnce << true;
    // Shown in the order in which they were written, with what would steer
    // the display or the terminal left out, and other controls made visible.
    QTest::newRow("solver's words hold control and direction characters")
        << Setup([](SolveFolder& f) {
               return readyIf(f.installScript(
                   "printf 'file \\342\\200\\256exe.txt\\342\\200\\254 end\\n' >&2\n"
                   "printf '\\342\\201\\247isolated\\342\\201\\251 and \\342\\200\\253embedded\\342\\200\\254\\n' >&2\n"
                   "printf '\\033[31mRED\\033[0m plain \\302\\23332mgreen\\n' >&2\n"
                   "printf '\\033]0;a title\\007shown\\n' >&2\n"
                   "printf 'before\\302\\205after\\n' >&2\n"
                   "printf 'bell\\007, nul\\001, tab\\tdel\\177 c1\\302\\201\\n' >&2\nexit 2"));
           })
        << 10000 << exitedWith(2)
        << QStringLiteral("file exe.txt end\nisolated and embedded\nRED plain green\nshown\nbefore\nafter\n"
                          "bell^G, nul^A, tab del^? c1")
        << Ends::atOnce << true;
    // An empty maze.out is no answer, and none comes once the solver is gone.
    QTest::newRow("solver leaves an empty maze.out")
        << Setup([](SolveFolder& f) { return readyIf(f.installScript(": > maze.out")); }) << 10000
        << exitedWith(0) << "" << Ends::atOnce << true;
    // Root may write anywhere; a folder in the file's place stops even root.
    QTest::newRow("maze.in a folder")
        << Setup([](SolveFolder& f) { return readyIf(f.installRealSolver() && std::filesystem::create_directory(f.file("maze.in"))); })
        << 10000 << inputNotWritten << "it is not an ordinary file" << Ends::atOnce << false;
    QTest::newRow("application folder takes no new file")
        << Setup([](SolveFolder& f) {
               if (!f.installRealSolver())
                   return Ready::no;
               return f.refuseNewFiles() ? Ready::yes : Ready::unsupported;
           })
        << 10000 << inputNotWritten << systemReason(FolderWithoutNewFiles::refusal()) << Ends::atOnce << false;
    QTest::newRow("old maze.out cannot be deleted")
        << Setup([](SolveFolder& f) {
               if (!f.installRealSolver() || !f.copyIn(fixture("solved-3x4.out"), "maze.out"))
                   return Ready::no;
               return f.makeImmutable("maze.out") ? Ready::yes : Ready::unsupported;
           })
        << 1500 << "The old solver answer maze.out could not be deleted." << "" << Ends::atTheBound << false;
}

void tst_Solve::givesUpWhenItCannotSucceed()
{
    QFETCH(Setup, setup);
    QFETCH(int, boundMs);
    QFETCH(QString, message);
    QFETCH(QString, details);
    QFETCH(Ends, ends);
    QFETCH(bool, started);

    SolveFolder folder;
    const Ready ready = setup(folder);
    if (ready == Ready::unsupported)
        QSKIP("this file system cannot make a file or a folder immutable");
    QVERIFY(ready == Ready::yes);
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = boundMs;
    // A maze that holds an earlier answer, which a failed solve must keep.
    QVERIFY(w.maze->readParsed(fixture("solved-3x4.out").toStdString(), false));
    const MazeState before = stateOf(*w.maze);
    w.Draw_Maze();
    const long long residentBefore = residentBytes();

    const Outcome outcome = solve(w);

    // Of all that the solver said, the program keeps no more than a small tail.
    QVERIFY2(bytesInUnnamedOpenFiles() <= errorTailBound, qPrintable(QString::number(bytesInUnnamedOpenFiles())));
    QVERIFY2(outcome.peakResidentBytes - residentBefore < memoryGrowthBound,
             qPrintable(QString::number(outcome.peakResidentBytes - residentBefore)));

    // Only what the solver said may be cut to fit; the system's and the
    // reader's words are shown whole.
    if (message.startsWith(QStringLiteral("The solver maze.exe ended without an answer."))
        || message.startsWith(QStringLiteral("The solver did not answer")))
        checkCriticalMessage(outcome, "Can not solve", message, details);
    else
        checkCriticalMessage(outcome, "Can not solve", details.isEmpty() ? message : message + "\n\n" + details);
    QVERIFY2(outcome.shown.size.height() <= outcome.shown.screen.height()
                 && outcome.shown.size.width() <= outcome.shown.screen.width(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(outcome.shown.size.width())
                            .arg(outcome.shown.size.height())
                            .arg(outcome.shown.screen.width())
                            .arg(outcome.shown.screen.height())));
    const QString elapsed = QString::number(outcome.elapsedMs);
    if (ends == Ends::atOnce) {
        QVERIFY2(outcome.elapsedMs < 2000, qPrintable(elapsed));
    } else {
        QVERIFY2(outcome.elapsedMs >= boundMs, qPrintable(elapsed));
        QVERIFY2(outcome.elapsedMs < boundMs + 2500, qPrintable(elapsed));
    }
    QVERIFY(stateOf(*w.maze) == before);
    QCOMPARE(viewOf(w, 3, 4), before.layout);
    // A solve that gave up holds the folder no longer.
    QVERIFY(folder.freeForAnotherWorkbench());

    const std::int64_t group = frmMainTestAccess::solverPid(w);
    if (started) {
        QCOMPARE(folder.starts(), 1);
        QVERIFY(group != 0);
        QVERIFY(eventually([group] { return liveProcessesInGroup(group) == 0; }, 1000));
        // Also where it has left its group.
        QVERIFY(eventually([group] { return reaped(group); }, 1000));
    } else {
        QCOMPARE(folder.starts(), 0);
        QCOMPARE(group, std::int64_t{0});
    }
}

// ------------------------------------------------------------- after the answer

// Standard error goes on after the answer, far beyond what the program keeps:
// it is taken in for as long as the solver writes, so the solver runs to its
// end, and nothing of it piles up.
void tst_Solve::aSolverMayWriteOnAfterItsAnswer()
{
    SolveFolder folder;
    QVERIFY(folder.copyIn(fixture("solved-3x4.out"), "answer"));
    QVERIFY(folder.installScript("cp answer maze.out.part && mv maze.out.part maze.out\n"
                                 "for second in 1 2 3; do head -c 20000000 /dev/zero >&2; sleep 1; done\n"
                                 "echo done > finished"));
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = 10000;
    drawMaze(*w.maze, drawnBeforeTheAnswer);
    const long long residentBefore = residentBytes();

    checkStatus(solve(w), w, hasSolution);
    const std::int64_t pid = frmMainTestAccess::solverPid(w);
    QVERIFY(eventually([&] { return folder.exists("finished"); }, 20000));

    QVERIFY2(bytesInUnnamedOpenFiles() <= errorTailBound, qPrintable(QString::number(bytesInUnnamedOpenFiles())));
    QVERIFY2(residentBytes() - residentBefore < memoryGrowthBound,
             qPrintable(QString::number(residentBytes() - residentBefore)));
    QVERIFY(eventually([pid] { return reaped(pid); }, 5000));
}

// Solvers that stay after answering need no thread of ours, and do not pile
// up: each solve first stops the one that an earlier solve left running.
void tst_Solve::solversLeftRunningAreStoppedByTheNextSolve()
{
    SolveFolder folder;
    QVERIFY(folder.copyIn(fixture("solved-3x4.out"), "answer"));
    QVERIFY(folder.installScript("cp answer maze.out.part && mv maze.out.part maze.out\nexec sleep 4"));
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = 10000;

    QList<std::int64_t> solvers;
    int threadsAfterFirst = 0;
    for (int run = 1; run <= 20; ++run) {
        drawMaze(*w.maze, drawnBeforeTheAnswer);
        checkStatus(solve(w), w, hasSolution);
        solvers << frmMainTestAccess::solverPid(w);
        if (run == 1)
            threadsAfterFirst = threadCount();
        else
            QVERIFY(reaped(solvers[run - 2]));
    }

    QCOMPARE(threadCount(), threadsAfterFirst);
    QCOMPARE(folder.starts(), 20);
    for (const std::int64_t pid : solvers)
        QVERIFY(eventually([pid] { return reaped(pid); }, 10000));
}

// A solver that stays after its answer and would put another answer in place
// once the next solve has begun (an "anytime" solver that refines its
// answer) is stopped before that solve touches a file: the next solve takes
// only its own solver's answer.
void tst_Solve::aSolverLeftRunningCannotAnswerTheNextSolve()
{
    SolveFolder folder;
    QVERIFY(folder.copyIn(fixture("solved-3x4.out"), "answer"));
    QVERIFY(folder.copyIn(fixture("other-size.out"), "later answer"));
    QVERIFY(folder.installScript("if [ \"$(wc -l < starts)\" -eq 1 ]; then\n"
                                 "  cp answer maze.out.part && mv maze.out.part maze.out\n"
                                 "  while [ \"$(wc -l < starts)\" -lt 2 ]; do sleep 0.05; done\n"
                                 "  cp 'later answer' maze.out.later && mv maze.out.later maze.out\n"
                                 "  exec sleep 30\n"
                                 "fi\n"
                                 "sleep 1\ncp answer maze.out.part && mv maze.out.part maze.out"));
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = 10000;
    const QStringList answer{"E.#.", "#.#.", "...X"};
    drawMaze(*w.maze, answer);
    checkStatus(solve(w), w, hasSolution);
    const std::int64_t first = frmMainTestAccess::solverPid(w);
    QVERIFY(!reaped(first));

    drawMaze(*w.maze, answer);
    const Outcome outcome = solve(w);

    checkStatus(outcome, w, hasSolution);
    QCOMPARE(folder.starts(), 2);
    QVERIFY(reaped(first));
    QCOMPARE(layoutOf(*w.maze), answer);
    QCOMPARE(viewOf(w, 3, 4), answer);
}

// What a solver writes to its standard output after its answer, for as long
// as it likes, reaches nothing of ours; and it reads nothing of our input.
void tst_Solve::aSolverHasNeitherOurInputNorOurOutput()
{
    SolveFolder folder;
    QVERIFY(folder.copyIn(fixture("solved-3x4.out"), "answer"));
    QVERIFY(folder.installScript("cat > input\n"
                                 "cp answer maze.out.part && mv maze.out.part maze.out\n"
                                 "yes 'flooding the output' | head -c 50000000\n"
                                 "echo done > finished"));
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = 10000;
    drawMaze(*w.maze, drawnBeforeTheAnswer);

    // Our standard output goes to a file while the solver runs; our
    // standard input is a pipe that stays open, which would hold a solver
    // that read it.
    QTemporaryDir ours;
    QVERIFY(ours.isValid());
    const QString outputFile = ours.filePath(QStringLiteral("our output"));
    std::fflush(stdout);
    const int savedOutput = ::dup(STDOUT_FILENO);
    const int savedInput = ::dup(STDIN_FILENO);
    const int output = ::open(QFile::encodeName(outputFile).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int input[2] = {-1, -1};
    QVERIFY(savedOutput >= 0 && savedInput >= 0 && output >= 0 && ::pipe2(input, O_CLOEXEC) == 0);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(input[0], STDIN_FILENO);

    const Outcome outcome = solve(w);
    const bool finished = eventually([&] { return folder.exists("finished"); }, 20000);

    std::fflush(stdout);
    ::dup2(savedOutput, STDOUT_FILENO);
    ::dup2(savedInput, STDIN_FILENO);
    for (const int fd : {savedOutput, savedInput, output, input[0], input[1]})
        ::close(fd);

    checkStatus(outcome, w, hasSolution);
    QVERIFY(finished);
    QVERIFY(!contentOf(outputFile).contains("flooding"));
    QCOMPARE(folder.read("input"), QByteArray());
}

// The window's close while the solve waits ends the wait, stops the solver
// with its whole group, and ends the program, without a message.
void tst_Solve::closingTheWindowEndsTheSolveAndTheProgram()
{
    SolveFolder folder;
    QVERIFY(folder.installScript("echo 'still searching' >&2\n(trap '' TERM; exec sleep 60) &\nexec sleep 60"));
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = 20000;
    drawMaze(*w.maze, {"E.#", "...", "#.X"});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QString modalShown;
    QTimer watchForModals;
    QObject::connect(&watchForModals, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modalShown = QString::fromLatin1(modal->metaObject()->className());
            modal->hide();
        }
    });
    watchForModals.start(10);
    std::int64_t group = 0;
    QElapsedTimer sinceClose;
    QTimer::singleShot(0, &w, [&w] { menuItem(w, QStringLiteral("mnuRunSolve"))->trigger(); });
    QTimer::singleShot(700, [&] {
        group = frmMainTestAccess::solverPid(w);
        sinceClose.start();
        // On an X display the request travels as a window manager's does.
        if (!WindowManager::askToClose(&w))
            closeByCloseBox(&w);
    });
    // Only the close ends the program in time.
    QTimer::singleShot(15000, [] { QCoreApplication::exit(1); });

    const int exitCode = QCoreApplication::exec();
    const qint64 closing = sinceClose.elapsed();

    QCOMPARE(exitCode, 0);
    QVERIFY2(closing < 2000, qPrintable(QString::number(closing)));
    QCOMPARE(modalShown, QString());
    QVERIFY(!w.isVisible());
    QVERIFY(group != 0);
    QVERIFY(eventually([group] { return liveProcessesInGroup(group) == 0; }, 1000));
    QVERIFY(reaped(group));
}

// The wait handles events, for a close; the user's keys and clicks meanwhile
// are dropped: no command runs inside the solve (here Erase, whose shortcut
// would change the draw mode), and no wall is drawn into the answer.
void tst_Solve::inputDuringTheWaitRunsNoCommand()
{
    SolveFolder folder;
    QVERIFY(folder.copyIn(fixture("solved-3x4.out"), "answer"));
    QVERIFY(folder.installScript("sleep 1.5\ncp answer maze.out.part && mv maze.out.part maze.out"));
    frmMain w;
    frmMainTestAccess::solveBoundMs(w) = 10000;
    drawMaze(*w.maze, drawnBeforeTheAnswer);
    w.Draw_Maze();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    bool typed = false;
    QTimer::singleShot(600, [&] {
        QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
        PictureBox* view = frmMainTestAccess::picMaze(w);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
        typed = true;
    });
    const Outcome outcome = solve(w);

    QVERIFY(typed);
    checkStatus(outcome, w, hasSolution);
    QCOMPARE(frmMainTestAccess::drawMode(w), modeWall);
    QCOMPARE(folder.starts(), 1);
    const QStringList answer{"E.#.", "#.#.", "...X"};
    QCOMPARE(layoutOf(*w.maze), answer);
    QCOMPARE(viewOf(w, 3, 4), answer);
}

QTEST_MAIN(tst_Solve)
#include "tst_Solve.moc"
