#pragma once

#include <cstdint>
#include <memory>

// Cell kinds, the values of Point::Z().
inline constexpr std::int32_t cellWall = 0;
inline constexpr std::int32_t cellBlank = 1;

// One cell of a maze, and equally a plain coordinate: column X and row Y,
// both 0-based, and the cell kind Z.
class Point {
public:
    Point() = default;

    std::uint8_t X() const { return x_; }
    void setX(std::uint8_t vData) { x_ = vData; }
    std::uint8_t Y() const { return y_; }
    void setY(std::uint8_t vData) { y_ = vData; }
    std::int32_t Z() const { return z_; }
    void setZ(std::int32_t vData) { z_ = vData; }

    // Same position; the kind and the identity take no part. False for nullptr.
    bool equals(const std::shared_ptr<Point>& ptemp) const;

private:
    std::uint8_t x_ = 0;
    std::uint8_t y_ = 0;
    std::int32_t z_ = cellBlank;
};
