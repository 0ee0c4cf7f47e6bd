#include "../EndedProcess.h"
#include "../FolderWithoutNewFiles.h"
#include "FileTestSupport.h"
#include "MazeTestSupport.h"
#include "TextFileWriter.h"
#include "ignoreFileSizeSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// Lets the writer believe that the folder's file system has no files without
// a name, as on vfat, while one of these lives.
class TextFileWriterTestAccess {
public:
    TextFileWriterTestAccess() { TextFileWriter::unnamedFilesTried_ = false; }
    ~TextFileWriterTestAccess() { TextFileWriter::unnamedFilesTried_ = true; }
    TextFileWriterTestAccess(const TextFileWriterTestAccess&) = delete;
    TextFileWriterTestAccess& operator=(const TextFileWriterTestAccess&) = delete;

    // How long a save in place waits for another program's save of the file:
    // a test of the wait's end need not wait the whole of it.
    static std::chrono::milliseconds lockWait() { return TextFileWriter::lockWait_; }
    static void setLockWait(std::chrono::milliseconds wait) { TextFileWriter::lockWait_ = wait; }
};

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

bool save(const std::string& target, const std::string& line)
{
    TextFileWriter writer(target);
    return writer.writeLine(line) && writer.commit();
}

mode_t modeOf(const std::string& file)
{
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 07777;
}

// The user "nobody" stands for someone who may not write root's files.
constexpr uid_t nobody = 65534;

struct Outcome {
    bool saved = false;
    std::string failure;
    // The child could not be set up for the attempt; failure says why.
    bool setUpFailed = false;
};

// One step that sets a child process up: the words of its failure, or
// nothing once it is done.
using SetUpStep = std::function<std::string()>;

// Runs attempt in a child process once each step has set the child up, and
// gives what it reported: the attempt's outcome, or the failed step's words.
// nullopt when the child ended without a report.
std::optional<Outcome> inChildProcess(const std::vector<SetUpStep>& steps, const std::function<Outcome()>& attempt)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string report;
        for (const auto& step : steps) {
            if (const std::string failed = step(); !failed.empty()) {
                report = "S" + failed;
                break;
            }
        }
        if (report.empty()) {
            const Outcome outcome = attempt();
            report = (outcome.saved ? "1" : "0") + outcome.failure;
        }
        const bool sent = ::write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[256];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty())
        return std::nullopt;
    return Outcome{report[0] == '1', report.substr(1), report[0] == 'S'};
}

// A save of the lines, with the writer's words.
Outcome saveReporting(const std::string& target, const std::vector<std::string>& lines)
{
    TextFileWriter writer(target);
    Outcome outcome;
    outcome.saved = std::all_of(lines.begin(), lines.end(), [&](const auto& line) { return writer.writeLine(line); })
                 && writer.commit();
    outcome.failure = writer.failure();
    return outcome;
}

// The bytes of one of the file's extended attributes; nullopt where it has
// none of that name.
std::optional<std::string> attributeOf(const std::string& file, const std::string& name)
{
    std::string value(64 * 1024, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name.c_str(), value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    return value;
}

bool setAttribute(const std::string& file, const std::string& name, const std::string& value)
{
    return ::setxattr(file.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

// An access control list as the system keeps it in an extended attribute: a
// version, then an entry a tag, in the order of the tags.
std::string accessList(std::initializer_list<posix_acl_xattr_entry> entries)
{
    const posix_acl_xattr_header header{POSIX_ACL_XATTR_VERSION};
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (const auto& entry : entries)
        bytes.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    return bytes;
}

const std::string accessListName = "system.posix_acl_access";
const std::string defaultListName = "system.posix_acl_default";

// The user nobody may read and write; the owning group may only read, while
// the mask, which a file's mode shows as its group's bits, allows both.
const std::string nobodyMayWrite = accessList({
    {ACL_USER_OBJ, ACL_READ | ACL_WRITE, static_cast<__u32>(ACL_UNDEFINED_ID)},
    {ACL_USER, ACL_READ | ACL_WRITE, nobody},
    {ACL_GROUP_OBJ, ACL_READ, static_cast<__u32>(ACL_UNDEFINED_ID)},
    {ACL_MASK, ACL_READ | ACL_WRITE, static_cast<__u32>(ACL_UNDEFINED_ID)},
    {ACL_OTHER, 0, static_cast<__u32>(ACL_UNDEFINED_ID)},
});

// Makes the folder, with maze.mtf in it ("former"), and gives the file's path.
std::string formerFileIn(const std::string& folder)
{
    fs::create_directories(folder);
    const auto file = folder + "/maze.mtf";
    writeBytes(file, "former\r\n");
    return file;
}

// The one reason to skip a test that needs a user without privileges.
const std::string cannotBecomeNobody = "running as root and cannot become the user nobody (65534)";

// Root gives up its privileges and becomes nobody; any other user already
// has none.
std::string becomeUnprivileged()
{
    if (::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0))
        return {};
    return cannotBecomeNobody;
}

// The child's writes past limit bytes fail, and SIGXFSZ does what onSignal
// says.
SetUpStep limitFileSize(rlim_t limit, sighandler_t onSignal)
{
    return [=]() -> std::string {
        const struct rlimit both {limit, limit};
        if (::signal(SIGXFSZ, onSignal) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &both) != 0)
            return std::string("the file-size limit could not be set: ") + std::strerror(errno);
        return {};
    };
}

// Runs the save as a user without privileges: in this process when it has
// none, else in a child that gives them up. nullopt when the child ended
// without a report.
std::optional<Outcome> saveUnprivileged(const std::string& target, const std::string& line)
{
    auto attempt = [&] { return saveReporting(target, {line}); };
    if (::geteuid() != 0)
        return attempt();
    return inChildProcess({becomeUnprivileged}, attempt);
}

Names namesIn(const std::string& folder)
{
    Names names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void giveTo(const std::string& path, uid_t owner)
{
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0) << path;
}

// From here on, in this process, each of the given system calls answers
// with action (an error number, or the end of the process) instead of
// running. For a child process only: the filter cannot be taken back. The
// test program makes only native calls, so the architecture is not checked.
bool interceptSystemCalls(const std::vector<long>& calls, std::uint32_t action)
{
    std::vector<sock_filter> program{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long call : calls) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, action));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Each of the given system calls fails with error in the child.
SetUpStep failSystemCalls(std::vector<long> calls, int error)
{
    return [calls = std::move(calls), error]() -> std::string {
        if (interceptSystemCalls(calls, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(error)))
            return {};
        return std::string("the seccomp filter that fails system calls could not be installed: ")
             + std::strerror(errno);
    };
}

