#include "PointList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using XY = std::pair<int, int>;

std::vector<XY> positionsOf(const PointList& list)
{
    std::vector<XY> positions;
    for (int i = 0; i < list.size(); ++i)
        positions.emplace_back(list.at(i)->X(), list.at(i)->Y());
    return positions;
}

void appendRun(PointList& list, int count, int firstX)
{
    for (int i = 0; i < count; ++i)
        list.append(static_cast<std::uint8_t>((firstX + i) % 256), static_cast<std::uint8_t>((firstX + i) / 256));
}

} // namespace

// A copy and its original never see each other's appends, wherever the
// copied part ends: inside a block, at its end, or in a later block.
TEST(PointListTest, CopiesGrowApart)
{
    constexpr int block = static_cast<int>(PointList::blockSize);
    for (const int shared : {3, block - 1, block, block + 1, 4 * block + 7}) {
        SCOPED_TRACE(shared);
        PointList original;
        appendRun(original, shared, 0);
        PointList copy(original);
        PointList assigned;
        assigned.append(200, 200);
        assigned = original;

        original.append(1, 1);
        copy.append(2, 2);
        assigned.append(3, 3);
        original.append(4, 4);

        const auto before = positionsOf(copy);
        ASSERT_EQ(copy.size(), shared + 1);
        EXPECT_EQ(before.back(), XY(2, 2));
        EXPECT_EQ(positionsOf(assigned).back(), XY(3, 3));
        const auto after = positionsOf(original);
        ASSERT_EQ(after.size(), static_cast<std::size_t>(shared + 2));
        EXPECT_EQ(after[static_cast<std::size_t>(shared)], XY(1, 1));
        EXPECT_EQ(after.back(), XY(4, 4));
        for (int i = 0; i < shared; ++i)
            ASSERT_EQ(after[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]) << i;
    }
}

// A point that a caller holds outlives the list's letting go of it, and a
// point is the same object each time it is asked for.
TEST(PointListTest, HeldPointsStayAndKeepTheirIdentity)
{
    PointList list;
    appendRun(list, 5000, 7);
    const auto first = list.at(0);
    const auto last = list.at(4999);
    EXPECT_EQ(list.at(0), first);
    EXPECT_EQ(list.at(0)->Z(), cellBlank);
    list.clear();
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.at(0), nullptr);
    EXPECT_EQ(first->X(), 7);
    EXPECT_EQ(last->X(), (7 + 4999) % 256);
    EXPECT_EQ(last->Y(), (7 + 4999) / 256);
}

// A list moved from is empty and usable again, whether it was moved into a
// new list or assigned over an old one; the list moved to has every point.
TEST(PointListTest, MovedFromListIsEmpty)
{
    constexpr int count = static_cast<int>(PointList::blockSize) + 3;
    PointList constructedFrom;
    appendRun(constructedFrom, count, 0);
    PointList assignedFrom;
    appendRun(assignedFrom, count, 0);
    const auto expected = positionsOf(constructedFrom);

    PointList constructed(std::move(constructedFrom));
    PointList assigned;
    assigned.append(200, 200);
    assigned = std::move(assignedFrom);

    EXPECT_EQ(positionsOf(constructed), expected);
    EXPECT_EQ(positionsOf(assigned), expected);
    for (PointList* from : {&constructedFrom, &assignedFrom}) {
        EXPECT_EQ(from->size(), 0);
        EXPECT_EQ(from->at(0), nullptr);
        from->append(5, 6);
        EXPECT_EQ(positionsOf(*from), std::vector<XY>{XY(5, 6)});
    }
}
