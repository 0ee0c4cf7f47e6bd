#include "PointList.h"

#include <algorithm>
#include <utility>

PointList::PointList(const PointList& other)
    : blocks_(other.blocks_)
    , size_(other.size_)
    , fillsLastBlock_(false)
{
}

PointList& PointList::operator=(const PointList& other)
{
    if (this != &other) {
        blocks_ = other.blocks_;
        size_ = other.size_;
        fillsLastBlock_ = false;
    }
    return *this;
}

std::shared_ptr<Point> PointList::at(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= size_)
        return nullptr;
    const auto i = static_cast<std::size_t>(index);
    const auto& block = blocks_[i / blockSize];
    return std::shared_ptr<Point>(block, &block[i % blockSize]);
}

void PointList::append(std::uint8_t x, std::uint8_t y)
{
    if (size_ % blockSize == 0)
        startBlock();
    else if (!fillsLastBlock_)
        takeOverLastBlock();
    Point& p = blocks_.back()[size_ % blockSize];
    p.setX(x);
    p.setY(y);
    ++size_;
}

void PointList::clear()
{
    blocks_.clear();
    size_ = 0;
    fillsLastBlock_ = true;
}

void PointList::startBlock()
{
    blocks_.push_back(std::make_shared<Point[]>(blockSize));
    fillsLastBlock_ = true;
}

// Another list shares the last block and may fill its free slots: this
// list's part of it is copied into a block of its own.
void PointList::takeOverLastBlock()
{
    auto own = std::make_shared<Point[]>(blockSize);
    std::copy_n(blocks_.back().get(), size_ % blockSize, own.get());
    blocks_.back() = std::move(own);
    fillsLastBlock_ = true;
}
