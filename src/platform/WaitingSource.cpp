#include "platform/WaitingSource.h"

#include "platform/Platform.h"

#include <QByteArray>

#if MARLOVEX_PLATFORM(UNIX)
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool mayWait(mode_t mode)
{
    return S_ISFIFO(mode) || S_ISCHR(mode);
}

} // namespace

int openWaitingSource(const QByteArray &path)
{
    struct stat status;
    if (path.isEmpty() || ::stat(path.constData(), &status) != 0 || !mayWait(status.st_mode))
        return -1;
    // Opened without blocking, a named pipe does not wait for a writer and a terminal line not
    // for its carrier; a terminal never becomes the process's controlling one.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // The name may have been replaced since it was looked at; what counts is what opened.
    if (::fstat(fd, &status) != 0 || !mayWait(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void closeWaitingSource(int fd)
{
    ::close(fd);
}

qint64 readWaitingSource(int fd, char *data, qint64 size, int waitMsec)
{
    for (;;) {
        // Waiting first: a read of a named pipe that no writer has opened yet reports its end at
        // once, while poll() waits until a writer wrote or left.
        pollfd ready{fd, POLLIN, 0};
        const int found = ::poll(&ready, 1, waitMsec);
        if (found == 0)
            return -2;
        if (found < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        const ssize_t got = ::read(fd, data, size_t(size));
        if (got >= 0)
            return qint64(got);
        // Another reader may have taken the data poll() saw.
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
    }
}

#else

int openWaitingSource(const QByteArray &)
{
    return -1;
}

void closeWaitingSource(int)
{
}

qint64 readWaitingSource(int, char *, qint64, int)
{
    return -1;
}

#endif
