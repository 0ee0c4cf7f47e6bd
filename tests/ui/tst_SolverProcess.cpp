#include "ProcessTestSupport.h"
#include "SolverProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using ProcessTest::eventually;
using ProcessTest::inForkedChild;
using ProcessTest::liveProcessesInGroup;
using ProcessTest::reaped;
using ProcessTest::threadCount;

namespace {

std::string bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeScript(const QString& path, const QByteArray& body)
{
    return writeFile(path, "#!/bin/sh\n" + body + "\n")
        && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Ended and reaped by someone other than the caller: waiting for it finds
// no child of that id.
bool noChildLeft(std::int64_t pid)
{
    return ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG) < 0 && errno == ECHILD;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The state letter of a process ('Z' once it has ended and waits to be
// reaped); 0 when there is no such process.
char processState(std::int64_t pid)
{
    const QByteArray stat = contentOf(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype after = stat.lastIndexOf(')');
    return after < 0 || after + 2 >= stat.size() ? 0 : stat.at(after + 2);
}

// What a start does where something it needs cannot be had; each runs in a
// child process of the test and reports what went otherwise than expected.
// The folder holds a program "solver" that says "said" on standard error and
// then sleeps for a second. Either way the start fails with the system's
// reason, says that trying again may help, and makes no thread; once the
// shortage is over, the next start works.
using LimitedStart = std::function<QString(const QString& folder)>;

QString startFailsForAWhile(const QString& folder, int threads, const std::function<void()>& shortageOver)
{
    SolverProcess child;
    const bool started = child.start(bytes(folder + "/solver"));
    shortageOver();
    if (started)
        return QStringLiteral("started in spite of the shortage");
    if (child.cannotRun())
        return QStringLiteral("the start was called hopeless: ") + child.startFailure();
    if (child.startFailure().isEmpty())
        return QStringLiteral("the failed start gave no reason");
    if (threadCount() != threads)
        return QStringLiteral("a thread was made: %1 threads, %2 before").arg(threadCount()).arg(threads);
    if (!child.start(bytes(folder + "/solver")))
        return QStringLiteral("the start after the shortage failed: ") + child.startFailure();
    child.stop();
    return {};
}

// No process can be made, as under a limit of processes. Root knows no such
// limit, so the child gives up being root.
QString startWithoutAProcess(const QString& folder)
{
    constexpr uid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
        return QStringLiteral("could not become an ordinary user");
    rlimit processes {};
    ::getrlimit(RLIMIT_NPROC, &processes);
    const rlimit none {0, processes.rlim_max};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0)
        return QStringLiteral("could not set the limit");
    return startFailsForAWhile(folder, threadCount(), [&] { ::setrlimit(RLIMIT_NPROC, &processes); });
}

// No descriptor to spare for a pipe or the null device.
QString startWithoutADescriptor(const QString& folder)
{
    rlimit files {};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(64, files.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &files) != 0)
        return QStringLiteral("could not set the limit");
    // Counted while a descriptor is still to be had for it.
    const int threads = threadCount();
    std::vector<int> taken;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        taken.push_back(fd);
    return startFailsForAWhile(folder, threads, [&] {
        for (const int fd : taken)
            ::close(fd);
    });
}

} // namespace

Q_DECLARE_METATYPE(LimitedStart)

class tst_SolverProcess : public QObject {
    Q_OBJECT
private slots:
    void init();
    void startsAProgramByItsWholePath();
    void startFailsWithTheSystemsReason_data();
    void startFailsWithTheSystemsReason();
    void stopEndsTheWholeGroup_data();
    void stopEndsTheWholeGroup();
    void goesOnWithoutWhatItCannotHave_data();
    void goesOnWithoutWhatItCannotHave();
    void aProgramLeftRunningIsReapedWhenItEnds_data();
    void aProgramLeftRunningIsReapedWhenItEnds();
    void programsLeftRunningAreStoppedOnRequest();
    void eachLookReadsABoundedAmount();
    void keepsTheLastLinesOfStandardError_data();
    void keepsTheLastLinesOfStandardError();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString in(const QString& name) const { return folder_->filePath(name); }
};

void tst_SolverProcess::init()
{
    // A blank in the folder's name: nothing may split a path there.
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/child process XXXXXX");
    QVERIFY(folder_->isValid());
}

void tst_SolverProcess::startsAProgramByItsWholePath()
{
    // The program records its arguments, its working folder, which it
    // inherits from us, and what its standard input and output are, and says
    // something on standard error.
    const QString program = in("a program");
    QVERIFY(writeScript(program, "echo \"$#\" > '" + in("arguments").toUtf8() + "'\n"
                                 "pwd > '" + in("working folder").toUtf8() + "'\n"
                                 "input=$(readlink /proc/$$/fd/0); output=$(readlink /proc/$$/fd/1)\n"
                                 "echo \"$input $output\" > '" + in("input and output").toUtf8() + "'\n"
                                 "echo 'a word on standard error' >&2\n"
                                 "exec sleep 30"));

    SolverProcess child;
    QVERIFY(child.start(bytes(program)));
    QVERIFY(child.pid() > 0);
    QVERIFY(child.startFailure().isEmpty());
    // The process leads a group of its own.
    QCOMPARE(liveProcessesInGroup(child.pid()), 1);
    QVERIFY(eventually([&] {
        child.drainFor(10);
        return !child.lastErrorLines(5).isEmpty();
    }));
    QCOMPARE(child.lastErrorLines(5), QStringLiteral("a word on standard error"));
    QCOMPARE(contentOf(in("arguments")).trimmed(), QByteArray("0"));
    QCOMPARE(contentOf(in("input and output")), QByteArray("/dev/null /dev/null\n"));
    QCOMPARE(QDir(QString::fromUtf8(contentOf(in("working folder")).trimmed())).canonicalPath(),
             QDir::current().canonicalPath());
    // Standard error went elsewhere than the folder.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files).size(), 4);
    QVERIFY(!child.hasEnded());
    child.stop();
    QVERIFY(child.hasEnded());
}

void tst_SolverProcess::startFailsWithTheSystemsReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("cannotRun");
    QTest::newRow("missing program") << "maze.exe" << systemReason(ENOENT) << true;
    QTest::newRow("not executable") << "plain file" << systemReason(EACCES) << true;
    QTest::newRow("folder") << "folder" << systemReason(EACCES) << true;
    // The program is there; what is missing is named.
    QTest::newRow("missing interpreter")
        << "orphan script"
        << "The interpreter \"/nonexistent/sh\" named on its first line cannot be run: " + systemReason(ENOENT) << true;
    QTest::newRow("interpreter named with a carriage return")
        << "script with CR LF"
        << "The interpreter \"/bin/sh^M\" named on its first line cannot be run: " + systemReason(ENOENT) << true;
    // Being written at this moment: that may pass.
    QTest::newRow("file being written") << "busy program" << systemReason(ETXTBSY) << false;
}