// Another process holds an exclusive lock on the file while this lives, as
// a save that runs elsewhere holds its temporary file, or only for a while
// and then ends, as a save that finishes lets go.
class LockHeldElsewhere {
public:
    explicit LockHeldElsewhere(const std::string& file,
                               std::optional<std::chrono::milliseconds> heldFor = std::nullopt)
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        holder_ = ::fork();
        if (holder_ == 0) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
            if (::write(ready[1], &locked, 1) == 1 && heldFor)
                std::this_thread::sleep_for(*heldFor);
            else if (locked == '1')
                for (;;)
                    ::pause(); // until the test ends it
            ::_exit(0);
        }
        ::close(ready[1]);
        char locked = 0;
        held_ = holder_ > 0 && ::read(ready[0], &locked, 1) == 1 && locked == '1';
        ::close(ready[0]);
    }
    ~LockHeldElsewhere()
    {
        if (holder_ <= 0)
            return;
        ::kill(holder_, SIGKILL);
        ::waitpid(holder_, nullptr, 0);
    }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;

    bool held() const { return held_; }

private:
    pid_t holder_ = -1;
    bool held_ = false;
};

// The names in a folder that anything opened while this watched it.
class OpensInFolder {
public:
    explicit OpensInFolder(const std::string& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , watching_(fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN) >= 0)
    {
    }
    ~OpensInFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpensInFolder(const OpensInFolder&) = delete;
    OpensInFolder& operator=(const OpensInFolder&) = delete;

    bool watching() const { return watching_; }
    // Each name opened since the watch began or since the last look.
    Names opened()
    {
        Names names;
        alignas(inotify_event) char events[16 * 1024];
        for (ssize_t n; (n = ::read(fd_, events, sizeof events)) > 0;) {
            for (const char* at = events; at < events + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0)
                    names.emplace_back(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int fd_;
    bool watching_;
};

// Another process opens the FIFO for writing, which waits for a reader, and
// then writes to it and ends. A reader that comes and goes before the write
// ends it by SIGPIPE instead.
class WriterWaitingOnFifo {
public:
    explicit WriterWaitingOnFifo(const std::string& fifo)
        : fifo_(fifo)
        , writer_(::fork())
    {
        if (writer_ == 0) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
            ::_exit(fd >= 0 && ::write(fd, "x", 1) == 1 ? 0 : 2);
        }
    }
    ~WriterWaitingOnFifo()
    {
        if (writer_ > 0 && !ended_) {
            ::kill(writer_, SIGKILL);
            ::waitpid(writer_, nullptr, 0);
        }
    }
    WriterWaitingOnFifo(const WriterWaitingOnFifo&) = delete;
    WriterWaitingOnFifo& operator=(const WriterWaitingOnFifo&) = delete;

    // The writer has come to its open and waits there, as the system says
    // of it; false when it does not within seconds.
    bool waits() const
    {
        const std::string inCall = std::to_string(SYS_openat) + " ";
        for (int look = 0; look < 10000 && writer_ > 0; ++look) {
            if (readBytes("/proc/" + std::to_string(writer_) + "/syscall").starts_with(inCall))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Lets a writer that still waits go on, by opening the FIFO for reading
    // until it has ended, and gives how it ended, as waitpid tells it.
    int endOnceLetGo()
    {
        const int reader = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int status = 0;
        ::waitpid(writer_, &status, 0);
        ended_ = true;
        if (reader >= 0)
            ::close(reader);
        return status;
    }

private:
    std::string fifo_;
    pid_t writer_;
    bool ended_ = false;
};

enum class KilledAt { beforeItsCommit, itsRename };

// A child process writes many lines to file and is killed before it commits,
// or during the commit at the rename, once the file is complete under its
// temporary name.
void killSave(const std::string& file, KilledAt moment)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TextFileWriter writer(file);
        for (int i = 0; i < 300000; ++i)
            writer.writeLine("a line that the killed save never commits");
        if (moment == KilledAt::beforeItsCommit)
            ::raise(SIGKILL);
        const struct rlimit noCore {0, 0};
        if (::setrlimit(RLIMIT_CORE, &noCore) == 0
            && interceptSystemCalls({SYS_rename, SYS_renameat, SYS_renameat2}, SECCOMP_RET_KILL_PROCESS))
            writer.commit();
        ::_exit(0);
    }
    const int signal = moment == KilledAt::beforeItsCommit ? SIGKILL : SIGSYS;
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
}

} // namespace

TEST(TextFileWriterTest, CommitWritesCrLfLines)
{
    TempFolder folder;
    const auto file = folder.file("out.txt");
    TextFileWriter writer(file);
    ASSERT_TRUE(writer.isOpen());
    EXPECT_TRUE(writer.writeLine("first"));
    EXPECT_TRUE(writer.writeLine(""));
    EXPECT_TRUE(writer.commit());
    EXPECT_EQ(readBytes(file), "first\r\n\r\n");
    EXPECT_EQ(folder.entries(), Names{"out.txt"}) << "no temporary file stays behind";
    EXPECT_EQ(writer.failure(), "");
}

// More than the writer keeps in memory at once, so it also reaches the file
// in several writes.
TEST(TextFileWriterTest, LargeFileArrivesWhole)
{
    TempFolder folder;
    const auto file = folder.file("large.txt");
    TextFileWriter writer(file);
    std::string expected;
    for (int i = 0; i < 200000; ++i) {
        const std::string line = "visited(point(" + std::to_string(i % 255 + 1) + "," + std::to_string(i) + ")).";
        ASSERT_TRUE(writer.writeLine(line));
        expected += line + "\r\n";
    }
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(readBytes(file), expected);
    EXPECT_EQ(folder.entries(), Names{"large.txt"});
}

TEST(TextFileWriterTest, ReplacedFileKeepsItsModeAndOwner)
{
    const mode_t modes[] = {0600, 0640, 0604, 0755};
    TempFolder folder;
    const auto file = folder.file("kept.mtf");
    for (const mode_t mode : modes) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        writeBytes(file, "former\r\n");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const bool root = ::geteuid() == 0;
        if (root)
            giveTo(file, nobody);
        ASSERT_TRUE(save(file, "new"));
        EXPECT_EQ(readBytes(file), "new\r\n");
        EXPECT_EQ(modeOf(file), mode);
        struct stat st {};
        ::stat(file.c_str(), &st);
        EXPECT_EQ(st.st_uid, root ? nobody : ::geteuid());
        EXPECT_EQ(folder.entries(), Names{"kept.mtf"});
    }
}

