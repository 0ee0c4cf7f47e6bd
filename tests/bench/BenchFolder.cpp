/*
 * Empties the benchmark's own temporary folder on construction and removes it with everything in
 * it on destruction.
 */
#include "BenchFolder.h"

#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

BenchFolder::BenchFolder(const std::string& name)
    : path_(fs::temp_directory_path() / ("maze-bench-" + std::to_string(::getpid()) + "-" + name))
{
    std::error_code ignored;
    // The error code keeps clearing quiet; create_directories can still throw.
    fs::remove_all(path_, ignored);
    fs::create_directories(path_);
}

BenchFolder::~BenchFolder()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}
