#include "files/FileSystem.h"

#include "files/FileNames.h"
#include "files/SignalCleanup.h"
#include "platform/Failure.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if MARLOVEX_PLATFORM(WINDOWS)
#include <io.h>
#include <windows.h>
#endif

#if MARLOVEX_PLATFORM(UNIX)
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileSystem {

#if MARLOVEX_PLATFORM(UNIX)
namespace {

// strerror_r comes in two kinds: the GNU one returns the text, the POSIX one fills the buffer.
[[maybe_unused]] const char *errorText(int result, const char *buffer)
{
    return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char *errorText(const char *result, const char *)
{
    return result;
}

} // namespace
#endif

QString reason(int error)
{
#if MARLOVEX_PLATFORM(UNIX)
    // Threads of a batch ask at once: the reentrant form, whose text no other call overwrites.
    char buffer[256] = {};
    const char *text = errorText(::strerror_r(error, buffer, sizeof buffer), buffer);
#else
    const char *text = std::strerror(error); // the C runtime keeps the text per thread
#endif
    return text && *text ? QString::fromLocal8Bit(text) : QStringLiteral("error %1").arg(error);
}

QString canceledReason()
{
    return QStringLiteral("canceled");
}

bool unnamedUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

#if MARLOVEX_PLATFORM(UNIX)

namespace {

// The most symlinks the system follows in one name; past that it refuses with ELOOP.
#if MARLOVEX_PLATFORM(LINUX)
constexpr int symlinkLimit = 40;
#else
constexpr int symlinkLimit = 32;
#endif

bool statOf(const QString &path, struct stat &info)
{
    return ::stat(FileNames::encode(path).constData(), &info) == 0;
}

FileId idFrom(const struct stat &info)
{
    FileId id;
    id.exists = true;
    id.device = quint64(info.st_dev);
    id.inode = quint64(info.st_ino);
    return id;
}

Kind kindFrom(const struct stat &info)
{
    if (S_ISREG(info.st_mode))
        return Kind::Regular;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    return Kind::Other;
}

// The descriptor a path spells out directly, or -1.
int spelledDescriptor(const QString &path)
{
    static const QRegularExpression fdPath(
        QStringLiteral("^/(?:dev|proc/self|proc/%1)/fd/([0-9]{1,9})$").arg(::getpid()));
    const QRegularExpressionMatch match = fdPath.match(QDir::cleanPath(path));
    if (match.hasMatch())
        return match.captured(1).toInt();
    const QString streams[] = {QStringLiteral("/dev/stdin"), QStringLiteral("/dev/stdout"),
                               QStringLiteral("/dev/stderr")};
    for (int fd = 0; fd < 3; ++fd) {
        if (QDir::cleanPath(path) == streams[fd])
            return fd;
    }
    return -1;
}

// A symlink's target, read as it stands; empty when the name is no symlink.
QString linkTarget(const QString &link)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(FileNames::encode(link).constData(), target, sizeof target);
    if (length <= 0 || length == ssize_t(sizeof target))
        return QString();
    return FileNames::decode(QByteArray(target, int(length)));
}

// The next name in a chain of symlinks: a relative target counts from the link's folder.
QString followed(const QString &link, const QString &target)
{
    return QDir::isAbsolutePath(target) ? target : QFileInfo(link).dir().filePath(target);
}

// The last name of the chain of symlinks that starts at name: the one a replacement takes the
// place of, and where a write to a symlink to nothing creates its file. False for a chain longer
// than the system follows.
bool endOfLinks(const QString &name, QString *end)
{
    QString current = name;
    for (int links = 0;; ++links) {
        const QString next = linkTarget(current);
        if (next.isEmpty())
            break;
        if (links == symlinkLimit)
            return false;
        current = followed(current, next);
    }
    *end = current;
    return true;
}

// How often a name whose file is replaced between two looks (another run renaming its new file
// over it) is looked at again before it counts as changing without end.
constexpr int mostLooks = 64;

// The name of a file that does not exist yet with its folder in canonical form, where the
// folder exists.
QString inCanonicalFolder(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absoluteDir().canonicalPath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir(folder).filePath(info.fileName());
}

} // namespace

Kind kindOf(const QString &path)
{
    struct stat info;
    return statOf(path, info) ? kindFrom(info) : Kind::Missing;
}

Target resolveOutput(const QString &name)
{
    Target target;
    target.path = name;
    target.descriptor = descriptorNamed(name);
    struct stat info;
    if (target.descriptor >= 0) {
        target.kind = Kind::Other;
        if (::fstat(target.descriptor, &info) == 0)
            target.id = idFrom(info);
        return target;
    }
    // Two looks at the name: the system's own resolution, as the write's open repeats it, so that
    // what it refuses (a loop, a chain past its limit, a folder that cannot be searched) is
    // refused now; and the walk along its symlinks to the name a replacement takes the place of.
    // Between them another run may rename its new file over the target, which is looked at again;
    // a walk that ends elsewhere the second time means a symlink on the way changed.
    for (int look = 1;; ++look) {
        int error = 0;
#ifdef O_PATH
        const int opened = ::open(FileNames::encode(name).constData(), O_PATH | O_CLOEXEC);
        if (opened < 0 || ::fstat(opened, &info) != 0)
            error = errno;
        if (opened >= 0)
            ::close(opened);
#else
        if (!statOf(name, info))
            error = errno;
#endif
        if (error != 0 && error != ENOENT) {
            target.error = reason(error);
            return target;
        }
        QString end;
        if (!endOfLinks(name, &end)) {
            target.error = reason(ELOOP);
            return target;
        }
        if (error == ENOENT) {
            target.path = inCanonicalFolder(end);
            return target;
        }
        const QString path = QFileInfo(end).canonicalFilePath();
        struct stat last;
        if (::lstat(FileNames::encode(path).constData(), &last) == 0 && idFrom(last) == idFrom(info)) {
            target.path = path;
            target.kind = kindFrom(info);
            target.id = idFrom(info);
            target.links = int(info.st_nlink);
            target.owner = info.st_uid;
            target.group = info.st_gid;
            target.mode = info.st_mode & 07777;
            target.pipe = S_ISFIFO(info.st_mode);
            return target;
        }
        QString again;
        if (!endOfLinks(name, &again) || QFileInfo(again).canonicalFilePath() != path) {
            target.error = QStringLiteral("a symlink on its way changed while it was followed");
            return target;
        }
        if (look == mostLooks) {
            target.error = QStringLiteral("it was replaced again and again while it was looked at");
            return target;
        }
    }
}

FileId idOf(const QString &path)
{
    struct stat info;
    return statOf(path, info) ? idFrom(info) : FileId();
}

FileId idOfStandardInput()
{
    struct stat info;
    return ::fstat(STDIN_FILENO, &info) == 0 ? idFrom(info) : FileId();
}

FileId idOfStandardOutput()
{
    struct stat info;
    return ::fstat(STDOUT_FILENO, &info) == 0 ? idFrom(info) : FileId();
}

int descriptorNamed(const QString &path)
{
    // Followed link by link, since the kernel's own resolution of /proc/self/fd/N leads to
    // the open file itself ("pipe:[123]", or a path that a later rename would miss).
    QString current = path;
    for (int depth = 0; depth < symlinkLimit; ++depth) {
        const int fd = spelledDescriptor(current);
        if (fd >= 0)
            return ::fcntl(fd, F_GETFD) == -1 ? -1 : fd;
        const QString next = linkTarget(current);
        if (next.isEmpty())
            return -1;
        current = followed(current, next);
    }
    return -1;
}

bool writeAll(int descriptor, const char *data, qint64 size, QString *error, const std::atomic<bool> *cancel)
{
    // How long one wait for room lasts before it looks at *cancel.
    constexpr int waitStep = 100;
    while (size > 0) {
        qint64 most = qint64(1) << 30;
        if (cancel) {
            // Only once there is room, and no more than a pipe takes then without waiting, so that
            // also a descriptor that blocks (one the process was given) never holds the caller.
            if (cancel->load())
                return fail(error, canceledReason());
            pollfd room{descriptor, POLLOUT, 0};
            const int ready = ::poll(&room, 1, waitStep);
            if (ready < 0 && errno != EINTR)
                return fail(error, reason(errno));
            if (ready <= 0)
                continue;
            most = PIPE_BUF;
        }
        const ssize_t written = ::write(descriptor, data, size_t(std::min(size, most)));
        if (written < 0) {
            if (errno == EINTR || (cancel && (errno == EAGAIN || errno == EWOULDBLOCK)))
                continue;
            return fail(error, reason(errno));
        }
        if (written == 0)
            return fail(error, reason(EIO));
        data += written;
        size -= written;
    }
    return true;
}

bool syncToDisk(int descriptor, QString *error)
{
    struct stat info;
    if (::fstat(descriptor, &info) != 0)
        return fail(error, reason(errno));
    if (!S_ISREG(info.st_mode))
        return true;
    while (::fsync(descriptor) != 0) {
        // A file system that cannot sync (some virtual ones) has nothing more to write.
        if (errno == EINVAL || errno == EROFS || errno == ENOTSUP)
            return true;
        if (errno != EINTR)
            return fail(error, reason(errno));
    }
    return true;
}

void guardStandardStreams()
{
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY));
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

