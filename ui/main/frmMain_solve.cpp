#include "frmMain.h"

#include "MazeSnapshot.h"
#include "SolveRetry.h"
#include "SolverWords.h"
#include "UserInputBlock.h"
#include "WinApi.h"
#include "applicationFolder.h"
#include "frmStatus.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>

#include <algorithm>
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

// How much of what the solver said on standard error a failure message shows.
constexpr int solverMessageLines = 10;

using Outcome = SolveRetry::Outcome;

std::int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Outcome outcomeOf(bool succeeded)
{
    return succeeded ? Outcome::succeeded : Outcome::failed;
}

// How wide, in pixels, a line of the solver's words may draw: at most a
// third of the screen's width, and no more than a message box of about half
// the screen, icon and margins aside, shows on one line. The box then fits
// the screen by the number of its lines, and on a narrow screen still does
// where it breaks a line once more.
int solverLineWidth(const QScreen& screen)
{
    constexpr int widestLine = 400;
    return std::min(screen.availableGeometry().width() / 3, widestLine);
}

QString sizeInWords(int rows, int columns)
{
    return QStringLiteral("%1 rows and %2 columns").arg(rows).arg(columns);
}

// One step of the solve that may fail and is then tried again, and what the
// user is told when it never succeeds: after the bound, or at once when it
// turned out that it cannot.
struct SolveStep {
    Outcome (frmMain::*attempt)();
    frmMain::SolveFailure (frmMain::*failure)(Outcome outcome) const;
};

} // namespace

void frmMain::mnuRunSolve_Click()
{
    if (!maze->entryPoint() || !maze->exitPoint()) {
        QMessageBox::critical(this, QStringLiteral("Missing Information"),
                              QStringLiteral("Entry or Exit point is not set"));
        return;
    }
    // A solver that an earlier solve left running could still put an answer
    // in place: it is stopped before any file of this solve is touched.
    SolverProcess::stopReleased();

    const SolveStep steps[] = {
        {&frmMain::lockApplicationFolder, &frmMain::folderLockFailure},
        {&frmMain::writeSolverInput, &frmMain::solverInputFailure},
        {&frmMain::removeOldAnswer, &frmMain::oldAnswerFailure},
        {&frmMain::startSolver, &frmMain::solverStartFailure},
        {&frmMain::answerReady, &frmMain::answerFailure},
    };
    SolveRetry retry(solveBoundMs, retryIntervalMs, steadyMilliseconds,
                     [this](std::int32_t milliseconds) { waitForSolver(milliseconds); });
    for (const SolveStep& step : steps) {
        const Outcome outcome = retry.until([this, &step] {
            return windowClosed ? Outcome::hopeless : (this->*step.attempt)();
        });
        // The user closed the window meanwhile: the program ends, and the
        // solver with it.
        if (windowClosed) {
            solver.stop();
            solveFolderLock.unlock();
            return;
        }
        if (outcome != Outcome::succeeded) {
            // Stopped before its words are read, so that they are all there.
            solver.stop();
            solveFolderLock.unlock();
            showSolveFailure((this->*step.failure)(outcome));
            return;
        }
    }
    // The solver may stay after it has answered; it is left to run until
    // the next solve.
    solver.release();
    readAnswer();
}

// Each wait takes in what the solver writes to its standard error meanwhile,
// so that a solver with much to say is not held up by a full pipe; and then
// handles what has come for the windows, so that a close of the window is
// seen and the window repaints. The user's input is dropped: no command may
// run inside the solve. (Qt's own way of leaving input aside holds back the
// window system's close requests too.)
void frmMain::waitForSolver(std::int32_t milliseconds)
{
    solver.drainFor(milliseconds);
    const UserInputBlock noInput;
    QCoreApplication::processEvents();
}

// An answer that the reader rejects has already changed the maze: the read
// resized the grid and emptied the lists before it stopped. The maze the
// user drew is put back instead of being lost, and nothing is redrawn, since
// nothing has changed. So it is with an answer for a maze of another size,
// which can only be another solve's.
void frmMain::readAnswer()
{
    const MazeSnapshot before(*maze);
    const int sentRows = maze->Rows();
    const int sentColumns = maze->Columns();
    const bool read = maze->readParsed(inApplicationFolder(solverAnswerName), false);
    solveFolderLock.unlock();
    if (!read) {
        before.restore();
        showSolveFailure({QStringLiteral("The solver's answer maze.out could not be read."),
                          QString::fromLocal8Bit(maze->lastFailure())});
        return;
    }
    if (maze->Rows() != sentRows || maze->Columns() != sentColumns) {
        const QString answered = sizeInWords(maze->Rows(), maze->Columns());
        before.restore();
        showSolveFailure({QStringLiteral("The solver's answer maze.out is for another maze."),
                          QStringLiteral("It has %1; the maze sent to the solver has %2.")
                              .arg(answered, sizeInWords(sentRows, sentColumns))});
        return;
    }
    // Neither the report nor the redraw can fail, so they stand outside the
    // retried steps.
    reportSolution();
    Draw_Maze();
}

