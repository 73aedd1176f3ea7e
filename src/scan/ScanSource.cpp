#include "ScanSource.h"

#include "ReadProgress.h"

#include <QFile>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr QIODevice::OpenMode scanMode = QIODevice::ReadOnly | QIODevice::Text;

#if defined(Q_OS_UNIX)
// A named pipe opened for reading blocks in open() until a writer comes. Opened non-blocking it
// returns at once; poll() then tells when data or the writer's end arrives, and the descriptor
// goes back to blocking reads for the reader. Returns -1 to fall back to QFile's own open (not a
// pipe, or an error that QFile then reports), -2 when progress gave up.
int openPipe(const QString &name, ReadProgress *progress)
{
    const QByteArray path = QFile::encodeName(name);
    struct stat status;
    if (path.isEmpty() || ::stat(path.constData(), &status) != 0 || !S_ISFIFO(status.st_mode))
        return -1;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int found = ::poll(&ready, 1, progress ? 100 : -1);
        if (found > 0 || (found < 0 && errno != EINTR))
            break;
        if (progress && !progress->waiting()) {
            ::close(fd);
            return -2;
        }
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        ::close(fd);
        return -1;
    }
    return fd;
}
#endif

} // namespace

SourceOpening openScanSource(QFile &file, ReadProgress *progress)
{
#if defined(Q_OS_UNIX)
    const int fd = openPipe(file.fileName(), progress);
    if (fd == -2)
        return SourceOpening::Canceled;
    if (fd >= 0) {
        if (file.open(fd, scanMode, QFileDevice::AutoCloseHandle))
            return SourceOpening::Opened;
        ::close(fd);
        return SourceOpening::Failed;
    }
#else
    Q_UNUSED(progress)
#endif
    return file.open(scanMode) ? SourceOpening::Opened : SourceOpening::Failed;
}