int openUnnamed(const QString &folder, int access, int mode)
{
#if MARLOVEX_PLATFORM(LINUX) && defined(O_TMPFILE)
    static const bool named = qEnvironmentVariableIntValue("MARLOVEX_NAMED_TEMPORARIES") == 1;
    if (!named)
        return ::open(FileNames::encode(folder).constData(), O_TMPFILE | access | O_CLOEXEC, mode_t(mode));
#else
    Q_UNUSED(folder);
    Q_UNUSED(access);
    Q_UNUSED(mode);
#endif
    errno = EOPNOTSUPP;
    return -1;
}

QString createUnnamed(QFile &file, const QString &folder, const QString &stem, SignalCleanup::TemporaryName *kept,
                      QString *error)
{
    // Without a name from the start; a file system that cannot do that gets a name, removed at
    // once. Either way the file is read through /proc, where that is mounted.
    const bool reopenable = ::access("/proc/self/fd", X_OK) == 0;
    int fd = reopenable ? openUnnamed(folder, O_RDWR, 0600) : -1;
    if (fd < 0 && reopenable && !unnamedUnsupported(errno)) {
        *error = reason(errno);
        return QString();
    }
    if (fd < 0) {
        fd = kept->createFile(FileNames::encode(QDir(folder).filePath(stem)), O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) {
            *error = reason(errno);
            return QString();
        }
        if (reopenable)
            kept->remove();
    }
    if (!file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        *error = file.errorString();
        ::close(fd);
        kept->remove();
        return QString();
    }
    if (reopenable)
        return QStringLiteral("/proc/self/fd/%1").arg(fd);
    return kept->fileName();
}

