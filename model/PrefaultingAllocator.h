#pragma once

#include <cstddef>
#include <new>

// Maps the memory pages that lie wholly inside [start, start + bytes) at
// once, instead of one fault at the first touch of each. Changes no byte;
// where the system cannot do it, the pages fault in as usual.
void mapPagesAhead(void* start, std::size_t bytes);

// An allocator for a large block that is written whole right after it is
// made, such as the maze's grid: fresh memory faults in page by page at its
// first touch, which on a virtual machine costs about ten microseconds a
// page, while mapping a block's pages in one call costs a fraction of that.
template <typename T>
class PrefaultingAllocator {
public:
    using value_type = T;

    PrefaultingAllocator() = default;
    template <typename U>
    PrefaultingAllocator(const PrefaultingAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        void* block = ::operator new(n * sizeof(T));
        mapPagesAhead(block, n * sizeof(T));
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { ::operator delete(block); }

    template <typename U>
    bool operator==(const PrefaultingAllocator<U>&) const noexcept
    {
        return true;
    }
};