// A save keeps the replaced file's access control list and its user
// attributes, on every road. Copied without its list, the mode would give
// the owning group what the list's mask allows, more than the list gave
// it. A file without a list gets none from its folder's default list
// either, which would let the users it names in.
TEST(TextFileWriterTest, ReplacedFileKeepsItsAccessListAndUserAttributes)
{
    enum class Road { unnamedTemporaryFile, namedTemporaryFile, inPlace };
    struct Case {
        const char* what;
        Road road;
        bool formerHasList; // else its folder has a default list
    };
    const Case cases[] = {
        {"with a list, unnamed temporary file", Road::unnamedTemporaryFile, true},
        {"with a list, named temporary file", Road::namedTemporaryFile, true},
        {"with a list, in place", Road::inPlace, true},
        {"without a list in a folder with a default list, unnamed temporary file", Road::unnamedTemporaryFile, false},
        {"without a list in a folder with a default list, named temporary file", Road::namedTemporaryFile, false},
        {"without a list in a folder with a default list, in place", Road::inPlace, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder base;
        const auto folder = base.file("folder");
        const auto file = formerFileIn(folder);
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        if (!setAttribute(file, "user.maze.note", "kept") && errno == EOPNOTSUPP)
            GTEST_SKIP() << "the file system keeps no extended attributes";
        ASSERT_TRUE(setAttribute(c.formerHasList ? file : folder, c.formerHasList ? accessListName : defaultListName,
                                 nobodyMayWrite))
            << std::strerror(errno);
        const auto list = attributeOf(file, accessListName);
        ASSERT_EQ(list.has_value(), c.formerHasList);
        const mode_t mode = modeOf(file);
        std::optional<TextFileWriterTestAccess> withoutUnnamedFiles;
        if (c.road == Road::namedTemporaryFile)
            withoutUnnamedFiles.emplace();
        std::optional<FolderWithoutNewFiles> noNewFiles;
        if (c.road == Road::inPlace) {
            noNewFiles.emplace(folder);
            ASSERT_TRUE(noNewFiles->made());
        }

        ASSERT_TRUE(save(file, "new"));
        EXPECT_EQ(readBytes(file), "new\r\n");
        EXPECT_EQ(attributeOf(file, accessListName), list);
        EXPECT_EQ(attributeOf(file, "user.maze.note"), "kept");
        EXPECT_EQ(modeOf(file), mode);
        EXPECT_EQ(namesIn(folder), Names{"maze.mtf"});
    }
}

// A save through a link replaces the file that the link names, also one in
// another folder or one that does not exist yet; the link stays a link.
TEST(TextFileWriterTest, SymbolicLinkIsFollowedAndStays)
{
    struct Case {
        const char* what;
        std::string linkText;          // as the link holds it
        std::optional<std::string> former;
    };
    const Case cases[] = {
        {"relative, into another folder", "../files/maze.mtf", "former\r\n"},
        {"absolute", "", "former\r\n"},
        {"naming a file not yet there", "../files/maze.mtf", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        fs::create_directories(folder.file("links"));
        fs::create_directories(folder.file("files"));
        const auto file = folder.file("files/maze.mtf");
        if (c.former)
            writeBytes(file, *c.former);
        const auto link = folder.file("links/link.mtf");
        fs::create_symlink(c.linkText.empty() ? file : c.linkText, link);
        const auto linkText = fs::read_symlink(link);

        ASSERT_TRUE(save(link, "new"));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), linkText);
        EXPECT_EQ(readBytes(file), "new\r\n");
        EXPECT_EQ(namesIn(folder.file("links")), Names{"link.mtf"});
        EXPECT_EQ(namesIn(folder.file("files")), Names{"maze.mtf"});
    }
}

// The longest name the file system takes: a temporary name made longer
// than the target's would not fit.
TEST(TextFileWriterTest, LongestNameCanBeSaved)
{
    TempFolder folder;
    for (const std::size_t length : {250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".mtf";
        writeBytes(folder.file(name), "former\r\n");
        ASSERT_TRUE(save(folder.file(name), "new"));
        EXPECT_EQ(readBytes(folder.file(name)), "new\r\n");
        EXPECT_EQ(folder.entries(), Names{name});
        fs::remove(folder.file(name));
    }
}

// Each failure leaves the target and the folder as they were, and says why.
TEST(TextFileWriterTest, FailuresLeaveEverythingAsItWas)
{
    struct Case {
        const char* what;
        std::function<std::string(const TempFolder&)> prepare; // gives the target
        const char* failure;
    };
    const Case cases[] = {
        {"no name", [](const TempFolder&) { return std::string(); }, "no file name was given"},
        {"folder missing", [](const TempFolder& f) { return f.file("missing/maze.mtf"); }, "No such file or directory"},
        {"a folder", [](const TempFolder& f) {
             fs::create_directories(f.file("taken/inside"));
             return f.file("taken");
         }, "it is not an ordinary file"},
        {"a named pipe", [](const TempFolder& f) {
             ::mkfifo(f.file("pipe").c_str(), 0600);
             return f.file("pipe");
         }, "it is not an ordinary file"},
        {"a link to a folder", [](const TempFolder& f) {
             fs::create_directories(f.file("taken"));
             fs::create_symlink("taken", f.file("link"));
             return f.file("link");
         }, "it is not an ordinary file"},
        {"a name too long", [](const TempFolder& f) { return f.file(std::string(256, 'n')); }, "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string target = c.prepare(folder);
        const Names before = folder.entries();
        TextFileWriter writer(target);
        EXPECT_FALSE(writer.isOpen());
        EXPECT_FALSE(writer.writeLine("x"));
        EXPECT_FALSE(writer.commit());
        EXPECT_EQ(writer.failure(), c.failure);
        EXPECT_EQ(folder.entries(), before);
        std::error_code error;
        EXPECT_FALSE(fs::is_regular_file(target, error));
    }
}

// A save that fails on the way, after the writer was opened: the disk takes
// no more (here a file-size limit, in a child process), or the target's name
// is taken by a folder before the rename. The former file stays whole, the
// words say why, and nothing is left beside it.
TEST(TextFileWriterTest, FailuresDuringTheSaveLeaveTheFormerFile)
{
    {
        SCOPED_TRACE("the disk takes no more");
        TempFolder folder;
        const auto file = folder.file("maze.mtf");
        writeBytes(file, "former\r\n");
        const auto outcome = inChildProcess(
            {limitFileSize(100 * 1024, SIG_IGN)},
            [&] {
                TextFileWriter writer(file);
                for (int i = 0; i < 20000; ++i)
                    writer.writeLine("a line of a save that the disk cannot take whole");
                Outcome o;
                o.saved = writer.commit();
                o.failure = writer.failure();
                return o;
            });
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->saved);
        EXPECT_EQ(outcome->failure, "File too large");
        EXPECT_EQ(readBytes(file), "former\r\n");
        EXPECT_EQ(folder.entries(), Names{"maze.mtf"});
    }
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "the access list cannot be kept, named temporary file"
                           : "the access list cannot be kept, unnamed temporary file");
        std::optional<TextFileWriterTestAccess> withoutUnnamedFiles;
        if (named)
            withoutUnnamedFiles.emplace();
        TempFolder folder;
        const auto file = folder.file("maze.mtf");
        writeBytes(file, "former\r\n");
        ASSERT_TRUE(setAttribute(file, accessListName, nobodyMayWrite)) << std::strerror(errno);
        const auto outcome = inChildProcess({failSystemCalls({SYS_fsetxattr, SYS_setxattr, SYS_lsetxattr}, EIO)},
                                            [&] { return saveReporting(file, {"new"}); });
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->saved);
        EXPECT_EQ(outcome->failure, "Input/output error");
        EXPECT_EQ(readBytes(file), "former\r\n");
        EXPECT_EQ(attributeOf(file, accessListName), nobodyMayWrite);
        EXPECT_EQ(folder.entries(), Names{"maze.mtf"});
    }
    {
        SCOPED_TRACE("a folder takes the name before the rename");
        TempFolder folder;
        const auto file = folder.file("maze.mtf");
        TextFileWriter writer(file);
        ASSERT_TRUE(writer.writeLine("new"));
        fs::create_directories(folder.file("maze.mtf/inside"));
        EXPECT_FALSE(writer.commit());
        EXPECT_EQ(writer.failure(), "Is a directory");
        EXPECT_EQ(folder.entries(), Names{"maze.mtf"});
        EXPECT_EQ(namesIn(file), Names{"inside"});
    }
}

