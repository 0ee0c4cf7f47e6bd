#pragma once

#include "objMaze.h"

#include <cstdint>
#include <memory>
#include <vector>

// Friend of objMaze: reaches the list appends that only the readers use.
class objMazeTestAccess {
public:
    static void addPath(objMaze& m, std::uint8_t column, std::uint8_t row) { m.addPath(column, row); }
    static void addVisited(objMaze& m, std::uint8_t column, std::uint8_t row) { m.addVisited(column, row); }
};

inline std::shared_ptr<Point> pointAt(int x, int y)
{
    auto p = std::make_shared<Point>();
    p->setX(static_cast<std::uint8_t>(x));
    p->setY(static_cast<std::uint8_t>(y));
    return p;
}

// Records every code that a maze raises.
struct ExceptionLog {
    std::vector<std::int32_t> codes;
    explicit ExceptionLog(objMaze& m)
    {
        m.addExceptionHandler([this](std::int32_t& ExcNum) { codes.push_back(ExcNum); });
    }
};
