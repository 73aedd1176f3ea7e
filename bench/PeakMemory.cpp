#include "PeakMemory.h"

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

qint64 peakResidentBytes()
{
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
