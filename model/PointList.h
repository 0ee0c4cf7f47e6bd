#pragma once

#include "Point.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The points of a path or visited list, in order, each a Point of its own
// that whoever takes it may keep. A solver's answer brings tens of thousands
// of them, so they are made in blocks rather than one by one: each point
// handed out shares the ownership of its block, which lives as long as any
// of its points is held. A copy has points of its own.
class PointList {
public:
    PointList() = default;
    PointList(const PointList& other);
    PointList& operator=(const PointList& other);
    // The list moved from is left empty.
    PointList(PointList&& other) noexcept;
    PointList& operator=(PointList&& other) noexcept;

    int size() const { return static_cast<int>(size_); }
    // The point at index, or nullptr outside 0 to size() - 1.
    std::shared_ptr<Point> at(int index) const;
    // A new open point at the end, at column x and row y.
    void append(std::uint8_t x, std::uint8_t y);
    void clear();

    // Points a block holds: small enough that a short list, and the unused
    // end of a long one, cost little memory.
    static constexpr std::size_t blockSize = 1024;

private:
    std::vector<std::shared_ptr<Point[]>> blocks_;
    std::size_t size_ = 0;
};
