/*
 * Checks the WinApi calls against real files in a fresh temporary folder: a sleep, a search for a
 * file by its exact name, a delete, and a probe that tells whether a file can be had for oneself.
 * QtTest runs init before each test function, and replacing folder_ removes the previous folder,
 * so no test sees another's files. The probe is checked against a second open file that holds an
 * exclusive flock, and against paths that are not ordinary files with content, each of which must
 * give a quick no.
 */
#include "WinApi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace std::string_literals;

namespace {

// The path in the file system's own encoding, as the WinApi calls take it.
std::string bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// WriteOnly cuts an existing file to the new content; true only if every byte went out. The
// one-byte default makes an ordinary file that is not empty.
bool writeFile(const QString& path, const QByteArray& content = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Another open file that holds an exclusive lock, as a writer would.
class LockHolder {
public:
    // Read-only is enough for flock. LOCK_NB makes the lock fail at once where another holds it,
    // instead of waiting.
    explicit LockHolder(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the descriptor gives up the lock, so the file is free again once the holder leaves
    // its scope.
    ~LockHolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

} // namespace

class tst_WinApi : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sleepWaitsTheGivenTime();
    void findsOnlyOrdinaryFiles_data();
    void findsOnlyOrdinaryFiles();
    void deletesFilesOnly();
    void probeTellsWhetherTheFileIsFree();
    void probeTakesOnlyOrdinaryFiles_data();
    void probeTakesOnlyOrdinaryFiles();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString in(const QString& name) const { return folder_->filePath(name); }
};

void tst_WinApi::init()
{
    // A blank in the folder's name: nothing may split a path there.
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/win api XXXXXX");
    QVERIFY(folder_->isValid());
}

void tst_WinApi::sleepWaitsTheGivenTime()
{
    QElapsedTimer clock;
    clock.start();
    WinApi::Sleep(120);
    QVERIFY(clock.elapsed() >= 120);

    // Zero and a negative time both return at once: the two together take under 50 ms.
    clock.restart();
    WinApi::Sleep(0);
    WinApi::Sleep(-50);
    QVERIFY(clock.elapsed() < 50);
}

void tst_WinApi::findsOnlyOrdinaryFiles_data()
{
    // Only an exact, letter-case-true match of a visible ordinary file directly in the folder is
    // found; anything else gives an empty name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("ordinary file") << "maze.out" << "maze.out";
    QTest::newRow("name with a blank") << "my maze.out" << "my maze.out";
    QTest::newRow("absent") << "other.out" << "";
    QTest::newRow("other letter case") << "MAZE.OUT" << "";
    QTest::newRow("hidden file") << ".maze.out" << "";
    QTest::newRow("folder") << "folder.out" << "";
    QTest::newRow("empty name") << "" << "";
    QTest::newRow("name with a folder") << "sub/inner.out" << "";
}

void tst_WinApi::findsOnlyOrdinaryFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    QVERIFY(writeFile(in("maze.out")));
    QVERIFY(writeFile(in("my maze.out")));
    QVERIFY(writeFile(in(".maze.out")));
    QVERIFY(QDir(folder_->path()).mkpath("folder.out"));
    QVERIFY(QDir(folder_->path()).mkpath("sub"));
    QVERIFY(writeFile(in("sub/inner.out")));

    QCOMPARE(QString::fromStdString(WinApi::findOrdinaryFile(bytes(folder_->path()), name.toStdString())), found);
}

void tst_WinApi::deletesFilesOnly()
{
    QVERIFY(writeFile(in("maze.out")));
    QVERIFY(WinApi::deleteFile(bytes(in("maze.out"))));
    QVERIFY(!QFile::exists(in("maze.out")));
    // A second delete of the same file fails, as does a delete of a folder, which is left in
    // place.
    QVERIFY(!WinApi::deleteFile(bytes(in("maze.out"))));

    QVERIFY(QDir(folder_->path()).mkpath("empty folder"));
    QVERIFY(!WinApi::deleteFile(bytes(in("empty folder"))));
    QVERIFY(QFileInfo(in("empty folder")).isDir());
}

void tst_WinApi::probeTellsWhetherTheFileIsFree()
{
    const std::string answer = bytes(in("maze.out"));
    // Nothing there yet, so the probe says no.
    QVERIFY(!WinApi::probeExclusive(answer));

    QVERIFY(writeFile(in("maze.out")));
    QVERIFY(WinApi::probeExclusive(answer));
    // The probe lets go of the file: it can be probed and locked again.
    QVERIFY(WinApi::probeExclusive(answer));
    {
        LockHolder writer(answer);
        QVERIFY(writer.locked());
        QVERIFY(!WinApi::probeExclusive(answer));
    }
    // The holder's lock went with it, so the file is free again.
    QVERIFY(WinApi::probeExclusive(answer));

    // A file its owner may write but not read cannot be opened for the probe, so it counts as not
    // free.
    QVERIFY(writeFile(in("unreadable")));
    QVERIFY(QFile::setPermissions(in("unreadable"), QFileDevice::WriteOwner));
    if (::geteuid() != 0) // root reads it all the same
        QVERIFY(!WinApi::probeExclusive(bytes(in("unreadable"))));
}

void tst_WinApi::probeTakesOnlyOrdinaryFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ready");
    QTest::newRow("ordinary file") << "file" << true;
    // Made, but not yet written: a writer may lock it only after making it.
    QTest::newRow("empty ordinary file") << "empty file" << false;
    QTest::newRow("link to an ordinary file") << "link to file" << true;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("folder") << "folder" << false;
    // Opening a pipe that nobody writes waits for a writer that never comes.
    QTest::newRow("named pipe") << "pipe" << false;
    QTest::newRow("device") << "link to device" << false;
}

void tst_WinApi::probeTakesOnlyOrdinaryFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, ready);
    QVERIFY(writeFile(in("file")));
    QVERIFY(writeFile(in("empty file"), QByteArray()));
    QVERIFY(QFile::link(in("file"), in("link to file")));
    QVERIFY(QDir(folder_->path()).mkpath("folder"));
    QCOMPARE(::mkfifo(bytes(in("pipe")).c_str(), 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), in("link to device")));

    // Every kind of path must be answered within a second, the pipe included.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(WinApi::probeExclusive(bytes(in(name))), ready);
    QVERIFY(clock.elapsed() < 1000);
}

QTEST_GUILESS_MAIN(tst_WinApi)
#include "tst_WinApi.moc"