// The programs set SIGXFSZ aside before anything else: a save past the
// file-size limit then fails in the system's words, in either format, and
// the former file stays. The child gets the signal as a process does by
// default, so that only ignoreFileSizeSignal() can keep it alive.
TEST(TextFileWriterTest, SavePastTheFileSizeLimitFailsAndKeepsTheFormerFile)
{
    for (const bool facts : {false, true}) {
        SCOPED_TRACE(facts ? "fact file" : "maze text file");
        TempFolder folder;
        const auto file = folder.file("maze.mtf");
        writeBytes(file, "former\r\n");
        const auto outcome = inChildProcess(
            {limitFileSize(4 * 1024, SIG_DFL)},
            [&] {
                ignoreFileSizeSignal();
                objMaze maze; // 100 by 100: some 10 KB as maze text, far more as facts
                maze.setRows(100);
                maze.setColumns(100);
                maze.setEntryPoint(pointAt(0, 0));
                maze.setExitPoint(pointAt(99, 99));
                Outcome o;
                o.saved = facts ? maze.writeParsed(file, false) : maze.writeText(file);
                o.failure = maze.lastFailure();
                return o;
            });
        ASSERT_TRUE(outcome) << "the save ended its process";
        EXPECT_FALSE(outcome->saved);
        EXPECT_EQ(outcome->failure, std::strerror(EFBIG));
        EXPECT_EQ(readBytes(file), "former\r\n");
        EXPECT_EQ(folder.entries(), Names{"maze.mtf"});
    }
}

TEST(TextFileWriterTest, WriterWithoutCommitLeavesTheFormerFile)
{
    TempFolder folder;
    const auto file = folder.file("keep.txt");
    writeBytes(file, "former\r\n");
    {
        TextFileWriter writer(file);
        for (int i = 0; i < 100000; ++i)
            writer.writeLine("half written");
    }
    EXPECT_EQ(readBytes(file), "former\r\n");
    EXPECT_EQ(folder.entries(), Names{"keep.txt"});
}

// A save killed after its lines reached the disk and before it renamed
// anything leaves the former file whole. Killed before its commit it leaves
// nothing beside it; killed at the rename, once its finished file has a
// name, it leaves that whole copy, which the next save in the folder clears.
TEST(TextFileWriterTest, SaveKilledBeforeTheRenameLeavesTheFormerFile)
{
    struct Case {
        KilledAt moment;
        std::size_t leftBeside;
    };
    for (const auto& c : {Case{KilledAt::beforeItsCommit, 0}, Case{KilledAt::itsRename, 1}}) {
        SCOPED_TRACE(c.leftBeside == 0 ? "killed before its commit" : "killed at its rename");
        TempFolder folder;
        const auto file = folder.file("maze.mtf");
        writeBytes(file, "former\r\n");
        ASSERT_NO_FATAL_FAILURE(killSave(file, c.moment));
        EXPECT_EQ(readBytes(file), "former\r\n");
        ASSERT_EQ(folder.entries().size(), 1 + c.leftBeside);

        ASSERT_TRUE(save(file, "new"));
        EXPECT_EQ(readBytes(file), "new\r\n");
        EXPECT_EQ(folder.entries(), Names{"maze.mtf"});
    }
}

// Permissions decide as they would for a save in place. Root may write
// anything, so these run as a user without privileges.
TEST(TextFileWriterTest, PermissionsOfAnUnprivilegedUser)
{
    struct Case {
        const char* what;
        bool folderWritable;
        std::optional<mode_t> former; // the target's mode, owned by root; none: no target
        bool ownTarget;               // the target belongs to the user
        bool saved;
        const char* failure;
    };
    const Case cases[] = {
        {"read-only file in a writable folder", true, 0444, false, false, "Permission denied"},
        {"someone else's file in a writable folder", true, 0644, false, false, "Permission denied"},
        {"own file in a folder the user cannot write", false, 0644, true, true, ""},
        {"own file that the user may write but not read", true, 0200, true, true, ""},
        {"new file in a folder the user cannot write", false, std::nullopt, false, false, "Permission denied"},
        {"new file in a writable folder", true, std::nullopt, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only root can make a file that belongs to someone else.
        if (c.former && !c.ownTarget && (*c.former & 0200) && ::geteuid() != 0)
            continue;
        TempFolder base;
        const auto folder = base.file("folder");
        fs::create_directories(folder);
        const auto target = folder + "/maze.mtf";
        const std::string former = "former maze, longer than the new one\r\n";
        if (c.former) {
            writeBytes(target, former);
            // Only a user who may read the file may read its attributes.
            ASSERT_TRUE(setAttribute(target, "user.maze.note", "kept") || errno == EOPNOTSUPP) << std::strerror(errno);
            ASSERT_EQ(::chmod(target.c_str(), *c.former), 0);
        }
        if (::geteuid() == 0) {
            if (c.folderWritable)
                giveTo(folder, nobody);
            if (c.ownTarget)
                giveTo(target, nobody);
        } else if (!c.folderWritable) {
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        }
        const auto outcome = saveUnprivileged(target, "new");
        ::chmod(folder.c_str(), 0755);
        ASSERT_TRUE(outcome) << "the child ended without a report";
        if (outcome->setUpFailed && outcome->failure == cannotBecomeNobody)
            GTEST_SKIP() << cannotBecomeNobody;
        EXPECT_EQ(outcome->saved, c.saved);
        EXPECT_EQ(outcome->failure, c.failure);
        if (c.saved) {
            EXPECT_EQ(readBytes(target), "new\r\n");
        } else if (c.former) {
            EXPECT_EQ(readBytes(target), former);
        }
        if (c.former) {
            EXPECT_EQ(modeOf(target), *c.former);
        }
        EXPECT_EQ(namesIn(folder), c.former || c.saved ? Names{"maze.mtf"} : Names{});
    }
}

// The solver holds its answer locked until it is complete under its name: a
// reader that locks the file waits until the writer lets go.
TEST(TextFileWriterTest, ExclusiveLockTravelsWithTheFile)
{
    TempFolder folder;
    const auto file = folder.file("maze.out");
    TextFileWriter writer(file);
    ASSERT_TRUE(writer.lockExclusive());
    writer.writeLine("x");

    // The writer's file before it has a name, reached through the writer's
    // own descriptor.
    std::string written;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = fs::read_symlink(fd.path(), error).string();
        if (!error && target.starts_with(folder.path()))
            written = fd.path().string();
    }
    ASSERT_FALSE(written.empty());
    const int other = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "another open file is kept out";
    EXPECT_EQ(errno, EWOULDBLOCK);
    ::close(other);

    ASSERT_TRUE(writer.commit());
    const int reader = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(::flock(reader, LOCK_EX | LOCK_NB), 0) << "the lock ends with the commit";
    ::close(reader);
}

