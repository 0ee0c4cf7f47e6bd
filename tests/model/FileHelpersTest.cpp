/*
 * Checks that the application folder defaults to the test binary's folder, follows
 * setApplicationFolder, and returns to its default when given an empty string.
 */
#include "applicationFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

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
