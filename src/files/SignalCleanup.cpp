#include "files/SignalCleanup.h"

#include "files/FileNames.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SignalCleanup {

#ifdef Q_OS_UNIX

namespace {

const int handled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

enum State : int { Free, Taking, File, Folder };
static_assert(Free == 0, "the states start as the zeros of static storage");

// A path is written before its state says what it is, and read by the handler: plain memory and
// lock-free atomics, all a signal handler may touch. Each thread of a batch may hold three entries
// at once (a picture, a table and a kept input, where they cannot be unnamed), and a batch runs up
// to 256 threads. The states lie side by side, apart from the paths, and start as the zeros of
// static storage (Free) with no code that writes them: nothing but the states is touched until an
// entry is taken, so that the room costs no memory.
constexpr int entryCount = 1024;
std::atomic<int> states[entryCount];
char paths[entryCount][PATH_MAX];

std::atomic<int> holding{0};
std::atomic<int> pending{0};

// Steps under way on all threads, and whether a signal has begun to end the process: a step
// counts itself before it looks, the signal says so before it counts, so that one of them always
// sees the other.
std::atomic<int> inSteps{0};
std::atomic<bool> ending{false};
thread_local int stepDepth = 0;
thread_local sigset_t maskBeforeStep;

sigset_t handledSet()
{
    sigset_t set;
    ::sigemptyset(&set);
    for (const int signal : handled)
        ::sigaddset(&set, signal);
    return set;
}

int take(const QByteArray &name, bool folder)
{
    if (name.size() >= PATH_MAX)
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

void removeAll()
{
    for (int i = 0; i < entryCount; ++i) {
        const int state = states[i].load();
        if (state == File)
            ::unlink(paths[i]);
        else if (state == Folder)
            ::rmdir(paths[i]);
    }
}

// Ends the process by the signal with its default action.
void endBy(int signal)
{
    // No step starts from now on; those under way (a name made or renamed on another thread)
    // end first, so that every name left is listed.
    ending.store(true);
    while (inSteps.load() > 0) {
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    removeAll();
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
        pending.store(signal); // Held's end raises it again
        errno = saved;
        return;
    }
    endBy(signal);
    errno = saved;
}

} // namespace

void install()
{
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
}

int removeOnSignal(const QString &path, bool folder)
{
    return take(FileNames::encode(path), folder);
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
    const sigset_t blocked = handledSet();
    ::pthread_sigmask(SIG_BLOCK, &blocked, &maskBeforeStep);
    inSteps.fetch_add(1);
    if (ending.load()) {
        // The signal's handler, on another thread, removes what is listed and ends the process.
        inSteps.fetch_sub(1);
        for (;;)
            ::pause();
    }
}

Step::~Step()
{
    if (--stepDepth > 0)
        return;
    inSteps.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &maskBeforeStep, nullptr);
}

Held::Held()
{
    holding.fetch_add(1);
}

Held::~Held()
{
    if (holding.fetch_sub(1) == 1) {
        const int signal = pending.exchange(0);
        if (signal != 0)
            endBy(signal);
    }
}

TemporaryName::~TemporaryName()
{
    remove();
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
        const int error = errno;
        release(taken);
        errno = error;
        if (error != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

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
        if (folder)
            ::rmdir(name.constData());
        else
            ::unlink(name.constData());
        release(entry);
    }
    entry = -1;
    name.clear();
    errno = error;
}

#else

void install()
{
}

int removeOnSignal(const QString &, bool)
{
    return -1;
}

void release(int)
{
}

Step::Step() = default;
Step::~Step() = default;
Held::Held() = default;
Held::~Held() = default;

TemporaryName::~TemporaryName()
{
    remove();
}

void TemporaryName::remove()
{
    if (!name.isEmpty())
        QFile::remove(FileNames::decode(name));
    name.clear();
}

#endif

} // namespace SignalCleanup
