#include "SolverProcess.h"

#include "SolverWords.h"
#include "WinApi.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <string_view>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// How long a start may take to show whether the program runs; it is known
// as soon as the program has been executed, so this is only a bound.
constexpr int startBoundMs = 5000;

// After SIGKILL only a process held in the kernel (a hung disk, say) is still
// there; the stop does not wait for it longer than this.
constexpr int killBoundMs = 1000;

// The most that one look at the solver reads of its standard error: however
// fast it writes, the program holds no more than this and the kept tail.
constexpr std::size_t readChunkBytes = 64 * 1024;

// The most of a program's beginning that the system reads for its "#!"
// line, and so the most that names its interpreter.
constexpr std::size_t interpreterLineBytes = 256;

// The status of the child's own start, when the program could not be
// executed: what no program of ours exits with by chance matters less than
// that the child is gone at once.
constexpr int notExecutedStatus = 127;

// The child's steps run before it executes the program, in a child that, as
// QProcess makes it here, shares this process's memory until then (as after
// vfork()): only calls that are safe there stand in them, and they are kept
// from the address sanitizer's bookkeeping of their stack, which would stay
// behind in the shared memory of a call that never returns.
#define CHILD_STEP __attribute__((no_sanitize("address")))

// A group of its own, that stop() reaches as a whole; and signals as a
// freshly started program has them, so that nothing this process ignores or
// blocks keeps the polite signal of stop() from reaching the solver, nor
// changes what a signal does to it.
CHILD_STEP void asProgramOfItsOwn()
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

