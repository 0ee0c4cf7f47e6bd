#include "frmMain.h"

#include "SolveRetry.h"
#include "WinApi.h"
#include "applicationFolder.h"
#include "frmStatus.h"

#include <QMessageBox>

#include <chrono>

// Solve: the maze goes to the outside solver through files in the
// application's folder, and its answer comes back into the current maze.

namespace {

const std::string solverInputName = "maze.in";
const std::string solverAnswerName = "maze.out";
const std::string solverProgramName = "maze.exe";

// The pause between two tries of a failing step, which is also how often the
// solver's answer is looked for.
constexpr std::int32_t retryIntervalMs = 200;

std::int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One step of the solve that may fail and is then tried again; the text is
// what the user is told when it never succeeds.
struct SolveStep {
    bool (frmMain::*attempt)();
    QString failure;
};

} // namespace

void frmMain::mnuRunSolve_Click()
{
    if (!maze->entryPoint() || !maze->exitPoint()) {
        QMessageBox::critical(this, QStringLiteral("Missing Information"),
                              QStringLiteral("Entry or Exit point is not set"));
        return;
    }

    const SolveStep steps[] = {
        {&frmMain::writeSolverInput, QStringLiteral("The solver input maze.in could not be written.")},
        {&frmMain::removeOldAnswer, QStringLiteral("The old solver answer maze.out could not be deleted.")},
        {&frmMain::startSolver, QStringLiteral("The solver maze.exe could not be started.")},
        {&frmMain::answerReady, solverTimeoutText()},
    };
    // The waits block this thread on purpose: the window takes no input and
    // does not repaint until the answer is in or the solve gives up.
    SolveRetry retry(solveBoundMs, retryIntervalMs, steadyMilliseconds, WinApi::Sleep);
    for (const SolveStep& step : steps) {
        if (!retry.until([this, &step] { return (this->*step.attempt)(); })) {
            abandonSolve(step.failure);
            return;
        }
    }

    // The solver may stay after it has answered.
    solver.release();

    // A rejected answer does not end the solve: the maze stays as the read
    // left it, and the user still gets the report and the redraw. Neither of
    // those can fail, so they stand outside the retried steps.
    const bool answerRead = maze->readParsed(inApplicationFolder(solverAnswerName), false);
    reportSolution(answerRead);
    Draw_Maze();
}

bool frmMain::writeSolverInput()
{
    return maze->writeParsed(inApplicationFolder(solverInputName), false);
}

// Without this an old answer would pass the probe before the new solver has
// written its own, and would be read in its place.
bool frmMain::removeOldAnswer()
{
    const std::string found = WinApi::findOrdinaryFile(applicationFolder(), solverAnswerName);
    if (QString::fromStdString(found).toLower() != QString::fromStdString(solverAnswerName))
        return true;
    return WinApi::deleteFile(inApplicationFolder(solverAnswerName));
}

// Always the fixed program in the application's folder, with no arguments and
// no shell between: nothing in the maze can change what runs.
bool frmMain::startSolver()
{
    return solver.start(inApplicationFolder(solverProgramName));
}

// The solver keeps its answer locked until the answer is complete, so the
// first exclusive open that succeeds means the whole answer is there.
bool frmMain::answerReady()
{
    return WinApi::probeExclusive(inApplicationFolder(solverAnswerName));
}

// An answer that the reader rejected is reported as no solution: its flag may
// still be the one of an earlier answer, since a read that stops before the
// size facts leaves the flag alone.
void frmMain::reportSolution(bool answerRead)
{
    frmStatus status(this);
    status.bClose = true;
    status.SetLabel(answerRead && maze->hasSolution());
    status.exec();
}

// The maze has not been touched yet: every step that can fail comes before
// the answer is read.
void frmMain::abandonSolve(const QString& failure)
{
    solver.stop();
    QMessageBox::critical(this, QStringLiteral("Can not solve"), failure);
}

QString frmMain::solverTimeoutText() const
{
    const double seconds = solveBoundMs / 1000.0;
    return QStringLiteral("The solver did not answer within %1 %2.")
        .arg(QString::number(seconds), seconds == 1.0 ? QStringLiteral("second") : QStringLiteral("seconds"));
}