// One workbench solves in a folder at a time: both would write the same
// maze.in and read the same maze.out. Where no lock can be had at all, the
// solve goes on without one.
Outcome frmMain::lockApplicationFolder()
{
    return solveFolderLock.lock(applicationFolder()) == FolderLock::Result::heldElsewhere ? Outcome::failed
                                                                                           : Outcome::succeeded;
}

// A folder that takes no new file, a full disk, something other than a file
// in maze.in's place: waiting changes none of these. A refusal of the
// writer's own, with no system error behind it, lies in the name or the
// file in its place too.
Outcome frmMain::writeSolverInput()
{
    if (maze->writeParsed(inApplicationFolder(solverInputName), false))
        return Outcome::succeeded;
    const int error = maze->lastWriteError();
    return error == 0 || WinApi::failureLasts(error) ? Outcome::hopeless : Outcome::failed;
}

// Without this an old answer would pass the probe before the new solver has
// written its own, and would be read in its place.
Outcome frmMain::removeOldAnswer()
{
    const std::string found = WinApi::findOrdinaryFile(applicationFolder(), solverAnswerName);
    if (QString::fromStdString(found).toLower() != QString::fromStdString(solverAnswerName))
        return Outcome::succeeded;
    return outcomeOf(WinApi::deleteFile(inApplicationFolder(solverAnswerName)));
}

// Always the fixed program in the application's folder, with no arguments and
// no shell between: nothing in the maze can change what runs. A program that
// is missing or cannot be run will not be there in a few seconds either.
Outcome frmMain::startSolver()
{
    if (solver.start(inApplicationFolder(solverProgramName)))
        return Outcome::succeeded;
    return solver.cannotRun() ? Outcome::hopeless : Outcome::failed;
}

// The solver keeps its answer locked until the answer is complete, so the
// first exclusive open that succeeds on a file with something in it means
// the whole answer is there. Once the solver has ended, no answer can come
// any more: the end is looked at before the probe, so that an answer written
// just before it is still found.
Outcome frmMain::answerReady()
{
    const bool solverEnded = solver.hasEnded();
    if (WinApi::probeExclusive(inApplicationFolder(solverAnswerName)))
        return Outcome::succeeded;
    return solverEnded ? Outcome::hopeless : Outcome::failed;
}

void frmMain::reportSolution()
{
    frmStatus status(this);
    status.bClose = true;
    status.SetLabel(maze->hasSolution());
    status.exec();
}

// The words may hold anything, markup included: they are shown as plain
// text. Ours are shown whole. The solver's are of any length and width, so
// each of its lines is kept within a width that the box shows without
// breaking it, and the box fits its screen whatever the solver said.
void frmMain::showSolveFailure(const SolveFailure& failure)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Can not solve"), failure.sentence, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    QStringList paragraphs{failure.sentence};
    if (!failure.details.isEmpty())
        paragraphs << failure.details;
    if (!failure.solverSaid.isEmpty()) {
        const QFontMetrics metrics(box.font());
        const int width = solverLineWidth(*box.screen());
        QStringList lines = failure.solverSaid.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = SolverWords::fitted(line, metrics, width);
        paragraphs << lines.join(QLatin1Char('\n'));
    }
    box.setText(paragraphs.join(QStringLiteral("\n\n")));
    box.exec();
}

frmMain::SolveFailure frmMain::folderLockFailure(Outcome) const
{
    return {QStringLiteral("Another workbench is solving in this folder."), {}};
}

frmMain::SolveFailure frmMain::solverInputFailure(Outcome) const
{
    return {QStringLiteral("The solver input maze.in could not be written."), QString::fromLocal8Bit(maze->lastFailure())};
}

frmMain::SolveFailure frmMain::oldAnswerFailure(Outcome) const
{
    return {QStringLiteral("The old solver answer maze.out could not be deleted."), {}};
}

frmMain::SolveFailure frmMain::solverStartFailure(Outcome) const
{
    return {QStringLiteral("The solver maze.exe could not be started."), solver.startFailure()};
}

frmMain::SolveFailure frmMain::answerFailure(Outcome outcome) const
{
    const QString said = solver.lastErrorLines(solverMessageLines);
    if (outcome == Outcome::hopeless) {
        QString ended = QStringLiteral("The solver maze.exe ended without an answer.");
        if (!solver.howItEnded().isEmpty())
            ended += QLatin1Char(' ') + solver.howItEnded();
        return {ended, {}, said};
    }
    const double seconds = solveBoundMs / 1000.0;
    const QString timeout = QStringLiteral("The solver did not answer within %1 %2.")
                                .arg(QString::number(seconds),
                                     seconds == 1.0 ? QStringLiteral("second") : QStringLiteral("seconds"));
    return {timeout, {}, said};
}
