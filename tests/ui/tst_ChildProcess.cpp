#include "ChildProcess.h"
#include "ErrorPipe.h"
#include "ProcessTestSupport.h"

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

// What a start does where something it would like to have cannot be had;
// each runs in a child process of the test and reports what went otherwise
// than expected. The folder holds a program "solver" that says "said" on
// standard error and then sleeps for a second.
using LimitedStart = std::function<QString(const QString& folder)>;

// No thread can be made, such as under a limit of processes: the program
// is left to run all the same, and the next start reaps it once it has
// ended. Root knows no such limit, so the child gives up being root.
QString startWithoutAThread(const QString& folder)
{
    constexpr uid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
        return QStringLiteral("could not become an ordinary user");
    ChildProcess child;
    if (!child.start(bytes(folder + "/solver")))
        return QStringLiteral("did not start: ") + QString::fromStdString(child.startFailure());
    const std::int64_t pid = child.pid();
    // This user has two processes now: not one more thread can be made.
    const rlimit one {1, 1};
    if (::setrlimit(RLIMIT_NPROC, &one) != 0)
        return QStringLiteral("could not set the limit");
    child.release();
    if (threadCount() != 1)
        return QStringLiteral("a thread was made in spite of the limit");
    if (processState(pid) == 0 || processState(pid) == 'Z')
        return QStringLiteral("the released program does not run on");
    if (!eventually([pid] { return processState(pid) == 'Z'; }))
        return QStringLiteral("the released program did not end");
    // That start fails itself, as no process is to spare.
    child.start(bytes(folder + "/solver"));
    if (!reaped(pid))
        return QStringLiteral("the next start did not reap the program that had ended");
    return {};
}

// No pipe to spare, as when every descriptor is taken: the program runs
// all the same, its words going where ours go.
QString startWithoutAPipe(const QString& folder)
{
    const QString ours = folder + "/said where ours go";
    const int said = ::open(bytes(ours).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (said < 0 || ::dup2(said, STDERR_FILENO) != STDERR_FILENO)
        return QStringLiteral("could not take in our own standard error");
    rlimit files {};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(64, files.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &files) != 0)
        return QStringLiteral("could not set the limit");
    std::vector<int> taken;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        taken.push_back(fd);
    ChildProcess child;
    const bool started = child.start(bytes(folder + "/solver"));
    for (const int fd : taken)
        ::close(fd);
    if (!started)
        return QStringLiteral("did not start: ") + QString::fromStdString(child.startFailure());
    if (!eventually([&] {
            child.drainFor(10);
            return child.hasEnded();
        }))
        return QStringLiteral("the program did not end");
    child.stop();
    if (!child.lastErrorLines(5).empty())
        return QStringLiteral("words were kept without a pipe");
    if (contentOf(ours).trimmed() != "said")
        return QStringLiteral("its words did not come where ours go: ") + QString::fromUtf8(contentOf(ours));
    return {};
}

} // namespace

Q_DECLARE_METATYPE(LimitedStart)

class tst_ChildProcess : public QObject {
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
    void keepsTheLastLinesOfStandardError_data();
    void keepsTheLastLinesOfStandardError();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString in(const QString& name) const { return folder_->filePath(name); }
};

void tst_ChildProcess::init()
{
    // A blank in the folder's name: nothing may split a path there.
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/child process XXXXXX");
    QVERIFY(folder_->isValid());
}

void tst_ChildProcess::startsAProgramByItsWholePath()
{
    // The program records its arguments and its working folder, which it
    // inherits from us, and says something on standard error.
    const QString program = in("a program");
    QVERIFY(writeScript(program, "echo \"$#\" > '" + in("arguments").toUtf8() + "'\n"
                                 "pwd > '" + in("working folder").toUtf8() + "'\n"
                                 "echo 'a word on standard error' >&2\n"
                                 "exec sleep 30"));

    ChildProcess child;
    QVERIFY(child.start(bytes(program)));
    QVERIFY(child.pid() > 0);
    QVERIFY(child.startFailure().empty());
    // The process leads a group of its own.
    QCOMPARE(liveProcessesInGroup(child.pid()), 1);
    QVERIFY(eventually([&] {
        child.drainFor(10);
        return !child.lastErrorLines(5).empty();
    }));
    QCOMPARE(child.lastErrorLines(5), std::string("a word on standard error"));
    QCOMPARE(contentOf(in("arguments")).trimmed(), QByteArray("0"));
    QCOMPARE(QDir(QString::fromUtf8(contentOf(in("working folder")).trimmed())).canonicalPath(),
             QDir::current().canonicalPath());
    // Standard error went elsewhere than the folder.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files).size(), 3);
    QVERIFY(!child.hasEnded());
    child.stop();
    QVERIFY(child.hasEnded());
}

void tst_ChildProcess::startFailsWithTheSystemsReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("cannotRun");
    QTest::newRow("missing program") << "maze.exe" << ENOENT << true;
    QTest::newRow("not executable") << "plain file" << EACCES << true;
    QTest::newRow("folder") << "folder" << EACCES << true;
    QTest::newRow("missing interpreter") << "orphan script" << ENOENT << true;
    // Being written at this moment: that may pass.
    QTest::newRow("file being written") << "busy program" << ETXTBSY << false;
}