void tst_SolverProcess::startFailsWithTheSystemsReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(bool, cannotRun);
    QVERIFY(writeFile(in("plain file"), "#!/bin/sh\nexit 0\n"));
    QVERIFY(QDir(folder_->path()).mkpath("folder"));
    QVERIFY(writeScript(in("orphan script"), "exit 0"));
    QVERIFY(writeFile(in("orphan script"), "#!/nonexistent/sh\nexit 0\n"));
    QVERIFY(writeScript(in("script with CR LF"), "exit 0"));
    QVERIFY(writeFile(in("script with CR LF"), "#!/bin/sh\r\nexit 0\r\n"));
    QVERIFY(writeScript(in("busy program"), "exit 0"));
    QFile writer(in("busy program"));
    QVERIFY(writer.open(QIODevice::Append));

    SolverProcess child;
    QVERIFY(!child.start(bytes(in(name))));
    QCOMPARE(child.startFailure(), reason);
    QCOMPARE(child.cannotRun(), cannotRun);
    QCOMPARE(child.pid(), std::int64_t{0});
}

void tst_SolverProcess::stopEndsTheWholeGroup_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("endsOnItsOwnFirst");
    QTest::addColumn<bool>("polite"); // ends at the polite signal, before the grace is over
    QTest::addColumn<QByteArray>("noted"); // what the program noted when it was asked to end

    // Each notes in "ready" when it has set up how it takes the signal.
    QTest::newRow("ends at the polite signal")
        << QByteArray("trap 'echo asked > noted; exit 0' TERM\nsleep 30 &\n: > ready\nwait") << false << true
        << QByteArray("asked");
    QTest::newRow("ignores the polite signal") << QByteArray("trap '' TERM\n: > ready\nexec sleep 30") << false
                                               << false << QByteArray();
    QTest::newRow("leaves a worker that ignores it")
        << QByteArray("(trap '' TERM; : > ready; exec sleep 30) &\nexec sleep 30") << false << true << QByteArray();
    QTest::newRow("a worker that takes the polite signal")
        << QByteArray("trap '' TERM\n(trap 'echo asked > noted; exit 0' TERM; : > ready; sleep 30 & wait) &\n"
                      "exec sleep 30")
        << false << false << QByteArray("asked");
    QTest::newRow("ended, a worker left behind") << QByteArray("(: > ready; exec sleep 30) &\nexit 0") << true
                                                 << true << QByteArray();
    // Moves into the test's own group, where the signals to its group miss it.
    QTest::newRow("leaves its group")
        << QByteArray("exec perl -e 'setpgrp(0, getpgrp(getppid())) or die; open(F, \">ready\"); close F; "
                      "exec \"sleep\", \"30\"'")
        << false << false << QByteArray();
}

