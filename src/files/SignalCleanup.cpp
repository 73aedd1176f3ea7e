#include "files/SignalCleanup.h"

#include "files/FileNames.h"
#include "platform/Platform.h"

#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstring>

#if MARLOVEX_PLATFORM(UNIX)
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <thread>
#if MARLOVEX_PLATFORM(WINDOWS)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <cstdio>
#endif
#endif

namespace SignalCleanup {

namespace {

// A path is written before its state says what it is, and read by the handler: plain memory and
// lock-free atomics, all a signal handler may touch. Each thread of a batch may hold three entries
// at once (a picture, a table and a kept input, where they cannot be unnamed), and a batch runs up
// to 256 threads. The states lie side by side, apart from the paths, and start as the zeros of
// static storage (Free) with no code that writes them: nothing but the states is touched until an
// entry is taken, so that the room costs no memory.
enum State : int { Free, Taking, File, Folder };
static_assert(Free == 0, "the states start as the zeros of static storage");
constexpr int entryCount = 1024;
constexpr int longestPath = 4096; // bytes with the final NUL, Linux's PATH_MAX
std::atomic<int> states[entryCount];
char paths[entryCount][longestPath];

std::atomic<int> holding{0};
std::atomic<int> pending{0};

// Steps under way on all threads, and whether a signal has begun to end the process: a step
// counts itself before it looks, the signal says so before it counts, so that one of them always
// sees the other.
std::atomic<int> inSteps{0};
std::atomic<bool> ending{false};
thread_local int stepDepth = 0;

int take(const QByteArray &name, bool folder)
{
    if (name.size() >= longestPath)
        return -1;
    for (int i = 0; i < entryCount; ++i) {
        int expected = Free;
        if (!states[i].compare_exchange_strong(expected, Taking))
            continue;
        std::memcpy(paths[i], name.constData(), size_t(name.size()) + 1);
        states[i].store(folder ? Folder : File);
        return i;
    }
    return -1;
}

// The system's own calls of each branch, each safe in its handler: removing a listed name,
// pausing, waiting without end, and the bytes a name is listed by.
#if MARLOVEX_PLATFORM(UNIX)

void removeListed(const char *path, bool folder)
{
    if (folder)
        ::rmdir(path);
    else
        ::unlink(path);
}

void pauseBriefly()
{
    const timespec pause{0, 1000000};
    ::nanosleep(&pause, nullptr);
}

[[noreturn]] void waitForTheEnd()
{
    for (;;)
        ::pause();
}

QByteArray bytesOf(const QString &path)
{
    return FileNames::encode(path);
}

#else

#if MARLOVEX_PLATFORM(WINDOWS)
// The names are UTF-8, turned into the system's wide characters without the toolkit.
void removeListed(const char *path, bool folder)
{
    wchar_t wide[longestPath];
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, longestPath) == 0)
        return;
    if (folder)
        RemoveDirectoryW(wide);
    else
        DeleteFileW(wide);
}

QByteArray bytesOf(const QString &path)
{
    return path.toUtf8();
}

QString textOf(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}
#else
// Standard C's remove takes an empty folder too where the system's remove does (POSIX).
void removeListed(const char *path, bool)
{
    std::remove(path);
}

QByteArray bytesOf(const QString &path)
{
    return FileNames::encode(path);
}

QString textOf(const QByteArray &bytes)
{
    return FileNames::decode(bytes);
}
#endif

void pauseBriefly()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

[[noreturn]] void waitForTheEnd()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

#endif

void removeAll()
{
    for (int i = 0; i < entryCount; ++i) {
        const int state = states[i].load();
        if (state == File || state == Folder)
            removeListed(paths[i], state == Folder);
    }
}

// No step starts from now on; those under way (a name made or renamed on another thread) end
// first, so that every name left is listed; then the names go.
void removeEverything()
{
    ending.store(true);
    while (inSteps.load() > 0)
        pauseBriefly();
    removeAll();
}

#if MARLOVEX_PLATFORM(UNIX)

const int handled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
thread_local sigset_t maskBeforeStep;

sigset_t handledSet()
{
    sigset_t set;
    ::sigemptyset(&set);
    for (const int signal : handled)
        ::sigaddset(&set, signal);
    return set;
}

// Ends the process by the signal with its default action.
void endBy(int signal)
{
    removeEverything();
    struct sigaction byDefault;
    std::memset(&byDefault, 0, sizeof byDefault);
    byDefault.sa_handler = SIG_DFL;
    ::sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
}

