#include "LargePages.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void adviseLargePages(void *begin, std::size_t size)
{
    // Below a large page there is nothing to gain.
    constexpr std::size_t largePage = std::size_t(2) << 20;
    if (size < 2 * largePage)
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