// Without unnamed files the save goes through a named temporary file and
// still keeps the mode, leaves nothing behind and never cuts the target short.
TEST(TextFileWriterTest, FileSystemWithoutUnnamedFiles)
{
    const TextFileWriterTestAccess withoutUnnamedFiles;
    TempFolder folder;
    const auto fresh = folder.file("fresh.mtf");
    const mode_t mask = ::umask(027);
    ASSERT_TRUE(save(fresh, "new"));
    ::umask(mask);
    EXPECT_EQ(readBytes(fresh), "new\r\n");
    EXPECT_EQ(modeOf(fresh), 0640u) << "a new file gets 0666 less the umask, as a plain create gives it";

    const auto kept = folder.file("kept.mtf");
    writeBytes(kept, "former\r\n");
    ::chmod(kept.c_str(), 0600);
    ASSERT_TRUE(save(kept, "new"));
    EXPECT_EQ(readBytes(kept), "new\r\n");
    EXPECT_EQ(modeOf(kept), 0600u);
    {
        TextFileWriter abandoned(kept);
        abandoned.writeLine("never committed");
    }
    EXPECT_EQ(readBytes(kept), "new\r\n");
    EXPECT_EQ(folder.entries(), (Names{"fresh.mtf", "kept.mtf"}));
}

// A save killed before its rename leaves its named temporary file; the next
// save in the folder removes it, but not the file of a save of a process
// that still runs here, even one that holds no lock on it.
TEST(TextFileWriterTest, NextSaveClearsWhatAKilledSaveLeft)
{
    const TextFileWriterTestAccess withoutUnnamedFiles;
    TempFolder folder;
    const auto file = folder.file("maze.mtf");
    writeBytes(file, "former\r\n");
    ASSERT_NO_FATAL_FAILURE(killSave(file, KilledAt::beforeItsCommit));
    EXPECT_EQ(readBytes(file), "former\r\n");
    ASSERT_EQ(folder.entries().size(), 2u) << "the killed save's temporary file";

    const std::string running = ".maze-save." + std::to_string(::getpid()) + ".Run123";
    writeBytes(folder.file(running), "a save of a live process");
    ASSERT_TRUE(save(folder.file("other.mtf"), "new"));
    EXPECT_EQ(folder.entries(), (Names{running, "maze.mtf", "other.mtf"}));
    EXPECT_EQ(readBytes(file), "former\r\n");
}

// Only a name whose field between the dots is a process number is a
// leftover of a save; any other name that merely begins the same way stays,
// and none of them stops the save.
TEST(TextFileWriterTest, NamesThatHoldNoProcessNumberAreLeftAlone)
{
    const TextFileWriterTestAccess withoutUnnamedFiles;
    TempFolder folder;
    Names names = {
        ".maze-save.99999999999999999999.x", // past every integer type
        ".maze-save.2147483648.x",           // one past the largest process number
        ".maze-save.12ab.x",
        ".maze-save.abc.x",
        ".maze-save..x",
        ".maze-save.123",
    };
    for (const auto& name : names)
        writeBytes(folder.file(name), "someone else's file");
    ASSERT_TRUE(save(folder.file("maze.mtf"), "new"));
    EXPECT_EQ(readBytes(folder.file("maze.mtf")), "new\r\n");
    names.push_back("maze.mtf");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(folder.entries(), names);
}

// What stands under a name beside a save.
enum class Entry { file, fileTheUserMayOnlyWrite, fifoWhoseWriterWaits, folder, link, device };