void onSignal(int signal)
{
    const int saved = errno;
    if (holding.load() > 0) {
        // A later signal overwrites an earlier one: SIGINT, then SIGTERM, ends by SIGTERM.
        pending.store(signal); // Held's end raises it again
        errno = saved;
        return;
    }
    endBy(signal);
    errno = saved;
}

void blockForStep()
{
    const sigset_t blocked = handledSet();
    ::pthread_sigmask(SIG_BLOCK, &blocked, &maskBeforeStep);
}

void unblockAfterStep()
{
    ::pthread_sigmask(SIG_SETMASK, &maskBeforeStep, nullptr);
}

#elif MARLOVEX_PLATFORM(WINDOWS)

// The console runs its handlers on a thread of their own, which may wait for the steps and the
// rewrite in place on the others; the next handler, the system's, then ends the process.
BOOL WINAPI onConsoleEvent(DWORD)
{
    ending.store(true);
    while (holding.load() > 0)
        pauseBriefly();
    removeEverything();
    return FALSE;
}

void endBy(int)
{
}

void blockForStep()
{
}

void unblockAfterStep()
{
}

#else

const int handled[] = {SIGINT, SIGTERM};

// Ends the process by the signal with its default action; within a handler, once it returns.
void endBy(int signal)
{
    removeEverything();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Standard C blocks no signal on a thread: one that comes during a step of this thread, or during
// a rewrite in place anywhere, is put off until its end.
void onSignal(int signal)
{
    const int saved = errno;
    if (holding.load() > 0 || stepDepth > 0) {
        pending.store(signal);
        errno = saved;
        return;
    }
    endBy(signal);
    errno = saved;
}

void blockForStep()
{
}

void unblockAfterStep()
{
}

#endif

// A signal put off until now ends the process, unless a rewrite in place still holds it.
void endByPending()
{
    if (holding.load() > 0)
        return;
    if (const int signal = pending.exchange(0))
        endBy(signal);
}

} // namespace

void install()
{
#if MARLOVEX_PLATFORM(UNIX)
    for (const int signal : handled) {
        struct sigaction previous;
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue; // nohup, a background job: the caller wants it ignored
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = onSignal;
        ::sigemptyset(&action.sa_mask);
        for (const int other : handled)
            ::sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
#elif MARLOVEX_PLATFORM(WINDOWS)
    // A process started with Ctrl+C ignored never sees it: the console calls no handler for it.
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
    for (const int signal : handled) {
        if (std::signal(signal, onSignal) == SIG_IGN)
            std::signal(signal, SIG_IGN); // the caller wants it ignored
    }
#endif
}

int removeOnSignal(const QString &path, bool folder)
{
    return take(bytesOf(path), folder);
}

void release(int entry)
{
    if (entry >= 0 && entry < entryCount)
        states[entry].store(Free);
}

Step::Step()
{
    if (stepDepth++ > 0)
        return;
    blockForStep();
    inSteps.fetch_add(1);
    if (ending.load()) {
        // The signal's handler, on another thread, removes what is listed and ends the process.
        inSteps.fetch_sub(1);
        waitForTheEnd();
    }
}

Step::~Step()
{
    if (stepDepth > 1) {
        --stepDepth;
        return;
    }
    // Uncounted before this thread leaves its step, so that a signal on it in between is put off
    // rather than waiting for a step that cannot end.
    inSteps.fetch_sub(1);
    --stepDepth;
    unblockAfterStep();
    endByPending();
}

Held::Held()
{
    holding.fetch_add(1);
}

Held::~Held()
{
    holding.fetch_sub(1);
    endByPending();
}

TemporaryName::~TemporaryName()
{
    remove();
}

QString TemporaryName::fileName() const
{
#if MARLOVEX_PLATFORM(UNIX)
    return FileNames::decode(name);
#else
    return textOf(name);
#endif
}

template <typename Make>
bool TemporaryName::made(const QByteArray &stem, bool isFolder, Make make)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    remove();
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = stem;
        for (int i = 0; i < 6; ++i)
            candidate += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        // Listed before it exists, and unlisted again within the same step if it could not be
        // made: a name another program holds is never removed.
        const Step step;
        const int taken = take(candidate, isFolder);
        if (make(candidate)) {
            name = candidate;
            folder = isFolder;
            entry = taken;
            return true;
        }
#if MARLOVEX_PLATFORM(UNIX)
        const int error = errno;
        const bool nameTaken = error == EEXIST;
#else
        const bool nameTaken = QFileInfo::exists(textOf(candidate));
#endif
        release(taken);
#if MARLOVEX_PLATFORM(UNIX)
        errno = error;
#endif
        if (!nameTaken)
            return false;
    }
