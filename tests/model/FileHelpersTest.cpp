#include "FileTestSupport.h"
#include "LineReader.h"
#include "TextFileWriter.h"
#include "applicationFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(LineReaderTest, SplitsAtCrAndCrLfOnly)
{
    using Lines = std::vector<std::string>;
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a\nb\n"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\xe9t\xe9\r\n", {"\xe9t\xe9"}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const auto file = folder.file("lines.txt");
        writeBytes(file, c.bytes);
        EXPECT_EQ(linesOf(file), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(LineReaderTest, MissingFileIsNotOpen)
{
    LineReader reader("/nonexistent/folder/file");
    EXPECT_FALSE(reader.isOpen());
    std::string line;
    EXPECT_FALSE(reader.readLine(line));
}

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
    EXPECT_EQ(folder.entries().size(), 1u) << "no temporary file stays behind";
}

TEST(TextFileWriterTest, WriterWithoutCommitLeavesTheFormerFile)
{
    TempFolder folder;
    const auto file = folder.file("keep.txt");
    writeBytes(file, "former\r\n");
    {
        TextFileWriter writer(file);
        writer.writeLine("half");
    }
    EXPECT_EQ(readBytes(file), "former\r\n");
    EXPECT_EQ(folder.entries().size(), 1u);
}

TEST(TextFileWriterTest, UnwritableTargetFails)
{
    TextFileWriter writer("/nonexistent/folder/file.txt");
    EXPECT_FALSE(writer.isOpen());
    EXPECT_FALSE(writer.writeLine("x"));
    EXPECT_FALSE(writer.commit());
}

TEST(TextFileWriterTest, RenameOntoAFolderFailsAndLeavesIt)
{
    TempFolder folder;
    const auto target = folder.file("taken");
    fs::create_directories(fs::path(target) / "inside");
    TextFileWriter writer(target);
    ASSERT_TRUE(writer.isOpen());
    writer.writeLine("x");
    EXPECT_FALSE(writer.commit());
    EXPECT_TRUE(fs::is_directory(fs::path(target) / "inside"));
    EXPECT_EQ(folder.entries().size(), 1u);
}

TEST(ApplicationFolderTest, DefaultsToTheExecutablesFolderAndCanBeMoved)
{
    const auto own = applicationFolder();
    EXPECT_TRUE(fs::exists(fs::path(own) / "tst_model")) << own;
    setApplicationFolder("/tmp/elsewhere");
    EXPECT_EQ(applicationFolder(), "/tmp/elsewhere");
    EXPECT_EQ(inApplicationFolder("maze.in"), "/tmp/elsewhere/maze.in");
    setApplicationFolder("");
    EXPECT_EQ(applicationFolder(), own);
}

TEST(TextFileWriterTest, ExclusiveLockHoldsUntilCommit)
{
    TempFolder folder;
    const auto file = folder.file("locked.txt");
    TextFileWriter writer(file);
    ASSERT_TRUE(writer.lockExclusive());
    writer.writeLine("x");
    const auto temporary = fs::directory_iterator(folder.path())->path();
    const int other = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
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
