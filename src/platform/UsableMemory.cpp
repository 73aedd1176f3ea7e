/*
 * Takes the smallest of the physical memory, the cgroup's limit and two resource limits. The
 * helpers return -1 for a limit that is absent or unreadable, and the final loop skips it.
 */
#include "platform/UsableMemory.h"

#include "platform/Platform.h"

#include <algorithm>
#include <limits>

#if MARLOVEX_PLATFORM(UNIX)
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#endif

#if MARLOVEX_PLATFORM(UNIX)

namespace {

// A limit that is set, or -1.
qint64 limitOf(int resource)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    // Capped before the conversion, so a huge limit cannot turn negative.
    return qint64(std::min<rlim_t>(limit.rlim_cur, rlim_t(std::numeric_limits<qint64>::max())));
}

// The memory.max of the cgroup (version 2) the process belongs to, or -1 without one.
qint64 containerLimit()
{
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        // The version 2 line reads 0::/path, so 0::/work leads to /sys/fs/cgroup/work/memory.max.
        if (line.rfind("0::", 0) != 0)
            continue;
        std::ifstream maximum("/sys/fs/cgroup" + line.substr(3) + "/memory.max");
        std::string value;
        if (maximum >> value && value != "max") {
            try {
                return qint64(std::stoll(value));
            } catch (...) {
                return -1;
            }
        }
    }
    return -1;
}

} // namespace

qint64 usableMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    qint64 memory = pages > 0 && pageSize > 0 ? qint64(pages) * qint64(pageSize) : -1;
    // With 16 GiB of pages, a container limit of 4 GiB and both others -1, the result is 4 GiB.
    for (const qint64 limit : {containerLimit(), limitOf(RLIMIT_AS), limitOf(RLIMIT_DATA)}) {
        if (limit > 0)
            memory = memory > 0 ? std::min(memory, limit) : limit;
    }
    return memory;
}

#else

qint64 usableMemory()
{
    return -1;
}

#endif
