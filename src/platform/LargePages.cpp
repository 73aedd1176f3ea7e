#include "platform/LargePages.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void adviseLargePages(void *begin, std::size_t size)
{
    // A large page is held whole once touched: below some tens of large pages the memory that the
    // last, partly used one holds costs more than the page faults it saves.
    constexpr std::size_t smallest = std::size_t(64) << 20;
    if (size < smallest)
        return;
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(begin) + size) / page * page;
    if (last > first)
        (void)madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

#else

void adviseLargePages(void *, std::size_t)
{
}

#endif