void tst_SolverProcess::stopEndsTheWholeGroup()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, endsOnItsOwnFirst);
    QFETCH(bool, polite);
    QFETCH(QByteArray, noted);
    const QString solver = in("solver");
    QVERIFY(writeScript(solver, script));
    SolverProcess child;
    // Started in its folder, where it notes what it does.
    const QString home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder_->path()));
    const bool started = child.start(bytes(solver));
    QVERIFY(QDir::setCurrent(home));
    QVERIFY(started);
    const std::int64_t group = child.pid();
    QVERIFY(eventually([&] { return QFileInfo::exists(in("ready")); }));
    if (endsOnItsOwnFirst)
        QVERIFY(eventually([&] { return child.hasEnded(); }));
    QVERIFY(liveProcessesInGroup(group) >= 1 || processState(group) != 0);

    const int graceMs = 1500;
    QElapsedTimer clock;
    clock.start();
    child.stop(graceMs);
    const qint64 elapsed = clock.elapsed();

    QVERIFY(child.hasEnded());
    QVERIFY(noChildLeft(group));
    QVERIFY(eventually([&] { return liveProcessesInGroup(group) == 0; }, 1000));
    QCOMPARE(processState(group), char(0));
    if (polite)
        QVERIFY2(elapsed < graceMs, qPrintable(QString::number(elapsed)));
    else
        QVERIFY2(elapsed >= graceMs && elapsed < graceMs + 1000, qPrintable(QString::number(elapsed)));
    QCOMPARE(contentOf(in("noted")).trimmed(), noted);
}

void tst_SolverProcess::goesOnWithoutWhatItCannotHave_data()
{
    QTest::addColumn<LimitedStart>("attempt");
    QTest::newRow("no process to spare") << LimitedStart(startWithoutAProcess);
    QTest::newRow("no descriptor to spare") << LimitedStart(startWithoutADescriptor);
}

void tst_SolverProcess::goesOnWithoutWhatItCannotHave()
{
    QFETCH(LimitedStart, attempt);
    // Open to an ordinary user, whom the child may become.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(folder_->path(), open));
    QVERIFY(writeScript(in("solver"), "echo 'said' >&2\nexec sleep 1"));
    QVERIFY(QFile::setPermissions(in("solver"), open));

    const QString report = inForkedChild([&] { return attempt(folder_->path()); });
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

void tst_SolverProcess::aProgramLeftRunningIsReapedWhenItEnds_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("endedBefore");
    QTest::addColumn<bool>("byDestructor");
    QTest::newRow("released while it runs") << QByteArray("exec sleep 0.3") << false << false;
    QTest::newRow("released after it ended") << QByteArray("exit 0") << true << false;
    QTest::newRow("dropped while it runs") << QByteArray("exec sleep 0.3") << false << true;
}

void tst_SolverProcess::aProgramLeftRunningIsReapedWhenItEnds()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, endedBefore);
    QFETCH(bool, byDestructor);
    QVERIFY(writeScript(in("solver"), script));
    auto child = std::make_unique<SolverProcess>();
    QVERIFY(child->start(bytes(in("solver"))));
    const std::int64_t pid = child->pid();
    if (endedBefore)
        QVERIFY(eventually([&] { return child->hasEnded(); }));
    else
        QVERIFY(!child->hasEnded());

    if (byDestructor)
        child.reset();
    else
        child->release();

    if (endedBefore)
        QVERIFY(reaped(pid));
    // Left to run on: it is not stopped.
    else
        QVERIFY(!reaped(pid));
    QVERIFY(eventually([&] { return reaped(pid); }, 3000));
}