// Beside a save lie names that its own kind of writer gives, with the
// number of a process that is gone, and names that only look so. Only the
// writer's own shapes go, and of them only ordinary files that no one holds
// locked: a locked one belongs to a save still running elsewhere (in another
// PID namespace or on another machine), whose process number means nothing
// here. Whatever else bears such a name is not even opened: an open would
// let a FIFO's waiting writer go on (to die of SIGPIPE once the clearing
// lets go), hang on a folder that holds a stopped FUSE mount, or make a
// terminal the program's own. A leftover that the user may write but not
// read still goes. The save runs as a user without privileges, for whom
// the file's mode counts.
TEST(TextFileWriterTest, ClearingRemovesOnlyUnlockedNamesOfTheWritersOwnShapes)
{
    struct Case {
        const char* what;
        std::string tail; // after ".maze-save.PID."
        Entry entry;
        bool lockedElsewhere;
        bool removed;
    };
    const Case cases[] = {
        {"a named temporary file", "a1B2c3", Entry::file, false, true},
        {"a numbered name", "17", Entry::file, false, true},
        {"a user's file that looks like one", "mine.mtf", Entry::file, false, false},
        {"six characters, not all letters or digits", "ab_c12", Entry::file, false, false},
        {"seven letters", "abcdefg", Entry::file, false, false},
        {"a number with a leading zero", "017", Entry::file, false, false},
        {"nothing after the process number", "", Entry::file, false, false},
        {"a named temporary file that a running save holds locked", "Q7x9Zk", Entry::file, true, false},
        {"a numbered name that a running save holds locked", "3", Entry::file, true, false},
        {"a named temporary file that the user may write but not read", "w0Rite", Entry::fileTheUserMayOnlyWrite,
         false, true},
        {"a FIFO whose writer waits for a reader", "f1F0ab", Entry::fifoWhoseWriterWaits, false, false},
        {"a folder", "d1R2ab", Entry::folder, false, false},
        {"a link to an ordinary file", "l1N2ab", Entry::link, false, false},
        {"a device", "c1D2ab", Entry::device, false, false},
    };
    TempFolder folder;
    const bool root = ::geteuid() == 0;
    if (root)
        giveTo(folder.path(), nobody);
    const std::string start = ".maze-save." + std::to_string(endedProcess()) + ".";
    std::vector<std::unique_ptr<LockHeldElsewhere>> locks;
    std::optional<WriterWaitingOnFifo> fifoWriter;
    Names kept = {"maze.mtf"};
    Names notToOpen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto name = start + c.tail;
        const auto path = folder.file(name);
        switch (c.entry) {
        case Entry::file:
            writeBytes(path, "contents");
            break;
        case Entry::fileTheUserMayOnlyWrite:
            writeBytes(path, "contents");
            ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
            if (root)
                giveTo(path, nobody);
            break;
        case Entry::fifoWhoseWriterWaits:
            ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
            fifoWriter.emplace(path);
            ASSERT_TRUE(fifoWriter->waits());
            break;
        case Entry::folder:
            fs::create_directory(path);
            break;
        case Entry::link:
            writeBytes(folder.file("linked.txt"), "contents");
            fs::create_symlink("linked.txt", path);
            kept.push_back("linked.txt");
            notToOpen.push_back("linked.txt");
            break;
        case Entry::device:
            // Only root can make a device node. The null device stands in
            // for a terminal: the open is what counts.
            if (!root)
                continue;
            ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
            break;
        }
        if (c.lockedElsewhere) {
            locks.push_back(std::make_unique<LockHeldElsewhere>(path));
            ASSERT_TRUE(locks.back()->held());
        }
        if (!c.removed)
            kept.push_back(name);
        if (c.entry != Entry::file && c.entry != Entry::fileTheUserMayOnlyWrite)
            notToOpen.push_back(name);
    }
    std::sort(kept.begin(), kept.end());
    OpensInFolder opens(folder.path());
    ASSERT_TRUE(opens.watching());

    const auto outcome = saveUnprivileged(folder.file("maze.mtf"), "new");
    ASSERT_TRUE(outcome) << "the child ended without a report";
    if (outcome->setUpFailed && outcome->failure == cannotBecomeNobody)
        GTEST_SKIP() << cannotBecomeNobody;
    EXPECT_TRUE(outcome->saved) << outcome->failure;
    const Names opened = opens.opened();
    for (const auto& name : notToOpen) {
        EXPECT_TRUE(std::find(opened.begin(), opened.end(), name) == opened.end()) << name << " was opened";
    }
    EXPECT_EQ(folder.entries(), kept);
    for (const auto& c : cases) {
        if (c.entry == Entry::file && !c.removed) {
            EXPECT_EQ(readBytes(folder.file(start + c.tail)), "contents") << c.what;
        }
    }
    ASSERT_TRUE(fifoWriter);
    const int writerEnd = fifoWriter->endOnceLetGo();
    EXPECT_TRUE(WIFEXITED(writerEnd) && WEXITSTATUS(writerEnd) == 0)
        << "the FIFO's writer " << (WIFSIGNALED(writerEnd) ? strsignal(WTERMSIG(writerEnd)) : "failed");
}

// Where the file system cannot keep a mode (FAT answers EPERM through the
// kernel's driver and ENOSYS through FUSE) the save goes on and the file has
// what the file system gives it; any other failure of the mode change still
// fails the save and leaves the former file.
TEST(TextFileWriterTest, ModeThatTheFileSystemCannotKeep)
{
    struct Road {
        const char* what;
        bool named;
        bool replacing;
    };
    const Road roads[] = {
        {"unnamed temporary file, replacing", false, true},
        {"named temporary file, new file", true, false},
        {"named temporary file, replacing", true, true},
    };
    struct Refusal {
        int error;
        bool saved;
        const char* failure;
    };
    const Refusal refusals[] = {
        {EPERM, true, ""},
        {ENOSYS, true, ""},
        {EOPNOTSUPP, true, ""},
        {EIO, false, "Input/output error"},
    };
    for (const auto& road : roads) {
        for (const auto& refusal : refusals) {
            SCOPED_TRACE(testing::Message() << road.what << ", " << std::strerror(refusal.error));
            std::optional<TextFileWriterTestAccess> withoutUnnamedFiles;
            if (road.named)
                withoutUnnamedFiles.emplace();
            TempFolder folder;
            const auto file = folder.file("maze.mtf");
            if (road.replacing) {
                writeBytes(file, "former\r\n");
                ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
            }
            const auto outcome = inChildProcess(
                {failSystemCalls({SYS_fchmod, SYS_fchmodat}, refusal.error)},
                [&] { return saveReporting(file, {"new"}); });
            ASSERT_TRUE(outcome);
            EXPECT_EQ(outcome->saved, refusal.saved);
            EXPECT_EQ(outcome->failure, refusal.failure);
            if (refusal.saved || road.replacing) {
                EXPECT_EQ(readBytes(file), refusal.saved ? "new\r\n" : "former\r\n");
            }
            EXPECT_EQ(folder.entries(), refusal.saved || road.replacing ? Names{"maze.mtf"} : Names{});
        }
    }
}

// A FAT image mounted through FUSE in a folder of the test, unmounted again
// when the test ends, however it ends.
class FatMount {
public:
    explicit FatMount(const TempFolder& base)
        : image_(base.file("fat.img"))
        , folder_(base.file("fat"))
    {
        const std::string tools = "PATH=\"$PATH:/usr/sbin:/sbin\"; ";
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            unavailable_ = "/dev/fuse cannot be opened";
            return;
        }
        if (!run(tools + "command -v mkfs.vfat && command -v fusefat")) {
            unavailable_ = "mkfs.vfat (dosfstools) or fusefat is not installed";
            return;
        }
        fs::create_directories(folder_);
        if (!run(tools + "truncate -s 16M '" + image_ + "' && mkfs.vfat '" + image_ + "'")) {
            unavailable_ = "mkfs.vfat could not make a FAT image";
            return;
        }
        mounted_ = run(tools + "fusefat -o rw+ '" + image_ + "' '" + folder_ + "'") && onItsOwnDevice();
        if (!mounted_)
            unavailable_ = "fusefat could not mount the image (no permission to mount?)";
    }
    ~FatMount()
    {
        if (mounted_ && !run("fusermount -u '" + folder_ + "'"))
            run("umount -l '" + folder_ + "'");
    }
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    // Empty when mounted, else why not.
    const std::string& unavailable() const { return unavailable_; }
    std::string file(const std::string& name) const { return folder_ + "/" + name; }