#else // no such calls: what Qt offers portably

Kind kindOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Kind::Missing;
    if (info.isDir())
        return Kind::Folder;
    return info.isFile() ? Kind::Regular : Kind::Other;
}

Target resolveOutput(const QString &name)
{
    Target target;
    QFileInfo info(name);
    for (int depth = 0; depth < 32 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QString folder = info.absoluteDir().canonicalPath();
    target.path = folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(folder).filePath(info.fileName());
    target.kind = kindOf(target.path);
    target.id = idOf(target.path);
    target.links = target.kind == Kind::Regular ? 1 : 0;
    return target;
}

FileId idOf(const QString &path)
{
    FileId id;
    id.canonicalPath = QFileInfo(path).canonicalFilePath();
    id.exists = !id.canonicalPath.isEmpty();
    return id;
}

FileId idOfStandardInput()
{
    return FileId();
}

FileId idOfStandardOutput()
{
    return FileId();
}

int descriptorNamed(const QString &)
{
    return -1;
}

bool writeAll(int descriptor, const char *data, qint64 size, QString *error, const std::atomic<bool> *)
{
    QFile file;
    if (!file.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return fail(error, file.errorString());
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return fail(error, file.errorString());
        data += written;
        size -= written;
    }
    return true;
}

bool syncToDisk(int descriptor, QString *error)
{
#if MARLOVEX_PLATFORM(WINDOWS)
    // A file on a disk only: pipes and consoles have nothing to flush.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE)
        return fail(error, reason(EBADF));
    if (GetFileType(handle) == FILE_TYPE_DISK && !FlushFileBuffers(handle))
        return fail(error, qt_error_string(int(GetLastError())));
#else
    // Standard C++ has no such call: the system writes the data in its own time.
    Q_UNUSED(descriptor);
    Q_UNUSED(error);
#endif
    return true;
}

void guardStandardStreams()
{
}

int openUnnamed(const QString &, int, int)
{
    return -1;
}

QString createUnnamed(QFile &file, const QString &folder, const QString &stem, SignalCleanup::TemporaryName *kept,
                      QString *error)
{
    if (!kept->createFile(file, QDir(folder).filePath(stem), QIODevice::ReadWrite | QIODevice::Unbuffered, error))
        return QString();
    return kept->fileName();
}

#endif

} // namespace FileSystem
