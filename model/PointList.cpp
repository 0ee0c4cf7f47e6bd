/*
 * Keeps points in blocks of blockSize: append opens a new block whenever the count reaches a
 * multiple of blockSize. at() hands out a pointer that owns that point's block, and a copy builds
 * fresh blocks, so two lists never share points.
 */
#include "PointList.h"

#include <algorithm>
#include <utility>

PointList::PointList(const PointList& other)
    : size_(other.size_)
{
    blocks_.reserve(other.blocks_.size());
    for (const auto& block : other.blocks_) {
        auto own = std::make_shared<Point[]>(blockSize);
        // Whole blocks are copied, unused tail included, so each point keeps its block and slot.
        std::copy_n(block.get(), blockSize, own.get());
        blocks_.push_back(std::move(own));
    }
}

PointList& PointList::operator=(const PointList& other)
{
    if (this != &other)
        *this = PointList(other);
    return *this;
}

// A defaulted move would take the blocks but leave the count behind.
PointList::PointList(PointList&& other) noexcept
    : blocks_(std::exchange(other.blocks_, {}))
    , size_(std::exchange(other.size_, 0))
{
}

PointList& PointList::operator=(PointList&& other) noexcept
{
    blocks_ = std::exchange(other.blocks_, {});
    size_ = std::exchange(other.size_, 0);
    return *this;
}

std::shared_ptr<Point> PointList::at(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= size_)
        return nullptr;
    const auto i = static_cast<std::size_t>(index);
    const auto& block = blocks_[i / blockSize];
    // The pointer shares the block's ownership but points at one slot: index 1500 gives block 1,
    // slot 476.
    return std::shared_ptr<Point>(block, &block[i % blockSize]);
}

void PointList::append(std::uint8_t x, std::uint8_t y)
{
    if (size_ % blockSize == 0)
        blocks_.push_back(std::make_shared<Point[]>(blockSize));
    Point& p = blocks_.back()[size_ % blockSize];
    p.setX(x);
    p.setY(y);
    ++size_;
}

void PointList::clear()
{
    blocks_.clear();
    size_ = 0;
}
