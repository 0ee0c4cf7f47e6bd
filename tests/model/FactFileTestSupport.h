/*
 * Helpers for fact-file tests that build a maze from rows of text and read its grid, path, visited
 * list and points back as plain values. gtest can then compare and print these values.
 */
#pragma once

#include "FileTestSupport.h"
#include "MazeTestSupport.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace factfile {

// A fact file among the fixtures of the fact format.
inline std::string parsedFixture(const std::string& name)
{
    return fixture("parsed/" + name);
}

// A maze drawn row by row: '#' a wall, anything else an open cell.
inline void drawMaze(objMaze& m, const std::vector<std::string>& rows)
{
    // The column count comes from the first row alone. Both counts are cut to 8 bits, so the rows
    // are expected to be of equal width and at most 255 long.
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
    // Every cell starts as '.', so a maze drawn with '#' and '.' reads back unchanged, while a row
    // such as "# o" reads back as "#..".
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
    // Entries 0 through getPathSize() - 2 are taken, so a path size of 1 gives an empty list.
    for (int i = 0; i < m.getPathSize() - 1; ++i)
        points.push_back({m.path(i)->X(), m.path(i)->Y()});
    return points;
}

inline std::vector<XY> visitedOf(const objMaze& m)
{
    std::vector<XY> points;
    // Like pathOf, the last entry of the visited list is left out.
    for (int i = 0; i < m.getVisitedSize() - 1; ++i)
        points.push_back({m.visited(i)->X(), m.visited(i)->Y()});
    return points;
}

inline std::optional<XY> positionOf(const std::shared_ptr<Point>& p)
{
    // An empty pointer gives nullopt, so a test can compare an unset entry or exit with an absent
    // position.
    if (!p)
        return std::nullopt;
    return XY{p->X(), p->Y()};
}

} // namespace factfile
