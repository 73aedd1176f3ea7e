#include "files/SignalCleanup.h"

#include "files/FileNames.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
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
    const QByteArray name = FileNames::encode(path);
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

void release(int entry)
{
    if (entry >= 0 && entry < entryCount)
        states[entry].store(Free);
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

Held::Held() = default;
Held::~Held() = default;

#endif

} // namespace SignalCleanup