private:
    static bool run(const std::string& command) { return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0; }
    bool onItsOwnDevice() const
    {
        struct stat inside {}, around {};
        return ::stat(folder_.c_str(), &inside) == 0 && ::stat(image_.c_str(), &around) == 0
            && inside.st_dev != around.st_dev;
    }

    std::string image_;
    std::string folder_;
    bool mounted_ = false;
    std::string unavailable_;
};

// A FAT file system, as on a USB stick: no files without a name and no modes.
TEST(TextFileWriterTest, SavesOnAFatFileSystem)
{
    TempFolder base;
    const FatMount fat(base);
    if (!fat.unavailable().empty())
        GTEST_SKIP() << "no FAT file system to try: " << fat.unavailable();
    const auto file = fat.file("maze.mtf");
    const std::vector<std::string> lines = {"numrows(3).", "numcols(3).", "entry(point(1,1))."};
    for (const char* what : {"a new file", "replacing it"}) {
        SCOPED_TRACE(what);
        const Outcome outcome = saveReporting(file, lines);
        EXPECT_TRUE(outcome.saved);
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(linesOf(file), lines);
        EXPECT_EQ(namesIn(fat.file("")), Names{"maze.mtf"});
    }
}

// In a sticky folder that everyone may write (/tmp), a link is followed only
// when it belongs to the user or to the folder's owner, as the kernel's rule
// for such folders has it; any hop of a chain of links can refuse the save.
TEST(TextFileWriterTest, LinksThatAnotherUserPlacedInASharedFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make links that belong to other users";
    constexpr uid_t self = 0;
    constexpr uid_t thirdUser = 4242;
    struct Hop {
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
    };
    struct Case {
        const char* what;
        std::vector<Hop> hops; // each link in a folder of its own, the first named by the save
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a sticky shared folder", {{01777, thirdUser, nobody}}, false},
        {"the same link in a shared folder that is not sticky", {{0777, thirdUser, nobody}}, true},
        {"the same link in a sticky folder that others may not write", {{01775, thirdUser, nobody}}, true},
        {"the user's own link in a sticky shared folder", {{01777, thirdUser, self}}, true},
        {"the folder owner's link in a sticky shared folder", {{01777, nobody, nobody}}, true},
        {"the user's own link leading to another user's", {{01777, thirdUser, self}, {01777, thirdUser, nobody}}, false},
        {"another user's link leading to the user's own", {{01777, thirdUser, nobody}, {01777, thirdUser, self}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder base;
        const auto victim = base.file("victim.mtf");
        writeBytes(victim, "former\r\n");
        std::vector<std::string> links;
        for (std::size_t i = 0; i < c.hops.size(); ++i) {
            const auto folder = base.file("hop" + std::to_string(i));
            fs::create_directories(folder);
            ASSERT_EQ(::chown(folder.c_str(), c.hops[i].folderOwner, c.hops[i].folderOwner), 0);
            ASSERT_EQ(::chmod(folder.c_str(), c.hops[i].folderMode), 0);
            links.push_back(folder + "/link.mtf");
        }
        for (std::size_t i = 0; i < links.size(); ++i) {
            fs::create_symlink(i + 1 < links.size() ? links[i + 1] : victim, links[i]);
            ASSERT_EQ(::lchown(links[i].c_str(), c.hops[i].linkOwner, c.hops[i].linkOwner), 0);
        }

        const Outcome outcome = saveReporting(links.front(), {"new"});
        EXPECT_EQ(outcome.saved, c.followed);
        EXPECT_EQ(outcome.failure, c.followed ? "" : "it is a link that another user placed in a shared folder");
        EXPECT_EQ(readBytes(victim), c.followed ? "new\r\n" : "former\r\n");
        for (const auto& link : links) {
            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_EQ(namesIn(fs::path(link).parent_path()), Names{"link.mtf"});
        }
    }
}

// The folder takes no new file while the target may be written, so the save
// writes the target in place. It first makes sure that the disk holds the
// whole new file, and where it does not, the former file stays byte for
// byte. A file-size limit stands in for a full disk; where the file system
// reserves no space ahead (fallocate refused) the file grows first. Run as a
// user without privileges, for whom the folder's permissions count.
TEST(TextFileWriterTest, SavingInPlaceNeedsRoomForTheWholeFileFirst)
{
    struct Case {
        const char* what;
        bool reservesAhead;
        rlim_t sizeLimit;
        bool saved;
        const char* failure;
    };
    const Case cases[] = {
        {"room enough", true, RLIM_INFINITY, true, ""},
        {"the disk is full", true, 64 * 1024, false, "File too large"},
        {"room enough, nothing reserved ahead", false, RLIM_INFINITY, true, ""},
        {"the disk is full, nothing reserved ahead", false, 64 * 1024, false, "File too large"},
    };
    const std::vector<std::string> lines(4000, "a line of a maze that takes more room than the former");
    const std::string former = "former maze\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder base;
        const auto folder = base.file("folder");
        fs::create_directories(folder);
        const auto target = folder + "/maze.mtf";
        writeBytes(target, former);
        if (::geteuid() == 0)
            giveTo(target, nobody);
        else
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        std::vector<SetUpStep> steps = {becomeUnprivileged, limitFileSize(c.sizeLimit, SIG_IGN)};
        if (!c.reservesAhead)
            steps.push_back(failSystemCalls({SYS_fallocate}, EOPNOTSUPP));
        const auto outcome = inChildProcess(steps, [&] { return saveReporting(target, lines); });
        ::chmod(folder.c_str(), 0755);
        ASSERT_TRUE(outcome) << "the child ended without a report";
        if (outcome->setUpFailed && outcome->failure == cannotBecomeNobody)
            GTEST_SKIP() << cannotBecomeNobody;
        EXPECT_EQ(outcome->saved, c.saved);
        EXPECT_EQ(outcome->failure, c.failure);
        const std::string bytes = readBytes(target);
        EXPECT_EQ(bytes.size(), (c.saved ? crlfLines(lines) : former).size());
        EXPECT_TRUE(bytes == (c.saved ? crlfLines(lines) : former)) << "the file's bytes differ";
        EXPECT_EQ(namesIn(folder), Names{"maze.mtf"});
    }
}

namespace {

// The lines of one of several saves of a file, each of a length of its own,
// so that a file made of two of them shows.
std::vector<std::string> linesOfSave(int save)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 600 + 37 * save; ++i)
        lines.push_back("save " + std::to_string(save) + ", line " + std::to_string(i) + " of a maze");
    return lines;
}

