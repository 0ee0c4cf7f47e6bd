/*
 * Checks that a new Point sits at (0, 0) and is blank, and that the setters keep the full 8-bit
 * coordinate range and any Z code. It also checks that equals compares X and Y only, in both
 * directions, holds for the point itself and is false for null.
 */
#include "Point.h"

#include <gtest/gtest.h>

namespace {

// Coordinates pass through a uint8_t cast, so values above 255 would wrap.
std::shared_ptr<Point> at(int x, int y, std::int32_t z = cellBlank)
{
    auto p = std::make_shared<Point>();
    p->setX(static_cast<std::uint8_t>(x));
    p->setY(static_cast<std::uint8_t>(y));
    p->setZ(z);
    return p;
}

} // namespace

TEST(PointTest, NewPointIsOpenAtOrigin)
{
    Point p;
    EXPECT_EQ(p.X(), 0);
    EXPECT_EQ(p.Y(), 0);
    EXPECT_EQ(p.Z(), cellBlank);
}

TEST(PointTest, FieldsKeepEveryValue)
{
    Point p;
    p.setX(255);
    p.setY(255);
    for (std::int32_t z : {7, -1, cellWall}) {
        p.setZ(z);
        EXPECT_EQ(p.Z(), z);
    }
    EXPECT_EQ(p.X(), 255);
    EXPECT_EQ(p.Y(), 255);
}

TEST(PointTest, EqualsComparesPositionOnly)
{
    struct Case {
        int ax, ay, az, bx, by, bz;
        bool equal;
    };
    // The last case swaps 255 and 0 between the axes, so a comparison that mixed up X and Y would
    // be caught.
    const Case cases[] = {
        {2, 3, cellWall, 2, 3, cellBlank, true},
        {2, 3, cellBlank, 2, 3, cellWall, true},
        {2, 3, 1, 4, 3, 1, false},
        {2, 3, 1, 2, 4, 1, false},
        {255, 0, 1, 0, 255, 1, false},
    };
    for (const auto& c : cases) {
        auto a = at(c.ax, c.ay, c.az);
        auto b = at(c.bx, c.by, c.bz);
        EXPECT_EQ(a->equals(b), c.equal) << c.ax << "," << c.ay << " vs " << c.bx << "," << c.by;
        EXPECT_EQ(b->equals(a), c.equal);
    }
}

TEST(PointTest, EqualsItselfAndNotNull)
{
    auto p = at(5, 6);
    EXPECT_TRUE(p->equals(p));
    EXPECT_FALSE(p->equals(nullptr));
}
