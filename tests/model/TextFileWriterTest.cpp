#include "FileTestSupport.h"
#include "TextFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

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
};

// Runs attempt in a child process once prepare has set the child up, and
// gives what it reported; nullopt when the child could not be set up.
std::optional<Outcome> inChildProcess(const std::function<bool()>& prepare, const std::function<Outcome()>& attempt)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (!prepare())
            ::_exit(2);
        const Outcome outcome = attempt();
        const std::string report = (outcome.saved ? "1" : "0") + outcome.failure;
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
    return Outcome{report[0] == '1', report.substr(1)};
}

// Runs the save as a user without privileges: in this process when it has
// none, else in a child that gives them up. nullopt when neither is possible.
std::optional<Outcome> saveUnprivileged(const std::string& target, const std::string& line)
{
    auto attempt = [&] {
        TextFileWriter writer(target);
        Outcome outcome;
        outcome.saved = writer.writeLine(line) && writer.commit();
        outcome.failure = writer.failure();
        return outcome;
    };
    if (::geteuid() != 0)
        return attempt();
    return inChildProcess([] { return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0; },
                          attempt);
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

// A child process writes many lines to file and is killed before it commits.
void killSaveBeforeItsCommit(const std::string& file)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TextFileWriter writer(file);
        for (int i = 0; i < 300000; ++i)
            writer.writeLine("a line that the killed save never commits");
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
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
            [] {
                ::signal(SIGXFSZ, SIG_IGN);
                const struct rlimit limit {100 * 1024, 100 * 1024};
                return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            },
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
// anything leaves the former file whole and nothing beside it.
TEST(TextFileWriterTest, SaveKilledBeforeTheRenameLeavesTheFormerFile)
{
    TempFolder folder;
    const auto file = folder.file("maze.mtf");
    writeBytes(file, "former\r\n");
    ASSERT_NO_FATAL_FAILURE(killSaveBeforeItsCommit(file));
    EXPECT_EQ(readBytes(file), "former\r\n");
    EXPECT_EQ(folder.entries(), Names{"maze.mtf"});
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
        if (!outcome)
            GTEST_SKIP() << "running as root and cannot become the user nobody (65534)";
        ::chmod(folder.c_str(), 0755);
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

// Lets the writer believe that the folder's file system has no files without
// a name, as on vfat, while one of these lives.
class TextFileWriterTestAccess {
public:
    TextFileWriterTestAccess() { TextFileWriter::unnamedFilesTried_ = false; }
    ~TextFileWriterTestAccess() { TextFileWriter::unnamedFilesTried_ = true; }
    TextFileWriterTestAccess(const TextFileWriterTestAccess&) = delete;
    TextFileWriterTestAccess& operator=(const TextFileWriterTestAccess&) = delete;
};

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
// save in the folder removes it, but not the file of a save still running.
TEST(TextFileWriterTest, NextSaveClearsWhatAKilledSaveLeft)
{
    const TextFileWriterTestAccess withoutUnnamedFiles;
    TempFolder folder;
    const auto file = folder.file("maze.mtf");
    writeBytes(file, "former\r\n");
    ASSERT_NO_FATAL_FAILURE(killSaveBeforeItsCommit(file));
    EXPECT_EQ(readBytes(file), "former\r\n");
    ASSERT_EQ(folder.entries().size(), 2u) << "the killed save's temporary file";

    const std::string running = ".maze-save." + std::to_string(::getpid()) + ".running";
    writeBytes(folder.file(running), "a save of a live process");
    ASSERT_TRUE(save(folder.file("other.mtf"), "new"));
    EXPECT_EQ(folder.entries(), (Names{running, "maze.mtf", "other.mtf"}));
    EXPECT_EQ(readBytes(file), "former\r\n");
}
