#pragma once

#include "MazeTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace factfile {

namespace fs = std::filesystem;

// A fresh folder per test, removed again at its end.
class TempFolder {
public:
    TempFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path()
            / ("maze-facts-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }
    std::size_t entries() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), fs::directory_iterator()));
    }

private:
    fs::path path_;
};

inline std::string fixture(const std::string& name)
{
    return std::string(MAZE_FIXTURES) + "/parsed/" + name;
}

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

inline std::string crlfLines(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// A maze drawn row by row: '#' a wall, anything else an open cell.
inline void drawMaze(objMaze& m, const std::vector<std::string>& rows)
{
    m.setRows(static_cast<std::uint8_t>(rows.size()));
    m.setColumns(static_cast<std::uint8_t>(rows.front().size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                m.setPointWall(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
}

// The maze's cells drawn back the same way.
inline std::vector<std::string> pictureOf(objMaze& m)
{
    std::vector<std::string> rows(m.Rows(), std::string(m.Columns(), '.'));
    for (int y = 0; y < m.Rows(); ++y)
        for (int x = 0; x < m.Columns(); ++x)
            if (m.getPoint(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == cellWall)
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    return rows;
}

struct XY {
    int x, y;
    bool operator==(const XY&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const XY& p)
{
    return out << "(" << p.x << "," << p.y << ")";
}

inline std::vector<XY> pathOf(const objMaze& m)
{
    std::vector<XY> points;
    for (int i = 0; i < m.getPathSize() - 1; ++i)
        points.push_back({m.path(i)->X(), m.path(i)->Y()});
    return points;
}

inline std::vector<XY> visitedOf(const objMaze& m)
{
    std::vector<XY> points;
    for (int i = 0; i < m.getVisitedSize() - 1; ++i)
        points.push_back({m.visited(i)->X(), m.visited(i)->Y()});
    return points;
}

inline std::optional<XY> positionOf(const std::shared_ptr<Point>& p)
{
    if (!p)
        return std::nullopt;
    return XY{p->X(), p->Y()};
}

} // namespace factfile
