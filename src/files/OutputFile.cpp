#include "files/OutputFile.h"

#include "files/DescriptorDevice.h"
#include "files/FileNames.h"
#include "files/SignalCleanup.h"
#include "platform/Failure.h"
#include "platform/Platform.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#if MARLOVEX_PLATFORM(UNIX)
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int defaultLockWait = 60000;
// Read by every thread that rewrites a file, set by tests between runs.
std::atomic<int> lockWait{defaultLockWait};

// The writer's whole output in memory: the new content of a file rewritten in place, complete
// before the first byte of the file changes.
bool madeInMemory(const OutputFile::Writer &writer, QByteArray *bytes, QString *error)
{
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    return writer(buffer) || fail(error, buffer.errorString());
}

#if MARLOVEX_PLATFORM(UNIX)

// A descriptor of the process's own, closed with the object.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : fd(fd)
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int fd;
};

// Whether the open file is still the one the name was resolved to.
bool isTheFile(int fd, const FileSystem::FileId &id)
{
    struct stat info;
    return ::fstat(fd, &info) == 0 && id.device == quint64(info.st_dev) && id.inode == quint64(info.st_ino);
}

const QString changedMeanwhile = QStringLiteral("it was replaced by another file while the run went on");

// The process's file mode creation mask. The only way to read it sets it, and while it is 0 a file
// that another thread creates gets every permission bit, so it is read once, while the program
// starts and no thread of its own runs yet; the program never changes it.
mode_t readCreationMask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
const mode_t creationMask = readCreationMask();

// The new file's permission bits before the old file's are given to it: as a new file gets them.
mode_t newFileMode()
{
    return 0666 & ~creationMask;
}

// "folder/.name.": the stem of the names beside the target for its replacement.
QByteArray stemBeside(const QString &folder, const QString &name)
{
    return FileNames::encode(QDir(folder).filePath(QLatin1Char('.') + name + QLatin1Char('.')));
}

// A new file in the folder for writing, without a name where the system can give it one later
// (*unnamed set); else under a name beside the target, held for removal on a signal. -1 with
// errno when the folder takes no new file.
int createBeside(const QString &folder, const QString &name, bool *unnamed, SignalCleanup::TemporaryName *temporary)
{
    *unnamed = false;
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = FileSystem::openUnnamed(folder, O_WRONLY, 0666);
        if (fd >= 0 || !FileSystem::unnamedUnsupported(errno)) {
            *unnamed = fd >= 0;
            return fd;
        }
    }
    return temporary->createFile(stemBeside(folder, name), O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
}

// Gives the open new file the old one's owner, group and permission bits. False when the
// process may not give it that owner or group.
bool takeOwnerAndMode(int fd, const FileSystem::Target &old)
{
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.owner || now.st_gid != old.group) && ::fchown(fd, old.owner, old.group) != 0)
        return false;
    // After the owner, since a change of owner clears the set-user-ID and set-group-ID bits.
    return ::fchmod(fd, old.mode) == 0;
}

// Waits for the exclusive lock on the file, as long as another run's rewrite takes and no longer
// than the time limit; a file system without locks is written without.
bool lockExclusively(int fd, const std::atomic<bool> *cancel, QString *error)
{
    const int limit = lockWait.load();
    QElapsedTimer waited;
    waited.start();
    long pause = 1000000; // ns, doubled up to a tenth of a second
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS)
            break;
        if (errno != EWOULDBLOCK)
            return fail(error, FileSystem::reason(errno));
        if (cancel && cancel->load())
            return fail(error, FileSystem::canceledReason());
        if (waited.elapsed() >= limit)
            return fail(error, QStringLiteral("another program has held its lock for more than %1 seconds")
                                   .arg(limit / 1000.0));
        const timespec step{0, pause};
        ::nanosleep(&step, nullptr);
        pause = std::min(pause * 2, 100000000L);
    }
    return true;
}

