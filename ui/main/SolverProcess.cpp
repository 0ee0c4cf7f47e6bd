#include "SolverProcess.h"

#include "WinApi.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <set>
#include <unistd.h>

namespace {

// How long a start may take to show whether the program runs; it is known
// as soon as the program has been executed, so this is only a bound.
constexpr int startBoundMs = 5000;

// After SIGKILL only a process held in the kernel (a hung disk, say) is still
// there; the stop does not wait for it longer than this.
constexpr int killBoundMs = 1000;

// Runs in the new process before the program is executed, so only calls
// that are safe after fork() stand here. A group of its own, that stop()
// reaches as a whole; and signals as a freshly started program has them, so
// that nothing this process ignores or blocks keeps the polite signal of
// stop() from reaching the solver, nor changes what a signal does to it.
void asProgramOfItsOwn()
{
    ::setpgid(0, 0);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// QProcess gives the reason of a failed start in its own words, which end in
// the system's words for the error number (qt_error_string). That number
// tells whether trying again can help; 0 when the words name none.
int errorNumberIn(const QString& words)
{
    int found = 0;
    qsizetype foundLength = 0;
    for (int error = 1; error < 256; ++error) {
        const QString reason = qt_error_string(error);
        if (reason.size() > foundLength && words.endsWith(reason)) {
            found = error;
            foundLength = reason.size();
        }
    }
    return found;
}

// Solvers that were left to run on after their answer, owned here until each
// has ended. Neither the list nor what it holds is destroyed when the program
// ends: QProcess's destructor would kill a solver that still runs, which is
// left to run on instead.
std::set<QProcess*>& lingeringSolvers()
{
    static auto* solvers = new std::set<QProcess*>;
    return *solvers;
}

} // namespace

SolverProcess::SolverProcess() = default;

SolverProcess::~SolverProcess()
{
    release();
}

void SolverProcess::clear()
{
    release();
    pid_ = 0;
    startFailure_.clear();
    cannotRun_ = false;
    tail_.clear();
    cut_ = false;
}

bool SolverProcess::start(const std::string& fullPath)
{
    clear();
    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setReadChannel(QProcess::StandardError);
    process->setChildProcessModifier(asProgramOfItsOwn);
    process->start(QFile::decodeName(QByteArray::fromStdString(fullPath)), {}, QIODevice::ReadOnly);
    // Still starting at the bound: it exists, and stop() or release() answer for it.
    if (!process->waitForStarted(startBoundMs) && process->state() == QProcess::NotRunning) {
        const QString words = process->errorString();
        const int error = errorNumberIn(words);
        startFailure_ = error != 0 ? qt_error_string(error) : words;
        // The program is missing or cannot be executed: this will not change
        // by itself in the seconds a caller may keep trying. Other failures
        // (no processes or descriptors to spare just now, the file being
        // written) may pass.
        cannotRun_ = error != 0 && WinApi::failureLasts(error);
        return false;
    }
    pid_ = process->processId();
    process_ = std::move(process);
    return true;
}

// QProcess notices an end only when it looks: a wait of no time looks now.
bool SolverProcess::hasEnded()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->waitForFinished(0);
        takeInErrors();
    }
    return !process_ || process_->state() == QProcess::NotRunning;
}

void SolverProcess::drainFor(std::int32_t milliseconds)
{
    const QDeadlineTimer deadline(std::max<std::int32_t>(milliseconds, 0));
    while (!deadline.hasExpired() && process_ && process_->state() != QProcess::NotRunning) {
        const bool said = process_->waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        takeInErrors();
        if (!said)
            break;
    }
    // The solver has ended, or was silent until the deadline.
    WinApi::Sleep(static_cast<std::int32_t>(deadline.remainingTime()));
}

// The group keeps its id while any member lives, so both signals reach the
// solver's workers even after the solver itself has ended and been reaped.
void SolverProcess::stop(int graceMs)
{
    if (!process_)
        return;
    const auto group = static_cast<pid_t>(-pid_);
    ::kill(group, SIGTERM);
    const QDeadlineTimer grace(std::max(graceMs, 0));
    while (!hasEnded() && !grace.hasExpired())
        drainFor(static_cast<std::int32_t>(std::min<qint64>(10, grace.remainingTime())));
    ::kill(group, SIGKILL);
    if (process_->state() != QProcess::NotRunning) {
        // It may have moved to another group, where the signal did not reach it.
        process_->kill();
        process_->waitForFinished(killBoundMs);
        takeInErrors();
    }
    if (process_->state() == QProcess::NotRunning)
        process_.reset();
    else
        release();
}

void SolverProcess::release()
{
    if (!process_)
        return;
    takeInErrors();
    if (process_->state() == QProcess::NotRunning) {
        process_.reset();
        return;
    }
    QProcess* solver = process_.release();
    QObject::connect(solver, &QProcess::readyReadStandardError, solver, [solver] { solver->readAllStandardError(); });
    QObject::connect(solver, &QProcess::finished, solver, &QObject::deleteLater);
    QObject::connect(solver, &QObject::destroyed, [solver] { lingeringSolvers().erase(solver); });
    lingeringSolvers().insert(solver);
}

void SolverProcess::takeInErrors()
{
    if (process_)
        keep(process_->readAllStandardError());
}

void SolverProcess::keep(const QByteArray& bytes)
{
    tail_ += bytes;
    if (tail_.size() > tailBytes) {
        tail_.remove(0, tail_.size() - tailBytes);
        cut_ = true;
    }
}

QString SolverProcess::lastErrorLines(int count) const
{
    if (count <= 0)
        return {};
    QString text = QString::fromLocal8Bit(tail_);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|[\n\r\u2028\u2029]"));
    QStringList lines = text.split(lineEnd);
    // A tail that begins inside a line shows that line only when it is all
    // there is.
    if (cut_ && lines.size() > 1)
        lines.removeFirst();
    return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join(QLatin1Char('\n'));
}