// A folder that takes no new file, holding maze.mtf ("former"), which may
// be written: a save of that file writes it in place.
class FileSavedInPlace {
public:
    explicit FileSavedInPlace(const TempFolder& base)
        : folder_(base.file("folder"))
        , file_(formerFileIn(folder_))
        , noNewFiles_(folder_)
    {
    }

    bool made() const { return noNewFiles_.made(); }
    const std::string& folder() const { return folder_; }
    const std::string& file() const { return file_; }

private:
    std::string folder_;
    std::string file_;
    FolderWithoutNewFiles noNewFiles_;
};

// Programs that each save one file once a round, all of them at one moment:
// each has its writer open and its lines written when the round begins,
// and commits once the test closes that round's pipe. The programs stay for
// every round, and end with this.
class RoundsOfSaves {
public:
    RoundsOfSaves(const std::string& target, int programs, int rounds)
    {
        for (int round = 0; round < rounds; ++round) {
            int gate[2];
            if (::pipe2(gate, O_CLOEXEC) != 0)
                return;
            gates_.push_back({gate[0], gate[1]});
        }
        if (::pipe2(reports_, O_CLOEXEC) != 0)
            return;
        for (int program = 0; program < programs; ++program) {
            const pid_t child = ::fork();
            if (child == 0)
                saveEachRound(target, program);
            programs_.push_back(child);
        }
        for (auto& gate : gates_)
            ::close(std::exchange(gate.first, -1));
        ::close(std::exchange(reports_[1], -1));
    }
    ~RoundsOfSaves()
    {
        for (const pid_t program : programs_)
            ::kill(program, SIGKILL);
        for (const pid_t program : programs_)
            ::waitpid(program, nullptr, 0);
        for (const auto& [out, in] : gates_) {
            ::close(out);
            ::close(in);
        }
        ::close(reports_[0]);
        ::close(reports_[1]);
    }
    RoundsOfSaves(const RoundsOfSaves&) = delete;
    RoundsOfSaves& operator=(const RoundsOfSaves&) = delete;

    // Lets the next round's saves go, and gives the programs whose save of
    // that round succeeded once all have ended; nullopt when one did not
    // report.
    std::optional<std::vector<int>> nextRound()
    {
        if (round_ >= gates_.size() || programs_.empty())
            return std::nullopt;
        ::close(std::exchange(gates_[round_++].second, -1));
        std::vector<int> succeeded;
        for (std::size_t report = 0; report < programs_.size(); ++report) {
            unsigned char bytes[2];
            if (::read(reports_[0], bytes, sizeof bytes) != sizeof bytes)
                return std::nullopt;
            if (bytes[1] == 1)
                succeeded.push_back(bytes[0]);
        }
        return succeeded;
    }

private:
    [[noreturn]] void saveEachRound(const std::string& target, int program)
    {
        for (auto& gate : gates_)
            ::close(gate.second);
        ::close(reports_[0]);
        for (const auto& gate : gates_) {
            TextFileWriter writer(target);
            for (const auto& line : linesOfSave(program))
                writer.writeLine(line);
            char ignored;
            static_cast<void>(::read(gate.first, &ignored, 1));
            const bool saved = writer.commit();
            const unsigned char report[2] = {static_cast<unsigned char>(program), static_cast<unsigned char>(saved)};
            if (::write(reports_[1], report, sizeof report) != sizeof report)
                ::_exit(1);
        }
        ::_exit(0);
    }

    std::vector<std::pair<int, int>> gates_; // a pipe a round: its ends to read and to write
    int reports_[2] = {-1, -1};
    std::vector<pid_t> programs_;
    std::size_t round_ = 0;
};

} // namespace

// Programs that save one file in place at the same time (its folder takes no
// new file) take their turns: every round ends with the whole file of one of
// the saves, and each of them succeeds. Without turns, one save's
// reservation and another's writing and cutting to length leave a mix of
// both.
TEST(TextFileWriterTest, SavesInPlaceAtTheSameTimeTakeTurns)
{
    constexpr int programs = 16;
    constexpr int rounds = 20;
    TempFolder base;
    const FileSavedInPlace inPlace(base);
    if (!inPlace.made())
        GTEST_SKIP() << "the folder could not be made to refuse new files";

    RoundsOfSaves saves(inPlace.file(), programs, rounds);
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const auto succeeded = saves.nextRound();
        ASSERT_TRUE(succeeded) << "a program ended without a report";
        EXPECT_EQ(succeeded->size(), static_cast<std::size_t>(programs)) << "every save succeeds";
        const std::string result = readBytes(inPlace.file());
        EXPECT_TRUE(std::any_of(succeeded->begin(), succeeded->end(),
                                [&](int program) { return crlfLines(linesOfSave(program)) == result; }))
            << "the file, " << result.size() << " bytes, is no successful save's whole file";
        EXPECT_EQ(namesIn(inPlace.folder()), Names{"maze.mtf"});
    }
}

// A save in place waits for another program's save of the file to end. Only
// a lock held past its wait makes it fail, in words that say so and with an
// error number that says it may pass; the file then stays as it was.
TEST(TextFileWriterTest, SaveInPlaceWaitsForAnotherProgramsSave)
{
    using std::chrono::milliseconds;
    struct Case {
        const char* what;
        std::optional<milliseconds> heldFor; // none: until the test ends
        std::optional<milliseconds> wait;    // none: the writer's own
        bool saved;
        const char* failure;
    };
    const Case cases[] = {
        {"the other save ends within the wait", milliseconds(300), std::nullopt, true, ""},
        {"the other program holds the file past the wait", std::nullopt, milliseconds(300), false,
         "another program is saving this file"},
    };
    const milliseconds writersWait = TextFileWriterTestAccess::lockWait();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder base;
        const FileSavedInPlace inPlace(base);
        if (!inPlace.made())
            GTEST_SKIP() << "the folder could not be made to refuse new files";
        const auto target = inPlace.file();
        const LockHeldElsewhere lock(target, c.heldFor);
        ASSERT_TRUE(lock.held());
        TextFileWriterTestAccess::setLockWait(c.wait.value_or(writersWait));
        const auto started = std::chrono::steady_clock::now();
        TextFileWriter writer(target);
        const bool saved = writer.writeLine("new") && writer.commit();
        const auto waited = std::chrono::steady_clock::now() - started;
        TextFileWriterTestAccess::setLockWait(writersWait);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(writer.failure(), c.failure);
        EXPECT_EQ(writer.failureCode(), c.saved ? 0 : EWOULDBLOCK);
        EXPECT_EQ(readBytes(target), c.saved ? "new\r\n" : "former\r\n");
        if (!c.saved) {
            EXPECT_GE(waited, *c.wait) << "it fails only once the wait is over";
        }
        EXPECT_EQ(namesIn(inPlace.folder()), Names{"maze.mtf"});
    }
}
