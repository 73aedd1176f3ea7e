/*
 * Answers questions about files and descriptors and performs the low-level steps that OutputFile
 * needs to write safely over existing files. On Unix it uses system calls directly; elsewhere the
 * second half gives the same functions through Qt or as neutral answers. Functions returning a
 * QString report success as an empty string and failure as the reason, so callers can chain them
 * until one is not empty.
 */
#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileSystem {

#ifdef Q_OS_UNIX

namespace {

bool statOf(const QString &path, struct stat &info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

// The descriptor a path spells out directly, or -1.
int spelledDescriptor(const QString &path)
{
    // At most nine digits, so toInt cannot overflow. The path is cleaned before matching:
    // "/dev//fd/3" becomes "/dev/fd/3" and gives 3.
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

} // namespace

Kind kindOf(const QString &path)
{
    struct stat info;
    // Any failure of stat counts as Missing, a folder that may not be searched included.
    if (!statOf(path, info))
        return Kind::Missing;
    if (S_ISREG(info.st_mode))
        return Kind::Regular;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    return Kind::Other;
}

bool hasOtherNames(const QString &path)
{
    struct stat info;
    return statOf(path, info) && S_ISREG(info.st_mode) && info.st_nlink > 1;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first;
    struct stat second;
    // Inode numbers are unique only within one device, so both have to match.
    return statOf(a, first) && statOf(b, second) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool isStandardInput(const QString &path)
{
    struct stat input;
    struct stat named;
    return ::fstat(STDIN_FILENO, &input) == 0 && statOf(path, named) && input.st_dev == named.st_dev
        && input.st_ino == named.st_ino;
}

int descriptorNamed(const QString &path)
{
    // Followed link by link, since the kernel's own resolution of /proc/self/fd/N leads to
    // the open file itself ("pipe:[123]", or a path that a later rename would miss).
    QString current = path;
    // The bound ends a circle of links. For a link to /dev/fd/1, the first round finds no number
    // and reads the link, and the second finds 1.
    for (int depth = 0; depth < 40; ++depth) {
        const int fd = spelledDescriptor(current);
        // A number that is spelled out but not open gives -1, so the caller treats the path as an
        // ordinary name.
        if (fd >= 0)
            return ::fcntl(fd, F_GETFD) == -1 ? -1 : fd;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(QFile::encodeName(current).constData(), target, sizeof target);
        // A negative length is the usual end, a path that is no link; a full buffer may hold a
        // target cut short.
        if (length <= 0 || length == ssize_t(sizeof target))
            return -1;
        // readlink writes no terminating zero, so the length has to be passed on.
        const QString next = QFile::decodeName(QByteArray(target, int(length)));
        // A relative target counts from the link's own folder: "/tmp/a" pointing to "b" leads to
        // "/tmp/b".
        current = QDir::isAbsolutePath(next) ? next : QFileInfo(current).dir().filePath(next);
    }
    return -1;
}

bool takeOwnerAndMode(QFileDevice &file, const QString &original)
{
    struct stat old;
    struct stat now;
    if (!statOf(original, old))
        return true; // a new file: the process's own owner and the usual mode
    if (::fstat(file.handle(), &now) != 0)
        return false;
    // fchown is called only for a real difference, so an unprivileged process succeeds where the
    // owner and group already match.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(file.handle(), old.st_uid, old.st_gid) != 0)
        return false;
    // After the owner, since a change of owner clears the set-user-ID and set-group-ID bits.
    return ::fchmod(file.handle(), old.st_mode & 07777) == 0;
}

QString openWithoutTruncating(QFile &file)
{
    // QFile's own WriteOnly mode would empty the file, so it is opened here and handed over as a
    // descriptor.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    // From a successful open on, QFile owns the descriptor and closes it; after a failed one it
    // has to be closed here.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return QString();
}

QString reserve(QFileDevice &file, qint64 size)
{
#ifdef Q_OS_LINUX
    // fallocate rejects a length of 0, so empty output skips it.
    if (size > 0 && ::fallocate(file.handle(), 0, 0, off_t(size)) != 0) {
        const int error = errno;
        // A file system that cannot reserve is written without: that is no failure.
        if (error != EOPNOTSUPP && error != ENOSYS && error != EINVAL)
            return qt_error_string(error);
    }
#else
    Q_UNUSED(file);
    Q_UNUSED(size);
#endif
    return QString();
}

QString syncToDisk(QFileDevice &file)
{
    // fsync gives EINVAL or EROFS for files that do not support syncing, which is no write error.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return qt_error_string(errno);
    return QString();
}

// Has to run before the program opens any file, or that file may already hold one of the numbers 0
// to 2.
void guardStandardStreams()
{
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open returns the lowest free number, and the loop goes upwards, so this is normally fd
        // itself; dup2 covers the other case.
        const int null = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY));
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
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

bool hasOtherNames(const QString &)
{
    // Sends OutputFile::write to replace for every regular file.
    return false;
}

bool sameFile(const QString &a, const QString &b)
{
    // The canonical path of a missing file is empty; without the check two missing names would
    // count as one file.
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

bool isStandardInput(const QString &)
{
    return false;
}

int descriptorNamed(const QString &)
{
    return -1;
}

bool takeOwnerAndMode(QFileDevice &, const QString &)
{
    return true; // QSaveFile keeps the permissions it can
}

QString openWithoutTruncating(QFile &file)
{
    // ReadWrite keeps the content, where WriteOnly alone would truncate it.
    return file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) ? QString() : file.errorString();
}

QString reserve(QFileDevice &, qint64)
{
    return QString();
}

QString syncToDisk(QFileDevice &file)
{
    return file.flush() ? QString() : file.errorString();
}

void guardStandardStreams()
{
}

#endif

} // namespace FileSystem