// The child's last steps, in place of QProcess's own execution of the
// program: QProcess takes the program's name as text, which cannot carry
// every name the system can (bytes that are not UTF-8), so the program is
// executed here by its bytes. Standard error becomes our pipe. Where the
// program cannot be executed, the reason goes back through report, whose
// end closes by itself when the program runs.
CHILD_STEP void becomeTheProgram(const char* program, int errorsWriteEnd, int report)
{
    asProgramOfItsOwn();
    if (errorsWriteEnd == STDERR_FILENO)
        ::fcntl(STDERR_FILENO, F_SETFD, 0);
    else
        ::dup2(errorsWriteEnd, STDERR_FILENO);
    char* const arguments[] = {const_cast<char*>(program), nullptr};
    ::execv(program, arguments);
    const int error = errno;
    static_cast<void>(::write(report, &error, sizeof error) == sizeof error);
    ::_exit(notExecutedStatus);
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

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A descriptor that becomes readable once the process has ended, without
// reaping it. Called through syscall(): the C library's own declaration is
// not usable from C++ in every version this builds with.
int endDescriptorOf(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool isReadable(int fd)
{
    pollfd ready{fd, POLLIN, 0};
    return fd >= 0 && ::poll(&ready, 1, 0) == 1;
}

// What the child reported of its execution: 0 when the program runs.
int executionFailureIn(int report)
{
    int error = 0;
    return isReadable(report) && ::read(report, &error, sizeof error) == sizeof error ? error : 0;
}

void closeIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The interpreter that a "#!" line names, as the system reads it: after the
// "#!" and any blanks, up to a blank or the line's end. A carriage return
// belongs to the name. Empty when the program begins otherwise.
std::string interpreterNamedIn(std::string_view beginning)
{
    if (!beginning.starts_with("#!"))
        return {};
    beginning.remove_prefix(2);
    const auto start = beginning.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    beginning.remove_prefix(start);
    return std::string(beginning.substr(0, beginning.find_first_of(" \t\n")));
}

// The beginning of an ordinary file, read without waiting on whatever else
// the name may lead to.
std::string beginningOf(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string beginning(interpreterLineBytes, '\0');
    struct stat info {};
    const ssize_t got = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::read(fd, beginning.data(), beginning.size()) : -1;
    ::close(fd);
    beginning.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return beginning;
}

// Solvers that were left to run on after their answer, owned here until each
// has ended or is stopped. Neither the list nor what it holds is destroyed
// when the program ends: QProcess's destructor would kill a solver that
// still runs, which is left to run on instead.
std::set<SolverProcess*>& releasedSolvers()
{
    static auto* solvers = new std::set<SolverProcess*>;
    return *solvers;
}

} // namespace

SolverProcess::SolverProcess() = default;

SolverProcess::~SolverProcess()
{
    release();
    closePipes();
}

void SolverProcess::clear()
{
    release();
    closePipes();
    pid_ = 0;
    ended_ = false;
    howItEnded_.clear();
    startFailure_.clear();
    cannotRun_ = false;
    tail_.clear();
    cut_ = false;
}

bool SolverProcess::start(const std::string& fullPath)
{
    clear();
    int errors[2];
    int report[2];
    if (::pipe2(errors, O_CLOEXEC) != 0)
        return failStart(errno);
    if (::pipe2(report, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(errors[0]);
        ::close(errors[1]);
        return failStart(error);
    }
    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // Standard error is not QProcess's to read: the child puts our own pipe
    // in its place, which is read a bounded part at a time.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const char* program = fullPath.c_str();
    const int errorsWriteEnd = errors[1];
    const int reportWriteEnd = report[1];
    process->setChildProcessModifier([=] { becomeTheProgram(program, errorsWriteEnd, reportWriteEnd); });
    // The name here is only QProcess's record: the child executes the bytes.
    process->start(QFile::decodeName(QByteArray::fromStdString(fullPath)), {}, QIODevice::ReadOnly);
    ::close(errors[1]);
    ::close(report[1]);
    // Still starting at the bound: it exists, and stop() or release() answer for it.
    const bool started = process->waitForStarted(startBoundMs) || process->state() != QProcess::NotRunning;
    const int notExecuted = started ? executionFailureIn(report[0]) : 0;
    ::close(report[0]);
    if (!started) {
        ::close(errors[0]);
        const QString words = process->errorString();
        const int error = errorNumberIn(words);
        if (error != 0)
            return failStart(error);
        startFailure_ = words;
        return false;
    }
    if (notExecuted != 0) {
        // The child gave up at once; it is reaped before it is forgotten.
        process->waitForFinished(killBoundMs);
        ::close(errors[0]);
        failStart(notExecuted);
        const QString interpreter = interpreterFailure(fullPath, notExecuted);
        if (!interpreter.isEmpty())
            startFailure_ = interpreter;
        return false;
    }
    const auto pid = static_cast<pid_t>(process->processId());
    const int endFd = endDescriptorOf(pid);
    if (endFd < 0) {
        // Without a way to see its end, the solver could not be answered for.
        const int error = errno;
        ::kill(-pid, SIGKILL);
        process->kill();
        process->waitForFinished(killBoundMs);
        ::close(errors[0]);
        return failStart(error);
    }
    pid_ = pid;
    process_ = std::move(process);
    errors_ = errors[0];
    ::fcntl(errors_, F_SETFL, O_NONBLOCK);
    endFd_ = endFd;
    return true;
}

bool SolverProcess::failStart(int error)
{
    startFailure_ = systemReason(error);
    // The program is missing or cannot be executed: this will not change
    // by itself in the seconds a caller may keep trying. Other failures
    // (no processes or descriptors to spare just now, the file being
    // written) may pass.
    cannotRun_ = WinApi::failureLasts(error);
    return false;
}

// The system says only "No such file or directory" when the program is there
// but the interpreter on its "#!" line is not, which is likely for a script
// saved with CR LF line ends: its first line names "/bin/sh" and a carriage
// return. So the interpreter is named, with such a character made visible.
QString SolverProcess::interpreterFailure(const std::string& fullPath, int error) const
{
    if (error != ENOENT && error != EACCES)
        return {};
    // A program that may not be executed at all is the reason itself.
    if (::faccessat(AT_FDCWD, fullPath.c_str(), X_OK, AT_EACCESS) != 0)
        return {};
    const std::string interpreter = interpreterNamedIn(beginningOf(fullPath));
    if (interpreter.empty())
        return {};
    return QStringLiteral("The interpreter \"%1\" named on its first line cannot be run: %2")
        .arg(SolverWords::visible(QString::fromLocal8Bit(interpreter)), systemReason(error));
}

bool SolverProcess::hasEnded()
{
    if (!process_)
        return true;
    if (!ended_) {
        takeInErrors();
        if (isReadable(endFd_))
            noteEnd();
    }
    return ended_;
}

// The status is looked at without reaping the process, which stays
// QProcess's to reap. Should QProcess have reaped it first, from the event
// loop, what QProcess keeps of it is all there is: the status of a normal
// exit, but no signal's number.
void SolverProcess::noteEnd()
{
    ended_ = true;
    siginfo_t info {};
    if (::waitid(P_PIDFD, static_cast<id_t>(endFd_), &info, WEXITED | WNOHANG | WNOWAIT | __WALL) == 0
        && info.si_pid != 0) {
        if (info.si_code == CLD_EXITED)
            howItEnded_ = QStringLiteral("It exited with status %1.").arg(info.si_status);
        else
            howItEnded_ = QStringLiteral("It was ended by signal %1 (%2).")
                              .arg(info.si_status)
                              .arg(QString::fromLocal8Bit(::strsignal(info.si_status)));
    } else if (process_->state() == QProcess::NotRunning) {
        howItEnded_ = process_->exitStatus() == QProcess::NormalExit
                        ? QStringLiteral("It exited with status %1.").arg(process_->exitCode())
                        : QStringLiteral("It was ended by a signal.");
    }
}

void SolverProcess::drainFor(std::int32_t milliseconds)
{
    const QDeadlineTimer deadline(std::max<std::int32_t>(milliseconds, 0));
    while (process_ && !ended_ && !deadline.hasExpired()) {
        pollfd watched[] = {{endFd_, POLLIN, 0}, {errors_, POLLIN, 0}};
        const nfds_t count = errors_ >= 0 ? 2 : 1;
        const int ready = ::poll(watched, count, static_cast<int>(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        if (count == 2 && watched[1].revents != 0)
            takeInErrors();
        if (watched[0].revents != 0)
            noteEnd();
    }
    // The solver has ended, or was silent until the deadline: the rest is a
    // plain wait, so that the caller's rhythm stays as it asked.
    WinApi::Sleep(static_cast<std::int32_t>(deadline.remainingTime()));
}

// The group keeps its id while any member lives, so both signals reach the
// solver's workers even after the solver itself has ended and been reaped.
// Its id could in principle pass to a new group once the last member is
// reaped; between that reap and the kill lie microseconds, and the group
// was ours to end.
void SolverProcess::stop(int graceMs)
{
    if (!process_)
        return;
    stopListening();
    const auto group = static_cast<pid_t>(-pid_);
    ::kill(group, SIGTERM);
    waitForEnd(graceMs);
    ::kill(group, SIGKILL);
    if (!ended_) {
        // It may have moved to another group, where the signal did not reach it.
        process_->kill();
        waitForEnd(killBoundMs);
    }
    reap(killBoundMs);
}

// In short waits, so that the end is seen within a few milliseconds.
bool SolverProcess::waitForEnd(int milliseconds)
{
    const QDeadlineTimer deadline(std::max(milliseconds, 0));
    while (!hasEnded() && !deadline.hasExpired())
        drainFor(static_cast<std::int32_t>(std::min<qint64>(10, deadline.remainingTime())));
    return ended_;
}

// QProcess reaps the process it started. It reads nothing meanwhile, having
// no pipe of the solver's to read. A process that has still not ended is
// held by the kernel and is left to the event loop.
void SolverProcess::reap(int milliseconds)
{
    if (process_->state() != QProcess::NotRunning)
        process_->waitForFinished(milliseconds);
    if (process_->state() != QProcess::NotRunning) {
        releaseToEventLoop();
        return;
    }
    takeInErrors();
    process_.reset();
    closePipes();
}

void SolverProcess::release()
{
    if (!process_)
        return;
    if (hasEnded())
        reap(killBoundMs);
    else
        releaseToEventLoop();
}

void SolverProcess::releaseToEventLoop()
{
    auto* released = new SolverProcess;
    released->takeOver(*this);
    released->listenWhileReleased();
    releasedSolvers().insert(released);
}

void SolverProcess::stopReleased()
{
    // Taken out first: a solver that even the kill does not end is released
    // anew, and waits for the next time.
    const std::set<SolverProcess*> solvers = std::exchange(releasedSolvers(), {});
    for (SolverProcess* solver : solvers) {
        solver->stop();
        delete solver;
    }
}

// The process and its pipes move; the words kept so far stay.
void SolverProcess::takeOver(SolverProcess& other)
{
    process_ = std::move(other.process_);
    pid_ = other.pid_;
    errors_ = std::exchange(other.errors_, -1);
    endFd_ = std::exchange(other.endFd_, -1);
    ended_ = other.ended_;
}

// A released solver is served by the event loop: each time its pipe holds
// something, one bounded read takes it in as a wait would (no one shows it
// any more), so that it is never held up on a full pipe; once it has ended
// and QProcess has reaped it, it is forgotten.
void SolverProcess::listenWhileReleased()
{
    if (errors_ >= 0) {
        errorsNotifier_ = std::make_unique<QSocketNotifier>(errors_, QSocketNotifier::Read);
        QObject::connect(errorsNotifier_.get(), &QSocketNotifier::activated, errorsNotifier_.get(),
                         [this] { takeInErrorsWhileReleased(); });
    }
    QObject::connect(process_.get(), &QProcess::finished, process_.get(), [this] {
        releasedSolvers().erase(this);
        stopListening();
        // The QProcess is inside its own signal: it goes once that is over.
        process_.release()->deleteLater();
        delete this;
    });
}

void SolverProcess::stopListening()
{
    errorsNotifier_.reset();
    if (process_)
        QObject::disconnect(process_.get(), &QProcess::finished, nullptr, nullptr);
}

void SolverProcess::takeInErrors()
{
    if (errors_ < 0)
        return;
    char chunk[readChunkBytes];
    const ssize_t got = ::read(errors_, chunk, sizeof chunk);
    if (got > 0)
        keep(QByteArray::fromRawData(chunk, got));
    else if (got == 0)
        closeIfOpen(errors_); // every writer has gone
}

// Once every writer has gone, the pipe is closed, and the notifier, inside
// whose signal this runs, goes once that is over.
void SolverProcess::takeInErrorsWhileReleased()
{
    takeInErrors();
    if (errors_ < 0) {
        errorsNotifier_->setEnabled(false);
        errorsNotifier_.release()->deleteLater();
    }
}

void SolverProcess::keep(const QByteArray& bytes)
{
    tail_ += bytes;
    if (tail_.size() > tailBytes) {
        tail_.remove(0, tail_.size() - tailBytes);
        cut_ = true;
    }
}

void SolverProcess::closePipes()
{
    errorsNotifier_.reset();
    closeIfOpen(errors_);
    closeIfOpen(endFd_);
}

QString SolverProcess::lastErrorLines(int count) const
{
    if (count <= 0)
        return {};
    QStringList lines = SolverWords::readableLines(tail_);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // A tail that begins inside a line shows that line only when it is all
    // there is.
    if (cut_ && lines.size() > 1)
        lines.removeFirst();
    if (!lines.isEmpty()) {
        QString& last = lines.last();
        while (!last.isEmpty() && last.back().isSpace())
            last.chop(1);
    }
    return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join(QLatin1Char('\n'));
}
