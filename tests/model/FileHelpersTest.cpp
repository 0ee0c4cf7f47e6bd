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
