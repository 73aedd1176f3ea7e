#include "PeakMemory.h"

#include <cstdio>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#include <unistd.h>
#endif

qint64 peakResidentBytes()
{
#if defined(Q_OS_LINUX)
    // VmHWM belongs to this program's own address space. getrusage's ru_maxrss survives exec:
    // a child started by fork, as QProcess starts it, would report its parent's size.
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long long kibibytes = -1;
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "VmHWM: %lld kB", &kibibytes) == 1)
                break;
        }
        std::fclose(status);
        if (kibibytes >= 0)
            return kibibytes * 1024;
    }
#endif
#if defined(Q_OS_UNIX)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return -1;
#if defined(Q_OS_DARWIN)
    return qint64(usage.ru_maxrss); // bytes there
#else
    return qint64(usage.ru_maxrss) * 1024; // kibibytes on Linux and the BSDs
#endif
#else
    return -1;
#endif
}

qint64 currentResidentBytes()
{
#if defined(Q_OS_LINUX)
    // The second field of statm: resident pages.
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    long long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * qint64(sysconf(_SC_PAGESIZE)) : -1;
#else
    return -1;
#endif
}
