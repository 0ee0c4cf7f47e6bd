#pragma once

#include "LineReader.h"
#include "objMaze.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// A fresh folder per test (and tag), removed again afterwards; the process id
// keeps two builds running the same test apart.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag = "")
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path()
            / ("maze-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" + tag + "-"
               + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string path() const { return path_.string(); }
    // Names of everything in the folder, sorted.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

// A reader that blocks ends the test program instead of hanging the run.
class HangGuard {
public:
    HangGuard() { ::alarm(20); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

inline void writeBytes(const std::string& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bytes of a file whose every line ends with CR LF, as the writers end them.
inline std::string crlfLines(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The file's lines as the model's own line reader splits them.
inline std::vector<std::string> linesOf(const std::string& file)
{
    LineReader reader(file);
    std::vector<std::string> lines;
    std::string line;
    while (reader.readLine(line))
        lines.push_back(line);
    return lines;
}

// A file under tests/fixtures, named by its path below that folder.
inline std::string fixture(const std::string& name)
{
    return std::string(MAZE_FIXTURES) + "/" + name;
}

// The grid as the maze shows it through getPoint, one text per row: "W" for
// a wall and "B" for an open cell.
inline std::vector<std::string> gridRows(objMaze& m)
{
    std::vector<std::string> rows;
    for (int y = 0; y < m.Rows(); ++y) {
        std::string row;
        for (int x = 0; x < m.Columns(); ++x)
            row.push_back(m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall ? 'W' : 'B');
        rows.push_back(row);
    }
    return rows;
}
