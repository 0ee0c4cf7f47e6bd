#include "frmMain.h"

#include "MazeSnapshot.h"
#include "SolveRetry.h"
#include "UserInputBlock.h"
#include "WinApi.h"
#include "applicationFolder.h"
#include "frmStatus.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>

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

// A line longer than this, in characters, is cut for the message: a box as
// wide as a few hundred characters still fits the screen.
constexpr qsizetype solverMessageWidth = 200;

// A run of characters without a blank longer than this loses its middle.
// The message box can only break such a run anywhere, and then sizes itself
// a line too short, which hides the last line of the message; a run of this
// length fits the box's widest line on a screen 800 pixels wide.
constexpr qsizetype unbrokenRunLength = 50;

const QChar ellipsis(0x2026);

// The sentence that names the failed step, with what more is known below it.
QString failureText(const QString& sentence, const QString& details)
{
    if (details.isEmpty())
        return sentence;
    return sentence + QStringLiteral("\n\n") + details;
}

QString failureText(const QString& sentence, const std::string& details)
{
    return failureText(sentence, QString::fromLocal8Bit(details));
}

// A character made of two halves is never split: a count that would end
// between them takes one character fewer.
qsizetype wholeCharacters(const QString& text, qsizetype count)
{
    return count > 0 && count < text.size() && text.at(count).isLowSurrogate() ? count - 1 : count;
}

// The run's beginning and end around an ellipsis: the end of a long path,
// its file name, says most.
QString withoutItsMiddle(const QString& run)
{
    if (run.size() <= unbrokenRunLength)
        return run;
    const qsizetype head = wholeCharacters(run, unbrokenRunLength / 2);
    qsizetype tailStart = run.size() - (unbrokenRunLength - 1 - unbrokenRunLength / 2);
    if (run.at(tailStart).isLowSurrogate())
        ++tailStart;
    return run.left(head) + ellipsis + run.mid(tailStart);
}

QString withShortRuns(const QString& line)
{
    static const QRegularExpression longRun(QStringLiteral("\\S{%1,}").arg(unbrokenRunLength + 1));
    QString shortened;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& run : longRun.globalMatch(line)) {
        shortened += line.mid(from, run.capturedStart() - from) + withoutItsMiddle(run.captured());
        from = run.capturedEnd();
    }
    return shortened + line.mid(from);
}

// Each line with its long runs shortened, then cut to the width with an
// ellipsis at its end.
QString shortenedLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line = withShortRuns(line);
        if (line.size() > solverMessageWidth)
            line = line.left(wholeCharacters(line, solverMessageWidth - 1)) + ellipsis;
    }
    return lines.join(QLatin1Char('\n'));
}

// One step of the solve that may fail and is then tried again, and what the
// user is told when it never succeeds: after the bound, or at once when it
// turned out that it cannot.
struct SolveStep {
    Outcome (frmMain::*attempt)();
    QString (frmMain::*failure)(Outcome outcome) const;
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
            return;
        }
        if (outcome != Outcome::succeeded) {
            // Stopped before its words are read, so that they are all there.
            solver.stop();
            showSolveFailure((this->*step.failure)(outcome));
            return;
        }
    }
    // The solver may stay after it has answered; it is left to run.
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
// nothing has changed.
void frmMain::readAnswer()
{
    const MazeSnapshot before(*maze);
    if (!maze->readParsed(inApplicationFolder(solverAnswerName), false)) {
        before.restore();
        showSolveFailure(
            failureText(QStringLiteral("The solver's answer maze.out could not be read."), maze->lastFailure()));
        return;
    }
    // Neither the report nor the redraw can fail, so they stand outside the
    // retried steps.
    reportSolution();
    Draw_Maze();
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

// The solver's own words may hold anything, markup included: they are shown
// as plain text.
void frmMain::showSolveFailure(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Can not solve"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString frmMain::solverInputFailure(Outcome) const
{
    return failureText(QStringLiteral("The solver input maze.in could not be written."), maze->lastFailure());
}

QString frmMain::oldAnswerFailure(Outcome) const
{
    return QStringLiteral("The old solver answer maze.out could not be deleted.");
}

QString frmMain::solverStartFailure(Outcome) const
{
    return failureText(QStringLiteral("The solver maze.exe could not be started."), solver.startFailure());
}

QString frmMain::answerFailure(Outcome outcome) const
{
    const QString said = shortenedLines(solver.lastErrorLines(solverMessageLines));
    if (outcome == Outcome::hopeless)
        return failureText(QStringLiteral("The solver maze.exe ended without an answer."), said);
    const double seconds = solveBoundMs / 1000.0;
    const QString timeout = QStringLiteral("The solver did not answer within %1 %2.")
                                .arg(QString::number(seconds),
                                     seconds == 1.0 ? QStringLiteral("second") : QStringLiteral("seconds"));
    return failureText(timeout, said);
}
