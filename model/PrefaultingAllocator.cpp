/*
 * Asks the kernel to populate the pages lying wholly within a block, ignoring any failure; without
 * MADV_POPULATE_WRITE it does nothing.
 */
#include "PrefaultingAllocator.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void mapPagesAhead(void* start, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    static const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    // With 4096-byte pages, start 100 and 8900 bytes give 4096 to 8192.
    const std::uintptr_t begin = (first + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t end = (first + bytes) / pageSize * pageSize;
    if (end > begin)
        static_cast<void>(::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE));
#else
    static_cast<void>(start);
    static_cast<void>(bytes);
#endif
}
