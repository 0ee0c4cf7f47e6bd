#include "ProcessTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ProcessTest {

bool eventually(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Processes left to run on are looked after by the event loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(10);
    }
    return true;
}

int liveProcessesInGroup(long long groupId)
{
    int live = 0;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : processes) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // After the command name, which sits in parentheses and may itself
        // hold blanks or parentheses: the state, the parent and the group.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[0] != "Z" && fields[2].toLongLong() == groupId)
            ++live;
    }
    return live;
}

QString inForkedChild(const std::function<QString()>& body)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return QStringLiteral("no pipe to the child");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // A crash ends the child at once, not in the test framework's
        // handler, which would look for a debugger.
        for (const int fatal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            ::signal(fatal, SIG_DFL);
        // Nothing may leave the body: the child would go on running the
        // test framework's copy of the tests.
        QByteArray report;
        try {
            report = body().toUtf8();
        } catch (const std::exception& e) {
            report = QByteArray("ended by an exception: ") + e.what();
        } catch (...) {
            report = "ended by an exception";
        }
        const bool sent = ::write(channel[1], report.constData(), static_cast<std::size_t>(report.size())) == report.size();
        ::_exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[256];
    for (ssize_t n; child > 0 && (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    ::close(channel[0]);
    if (child < 0)
        return QStringLiteral("no child process could be made");
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child process ended with status %1 before it reported").arg(status);
    return QString::fromUtf8(report);
}

bool reaped(long long pid)
{
    return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

int threadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

long long bytesInUnnamedOpenFiles()
{
    long long bytes = 0;
    const QString fds = QStringLiteral("/proc/self/fd/");
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds + fd);
        struct stat info {};
        // stat() on the link reaches the open file itself, named or not.
        if (target.endsWith(QStringLiteral(" (deleted)")) && ::stat(QFile::encodeName(fds + fd).constData(), &info) == 0
            && S_ISREG(info.st_mode))
            bytes += info.st_size;
    }
    return bytes;
}

namespace {

// A field of /proc/self/status that counts kilobytes, in bytes.
long long statusBytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

} // namespace

long long residentBytes()
{
    return statusBytes("VmRSS:");
}

bool resetPeakResidentBytes()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

long long peakResidentBytes()
{
    return statusBytes("VmHWM:");
}

} // namespace ProcessTest