#if MARLOVEX_PLATFORM(UNIX)
    errno = EEXIST;
#endif
    return false;
}

#if MARLOVEX_PLATFORM(UNIX)

int TemporaryName::createFile(const QByteArray &stem, int flags, int mode)
{
    int fd = -1;
    made(stem, false, [&](const QByteArray &candidate) {
        fd = ::open(candidate.constData(), flags | O_CREAT | O_EXCL, mode_t(mode));
        return fd >= 0;
    });
    return fd;
}

bool TemporaryName::createFolder(const QByteArray &stem, int mode)
{
    return made(stem, true, [mode](const QByteArray &candidate) { return ::mkdir(candidate.constData(), mode_t(mode)) == 0; });
}

bool TemporaryName::link(int fd, const QByteArray &stem)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return made(stem, false, [&self](const QByteArray &candidate) {
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW) == 0;
    });
}

bool TemporaryName::renameTo(const QByteArray &target)
{
    const Step step;
    if (::rename(name.constData(), target.constData()) != 0)
        return false;
    release(entry);
    entry = -1;
    name.clear();
    return true;
}

void TemporaryName::remove()
{
    if (name.isEmpty())
        return;
    const int error = errno; // a caller may still report the failure that led here
    {
        const Step step;
        removeListed(name.constData(), folder);
        release(entry);
    }
    entry = -1;
    name.clear();
    errno = error;
}

#else

namespace {

#if MARLOVEX_PLATFORM(WINDOWS)
// A new file opened so that it can be removed or renamed while it is open (FILE_SHARE_DELETE),
// which the toolkit's own open does not allow.
bool openNew(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *error)
{
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *error = qt_error_string(int(GetLastError()));
        return false;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        *error = qt_error_string(-1);
        return false;
    }
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        *error = file.errorString();
        _close(fd);
        return false;
    }
    return true;
}

bool renameOver(const QString &from, const QString &to, QString *error)
{
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()), reinterpret_cast<const wchar_t *>(to.utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *error = qt_error_string(int(GetLastError()));
    return false;
}
#else
bool openNew(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *error)
{
    file.setFileName(path);
    if (file.open(mode | QIODevice::NewOnly))
        return true;
    *error = file.errorString();
    return false;
}

// Standard C's rename, which replaces an existing target where the system's does (POSIX); where
// it does not, the failure is reported and the target stays as it was.
bool renameOver(const QString &from, const QString &to, QString *error)
{
    if (std::rename(bytesOf(from).constData(), bytesOf(to).constData()) == 0)
        return true;
    *error = qt_error_string(errno);
    return false;
}
#endif

} // namespace

bool TemporaryName::createFile(QFile &file, const QString &stem, QIODevice::OpenMode mode, QString *error)
{
    QString why;
    const bool ok = made(bytesOf(stem), false, [&](const QByteArray &candidate) {
        return openNew(file, textOf(candidate), mode, &why);
    });
    if (!ok && error)
        *error = why.isEmpty() ? QStringLiteral("no new name was free") : why;
    return ok;
}

bool TemporaryName::createFolder(const QByteArray &stem, int mode)
{
    return made(stem, true, [mode](const QByteArray &candidate) {
        const QString path = textOf(candidate);
        if (!QDir().mkdir(path))
            return false;
        // The owner's bits of mode, none for others, as far as the toolkit can set them.
        QFile::Permissions owner;
        if (mode & 0400)
            owner |= QFile::ReadOwner;
        if (mode & 0200)
            owner |= QFile::WriteOwner;
        if (mode & 0100)
            owner |= QFile::ExeOwner;
        QFile::setPermissions(path, owner);
        return true;
    });
}

bool TemporaryName::renameTo(const QString &target, QString *error)
{
    const Step step;
    if (!renameOver(textOf(name), target, error))
        return false;
    release(entry);
    entry = -1;
    name.clear();
    return true;
}

void TemporaryName::remove()
{
    if (name.isEmpty())
        return;
    {
        const Step step;
        const QString path = textOf(name);
        if (folder)
            QDir().rmdir(path);
        else
            QFile::remove(path);
        release(entry);
    }
    entry = -1;
    name.clear();
}

#endif

} // namespace SignalCleanup