// Reserves room for size bytes from the start of the file, so that writing them cannot run out
// of space once the first byte has changed. A file system that cannot reserve is written without.
bool reserve(int fd, qint64 size, QString *error)
{
#if MARLOVEX_PLATFORM(LINUX)
    while (size > 0 && ::fallocate(fd, 0, 0, off_t(size)) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL)
            break;
        return fail(error, FileSystem::reason(errno));
    }
#else
    Q_UNUSED(fd);
    Q_UNUSED(size);
    Q_UNUSED(error);
#endif
    return true;
}

// Moves to the file's start, so that a rewrite covers it from its first byte.
bool seekToStart(int fd, QString *error)
{
    return ::lseek(fd, 0, SEEK_SET) == 0 || fail(error, FileSystem::reason(errno));
}

// Cuts the file to size bytes, so that a rewrite shorter than the old content leaves none of it.
bool cutTo(int fd, qint64 size, QString *error)
{
    return ::ftruncate(fd, off_t(size)) == 0 || fail(error, FileSystem::reason(errno));
}

#endif

} // namespace

OutputFile::OutputFile(const QString &path)
    : path(path)
    , target(FileSystem::resolveOutput(path))
{
}

bool OutputFile::sameTarget(const OutputFile &other) const
{
    return target.id == other.target.id || FileNames::sameName(target.path, other.target.path);
}

bool OutputFile::resolved(QString *error) const
{
    return target.error.isEmpty() || fail(error, target.error);
}

bool OutputFile::write(const QByteArray &bytes, QString *error)
{
    return write([&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); }, error);
}

void OutputFile::setLockWait(int msec)
{
    lockWait = msec > 0 ? msec : defaultLockWait;
}

bool OutputFile::write(const Writer &writer, QString *error)
{
    lastFailure = Failure::None;
    QString why;
    if (writeTo(writer, &why))
        return true;
    if (lastFailure == Failure::None)
        lastFailure = canceled() ? Failure::Canceled : Failure::Other;
    return fail(error, why);
}

bool OutputFile::writeTo(const Writer &writer, QString *error)
{
    if (!resolved(error))
        return false;
    if (target.descriptor >= 0)
        return writeDirectly(writer, error);
    switch (target.kind) {
    case FileSystem::Kind::Folder:
        return fail(error, FileSystem::reason(EISDIR));
    case FileSystem::Kind::Other:
        return writeDirectly(writer, error);
    case FileSystem::Kind::Regular:
        return target.links > 1 ? rewriteInPlace(writer, error) : replace(writer, error);
    case FileSystem::Kind::Missing:
        break;
    }
    return replace(writer, error);
}

#if MARLOVEX_PLATFORM(UNIX)

// Opening a FIFO waits for its reader, as every program writing into one does; one that must
// never wait opens it without waiting, which a FIFO without a reader refuses.
bool OutputFile::writeDirectly(const Writer &writer, QString *error)
{
    Descriptor opened;
    int fd = target.descriptor;
    if (fd < 0) {
        const int waiting = cancel ? O_NONBLOCK : 0;
        const QByteArray name = FileNames::encode(target.path);
        opened.fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | waiting);
        // A FIFO's reader may still come: looked for again every tenth of a second.
        while (opened.fd < 0 && errno == ENXIO && target.pipe && awaitReader && !canceled()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            opened.fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | waiting);
        }
        if (opened.fd < 0 && canceled())
            lastFailure = Failure::Canceled;
        if (opened.fd < 0) {
            if (cancel && errno == ENXIO && target.pipe && !awaitReader)
                lastFailure = Failure::NoReader;
            return fail(error, FileSystem::reason(errno));
        }
        if (!isTheFile(opened.fd, target.id))
            return fail(error, changedMeanwhile);
        fd = opened.fd;
    }
    DescriptorDevice device(fd, cancel);
    if (!writer(device) || !device.sync())
        return fail(error, device.errorString());
    return true;
}