// Stopped as a whole group each, also where a worker ignores the polite
// signal, and reaped.
void tst_SolverProcess::programsLeftRunningAreStoppedOnRequest()
{
    QVERIFY(writeScript(in("solver"), "(trap '' TERM; exec sleep 30) &\nexec sleep 30"));
    QList<std::int64_t> groups;
    for (int i = 0; i < 2; ++i) {
        SolverProcess child;
        QVERIFY(child.start(bytes(in("solver"))));
        groups << child.pid();
        QVERIFY(eventually([&] { return liveProcessesInGroup(child.pid()) == 2; }));
        child.release();
    }

    SolverProcess::stopReleased();

    for (const std::int64_t group : groups) {
        QVERIFY(eventually([group] { return liveProcessesInGroup(group) == 0; }, 1000));
        QVERIFY(reaped(group));
    }
}

// However fast a program writes to its standard error, and however often
// one looks whether it has ended or waits a little for it, no look takes in
// more than a small part at a time: the memory stays where it was.
void tst_SolverProcess::eachLookReadsABoundedAmount()
{
    QVERIFY(writeScript(in("solver"), "exec yes 'spam spam' >&2"));
    SolverProcess child;
    QVERIFY(child.start(bytes(in("solver"))));
    QVERIFY(ProcessTest::resetPeakResidentBytes());
    const long long before = ProcessTest::residentBytes();

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        QVERIFY(!child.hasEnded());
        ::usleep(2000);
    }
    for (int wait = 0; wait < 20; ++wait)
        child.drainFor(50);
    const long long growth = ProcessTest::peakResidentBytes() - before;
    child.stop();

    QVERIFY2(growth < 8 * 1024 * 1024, qPrintable(QString::number(growth)));
    QCOMPARE(child.lastErrorLines(2), QStringLiteral("spam spam\nspam spam"));
}

void tst_SolverProcess::keepsTheLastLinesOfStandardError_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("nothing") << QByteArray() << 5 << QByteArray();
    QTest::newRow("fewer lines than asked") << QByteArray("one\ntwo\n") << 5 << QByteArray("one\ntwo");
    QTest::newRow("more lines than asked") << QByteArray("one\ntwo\nthree\nfour") << 2 << QByteArray("three\nfour");
    QTest::newRow("line ends and blank lines at the end")
        << QByteArray("one\r\n\r\ntwo\r\n\n  \n") << 5 << QByteArray("one\n\ntwo");
    // Wherever a label breaks a line, a line ends: a lone carriage return
    // and the line and paragraph separators of Unicode count as lines.
    QTest::newRow("lone carriage returns") << QByteArray("one\rtwo\rthree\r\rfour\r") << 3
                                           << QByteArray("three\n\nfour");
    QTest::newRow("Unicode separators") << QByteArray("one\u2028two\u2029three\n") << 2 << QByteArray("two\nthree");
    QByteArray progress;
    for (int line = 0; line < 10; ++line)
        progress += QByteArray("x\r").repeated(60) + "end of line " + QByteArray::number(line) + "\n";
    QTest::newRow("progress meters") << progress << 3 << QByteArray("x\nx\nend of line 9");

    // Far more than is looked at: the tail begins inside a line, which is
    // left out.
    QByteArray many;
    for (int i = 0; i < 5000; ++i)
        many += "line " + QByteArray::number(i) + " of the solver's chatter\n";
    QTest::newRow("long output") << many << 3
                                 << QByteArray("line 4997 of the solver's chatter\nline 4998 of the solver's "
                                               "chatter\nline 4999 of the solver's chatter");
    QTest::newRow("one very long line") << QByteArray(100000, 'x') << 3
                                        << QByteArray(SolverProcess::tailBytes, 'x');
}

void tst_SolverProcess::keepsTheLastLinesOfStandardError()
{
    QFETCH(QByteArray, written);
    QFETCH(int, count);
    QFETCH(QByteArray, shown);
    QVERIFY(writeFile(in("said"), written));
    QVERIFY(writeScript(in("solver"), "cat '" + in("said").toUtf8() + "' >&2"));
    SolverProcess child;
    QVERIFY(child.start(bytes(in("solver"))));
    // More than a pipe holds: the program ends only while it is drained.
    QVERIFY(eventually([&] {
        child.drainFor(10);
        return child.hasEnded();
    }));
    child.stop();

    QCOMPARE(child.lastErrorLines(count), QString::fromUtf8(shown));
}

QTEST_GUILESS_MAIN(tst_SolverProcess)
#include "tst_SolverProcess.moc"
