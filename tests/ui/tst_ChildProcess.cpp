#include "ChildProcess.h"
#include "ProcessTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/wait.h>

using ProcessTest::eventually;
using ProcessTest::liveProcessesInGroup;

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

// Gone for good: no process, not even an ended one that nobody reaped.
bool reaped(std::int64_t pid)
{
    return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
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

} // namespace

class tst_ChildProcess : public QObject {
    Q_OBJECT
private slots:
    void init();
    void startsAProgramByItsWholePath();
    void startFailsWithTheSystemsReason_data();
    void startFailsWithTheSystemsReason();
    void stopEndsTheWholeGroup_data();
    void stopEndsTheWholeGroup();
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
    QVERIFY(eventually([&] { return !child.lastErrorLines(5).empty(); }));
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
    QTest::newRow("one very long line") << QByteArray(100000, 'x') << 3 << QByteArray(8192, 'x');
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
    QVERIFY(eventually([&] { return child.hasEnded(); }));

    QCOMPARE(QByteArray::fromStdString(child.lastErrorLines(count)), shown);
}

QTEST_GUILESS_MAIN(tst_ChildProcess)
#include "tst_ChildProcess.moc"
