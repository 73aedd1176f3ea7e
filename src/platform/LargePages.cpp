#include "platform/LargePages.h"

#include "platform/Platform.h"

#if MARLOVEX_PLATFORM(LINUX)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#if !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23 // Linux 5.14; older headers lack it, older kernels refuse it
#endif

namespace {

// The whole pages within [begin, begin + size): madvise takes page boundaries.
bool wholePages(void *begin, std::size_t size, void **first, std::size_t *length)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(begin) + size) / page * page;
    if (to <= from)
        return false;
    *first = reinterpret_cast<void *>(from);
    *length = to - from;
    return true;
}

} // namespace

void adviseLargePages(void *begin, std::size_t size)
{
    void *first = nullptr;
    std::size_t length = 0;
    if (wholePages(begin, size, &first, &length))
        (void)madvise(first, length, MADV_HUGEPAGE);
}

void prefaultPages(void *begin, std::size_t size)
{
    // The partial pages at either end fault as usual.
    void *first = nullptr;
    std::size_t length = 0;
    if (wholePages(begin, size, &first, &length))
        (void)madvise(first, length, MADV_POPULATE_WRITE);
}

#else

void adviseLargePages(void *, std::size_t)
{
}

void prefaultPages(void *, std::size_t)
{
}

#endif