bool OutputFile::replace(const Writer &writer, QString *error)
{
    const bool exists = target.kind == FileSystem::Kind::Regular;
    const QFileInfo info(target.path);
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    bool unnamed = false;
    // Removed with the object, unless renamed over the target.
    SignalCleanup::TemporaryName temporary;
    Descriptor file(createBeside(folder, name, &unnamed, &temporary));
    if (file.fd < 0) {
        // A writable file in a folder that takes no new file can still be written.
        return exists ? rewriteInPlace(writer, error) : fail(error, FileSystem::reason(errno));
    }
    if (exists && !takeOwnerAndMode(file.fd, target)) {
        temporary.remove();
        return rewriteInPlace(writer, error);
    }
    if (!exists && !unnamed && ::fchmod(file.fd, newFileMode()) != 0)
        return fail(error, FileSystem::reason(errno));
    DescriptorDevice device(file.fd, cancel);
    if (!writer(device) || !device.sync())
        return fail(error, device.errorString());
    if (canceled())
        return fail(error, FileSystem::canceledReason());
    if (unnamed && !temporary.link(file.fd, stemBeside(folder, name)))
        return fail(error, FileSystem::reason(errno));
    if (!temporary.renameTo(FileNames::encode(target.path)))
        return fail(error, FileSystem::reason(errno));
    // The new name itself on the disk too, where the folder can be synced.
    const Descriptor folderHandle(::open(FileNames::encode(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderHandle.fd >= 0)
        ::fsync(folderHandle.fd);
    return true;
}

// The new content is made in memory first and room for it reserved, so that neither a failing
// writer nor a full disk leaves the file changed; the lock and the held signals keep the rewrite
// whole once it has begun.
bool OutputFile::rewriteInPlace(const Writer &writer, QString *error)
{
    QByteArray bytes;
    if (!madeInMemory(writer, &bytes, error))
        return false;
    const Descriptor file(
        ::open(FileNames::encode(target.path).constData(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0)
        return fail(error, FileSystem::reason(errno));
    if (!isTheFile(file.fd, target.id))
        return fail(error, changedMeanwhile);
    if (!lockExclusively(file.fd, cancel, error))
        return false;
    const SignalCleanup::Held held;
    return reserve(file.fd, bytes.size(), error) && seekToStart(file.fd, error)
        && FileSystem::writeAll(file.fd, bytes.constData(), bytes.size(), error) && cutTo(file.fd, bytes.size(), error)
        && FileSystem::syncToDisk(file.fd, error);
}

#else // the toolkit's files, written through their descriptors so that every write is completed or says why

bool OutputFile::writeDirectly(const Writer &writer, QString *error)
{
    QFile file(target.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    DescriptorDevice device(file.handle(), cancel);
    if (!writer(device) || !device.sync())
        return fail(error, device.errorString());
    return true;
}

// As on Unix, a new file beside the target, removed on a signal until it is renamed over it. The
// toolkit gives it the old file's permissions where it can tell them.
bool OutputFile::replace(const Writer &writer, QString *error)
{
    const bool exists = target.kind == FileSystem::Kind::Regular;
    const QFileInfo info(target.path);
    const QString stem = info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.'));
    // Declared first, so that the file is closed before its name is removed.
    SignalCleanup::TemporaryName temporary;
    QFile file;
    QString why;
    if (!temporary.createFile(file, stem, QIODevice::WriteOnly | QIODevice::Unbuffered, &why))
        return exists ? rewriteInPlace(writer, error) : fail(error, why);
    if (exists)
        QFile::setPermissions(temporary.fileName(), info.permissions());
    DescriptorDevice device(file.handle(), cancel);
    if (!writer(device) || !device.sync())
        return fail(error, device.errorString());
    if (canceled())
        return fail(error, FileSystem::canceledReason());
    file.close();
    return temporary.renameTo(target.path, error);
}

bool OutputFile::rewriteInPlace(const Writer &writer, QString *error)
{
    QByteArray bytes;
    if (!madeInMemory(writer, &bytes, error))
        return false;
    QFile file(target.path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    const SignalCleanup::Held held;
    if (!FileSystem::writeAll(file.handle(), bytes.constData(), bytes.size(), error))
        return false;
    return (file.resize(bytes.size()) || fail(error, file.errorString()))
        && FileSystem::syncToDisk(file.handle(), error);
}

#endif