void tst_ChildProcess::startFailsWithTheSystemsReason()
{
    QFETCH(QString, name);
    QFETCH(int, error);
    QFETCH(bool, cannotRun);
    QVERIFY(writeFile(in("plain file"), "#!/bin/sh\nexit 0\n"));
    QVERIFY(QDir(folder_->path()).mkpath("folder"));
    QVERIFY(writeScript(in("orphan script"), "exit 0"));
    QVERIFY(writeFile(in("orphan script"), "#!/nonexistent/sh\nexit 0\n"));
    QVERIFY(writeScript(in("busy program"), "exit 0"));
    QFile writer(in("busy program"));
    QVERIFY(writer.open(QIODevice::Append));

    ChildProcess child;
    QVERIFY(!child.start(bytes(in(name))));
    QCOMPARE(QString::fromStdString(child.startFailure()), systemReason(error));
    QCOMPARE(child.cannotRun(), cannotRun);
    QCOMPARE(child.pid(), std::int64_t{0});
}

void tst_ChildProcess::stopEndsTheWholeGroup_data()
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
}

void tst_ChildProcess::stopEndsTheWholeGroup()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, endsOnItsOwnFirst);
    QFETCH(bool, polite);
    QFETCH(QByteArray, noted);
    const QString solver = in("solver");
    QVERIFY(writeScript(solver, script));
    ChildProcess child;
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
    QVERIFY(liveProcessesInGroup(group) >= 1);

    const int graceMs = 1500;
    QElapsedTimer clock;
    clock.start();
    child.stop(graceMs);
    const qint64 elapsed = clock.elapsed();

    QVERIFY(child.hasEnded());
    QVERIFY(noChildLeft(group));
    QVERIFY(eventually([&] { return liveProcessesInGroup(group) == 0; }, 1000));
    if (polite)
        QVERIFY2(elapsed < graceMs, qPrintable(QString::number(elapsed)));
    else
        QVERIFY2(elapsed >= graceMs && elapsed < graceMs + 1000, qPrintable(QString::number(elapsed)));
    QCOMPARE(contentOf(in("noted")).trimmed(), noted);
}

void tst_ChildProcess::goesOnWithoutWhatItCannotHave_data()
{
    QTest::addColumn<LimitedStart>("attempt");
    QTest::addColumn<bool>("makesAThread");
    QTest::newRow("no thread to spare") << LimitedStart(startWithoutAThread) << true;
    QTest::newRow("no pipe to spare") << LimitedStart(startWithoutAPipe) << false;
}

// Runs before any program is left running in this process, so that the
// child made by fork() does not take its parent's helper thread, which it
// lacks, for its own.
void tst_ChildProcess::goesOnWithoutWhatItCannotHave()
{
    QFETCH(LimitedStart, attempt);
    QFETCH(bool, makesAThread);
#ifdef __SANITIZE_THREAD__
    if (makesAThread)
        QSKIP("ThreadSanitizer ends a child made by fork() of a process with threads when it makes a thread");
#else
    Q_UNUSED(makesAThread);
#endif
    // Open to an ordinary user, whom the child may become.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(folder_->path(), open));
    QVERIFY(writeScript(in("solver"), "echo 'said' >&2\nexec sleep 1"));
    QVERIFY(QFile::setPermissions(in("solver"), open));

    const QString report = inForkedChild([&] { return attempt(folder_->path()); });
    QVERIFY2(report.isEmpty(), qPrintable(report));
}

void tst_ChildProcess::aProgramLeftRunningIsReapedWhenItEnds_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("endedBefore");
    QTest::addColumn<bool>("byDestructor");
    QTest::newRow("released while it runs") << QByteArray("exec sleep 0.3") << false << false;
    QTest::newRow("released after it ended") << QByteArray("exit 0") << true << false;
    QTest::newRow("dropped while it runs") << QByteArray("exec sleep 0.3") << false << true;
}

void tst_ChildProcess::aProgramLeftRunningIsReapedWhenItEnds()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, endedBefore);
    QFETCH(bool, byDestructor);
    QVERIFY(writeScript(in("solver"), script));
    auto child = std::make_unique<ChildProcess>();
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

void tst_ChildProcess::keepsTheLastLinesOfStandardError_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("nothing") << QByteArray() << 5 << QByteArray();
    QTest::newRow("fewer lines than asked") << QByteArray("one\ntwo\n") << 5 << QByteArray("one\ntwo");
    QTest::newRow("more lines than asked") << QByteArray("one\ntwo\nthree\nfour") << 2 << QByteArray("three\nfour");
    QTest::newRow("line ends and blank lines at the end")
        << QByteArray("one\r\n\r\ntwo\r\n\n  \n") << 5 << QByteArray("one\n\ntwo");

    // Far more than is looked at: the tail begins inside a line, which is
    // left out.
    QByteArray many;
    for (int i = 0; i < 5000; ++i)
        many += "line " + QByteArray::number(i) + " of the solver's chatter\n";
    QTest::newRow("long output") << many << 3
                                 << QByteArray("line 4997 of the solver's chatter\nline 4998 of the solver's "
                                               "chatter\nline 4999 of the solver's chatter");
    QTest::newRow("one very long line") << QByteArray(100000, 'x') << 3
                                        << QByteArray(static_cast<qsizetype>(ErrorPipe::tailBytes), 'x');
}

void tst_ChildProcess::keepsTheLastLinesOfStandardError()
{
    QFETCH(QByteArray, written);
    QFETCH(int, count);
    QFETCH(QByteArray, shown);
    QVERIFY(writeFile(in("said"), written));
    QVERIFY(writeScript(in("solver"), "cat '" + in("said").toUtf8() + "' >&2"));
    ChildProcess child;
    QVERIFY(child.start(bytes(in("solver"))));
    // More than a pipe holds: the program ends only while it is drained.
    QVERIFY(eventually([&] {
        child.drainFor(10);
        return child.hasEnded();
    }));
    child.stop();

    QCOMPARE(QByteArray::fromStdString(child.lastErrorLines(count)), shown);
}

QTEST_GUILESS_MAIN(tst_ChildProcess)
#include "tst_ChildProcess.moc"
