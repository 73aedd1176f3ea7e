/*
 * Reads through pread, which takes its own offset, with a portable branch that reports such reads
 * as unavailable.
 */
#include "platform/PositionalRead.h"

#include "platform/Platform.h"

#if MARLOVEX_PLATFORM(UNIX)
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

qint64 readAt(int fd, char *data, qint64 size, qint64 offset)
{
    for (;;) {
        const ssize_t got = ::pread(fd, data, size_t(size), off_t(offset));
        // A signal that interrupts pread gives EINTR, and the same read is repeated.
        if (got >= 0 || errno != EINTR)
            return qint64(got);
    }
}

bool isRegularFile(int fd)
{
    struct stat status;
    return fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

#else

qint64 readAt(int, char *, qint64, qint64)
{
    return -2;
}

bool isRegularFile(int)
{
    return false;
}

#endif
