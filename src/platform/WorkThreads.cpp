#include "platform/WorkThreads.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> chosen{0};

int fromEnvironment()
{
    bool number = false;
    const int threads = qEnvironmentVariableIntValue("MARLOVEX_THREADS", &number);
    return number && threads >= 1 ? std::min(threads, WorkThreads::most) : 0;
}

// The threads that run forEachPart's parts beside the calling thread: started as parts first need
// them and then kept, waiting for the next call, since a pass over a scan takes a few milliseconds
// and starting a dozen threads for each takes a good part of one. Several callers may run parts
// at once (the window's loads, a batch's pairs): each call's parts are taken in turn, by the pool's
// threads and by the caller itself, which takes what no thread has taken yet, so that a call ends
// even where no thread can be started. Never destroyed: its threads wait on it until the process
// ends.
class PartPool
{
public:
    static PartPool &instance()
    {
        static PartPool *const pool = new PartPool;
        return *pool;
    }

    // Runs run(index) for every index in [0, parts), and returns once each has returned.
    void run(int parts, const std::function<void(int)> &run)
    {
        Call call{&run, parts};
        {
            std::lock_guard<std::mutex> guard(lock);
            calls.push_back(&call);
            // The parts beyond the caller's own need as many threads, less those waiting already.
            for (int more = std::min(parts - 1, WorkThreads::most) - idle; more > 0 && started < WorkThreads::most; --more) {
                try {
                    std::thread(&PartPool::serve, this).detach();
                    ++started;
                    ++idle; // it takes a part as soon as it runs
                } catch (const std::system_error &) {
                    break;
                }
            }
        }
        work.notify_all();
        for (int index; (index = take(call)) >= 0;) {
            run(index);
            ended(call);
        }
        std::unique_lock<std::mutex> guard(lock);
        done.wait(guard, [&call] { return call.running == 0 && call.next == call.parts; });
    }

private:
    struct Call
    {
        const std::function<void(int)> *run;
        int parts;
        int next = 0;    // the next part to take
        int running = 0; // parts taken that have not ended
    };

    // The next part of call, or -1 once every part is taken.
    int take(Call &call)
    {
        std::lock_guard<std::mutex> guard(lock);
        return takeLocked(call);
    }

    int takeLocked(Call &call)
    {
        if (call.next == call.parts)
            return -1;
        ++call.running;
        const int index = call.next++;
        if (call.next == call.parts)
            calls.erase(std::find(calls.begin(), calls.end(), &call));
        return index;
    }

    void ended(Call &call)
    {
        std::lock_guard<std::mutex> guard(lock);
        // The caller may return as soon as the lock is let go: call is not touched after.
        if (--call.running == 0 && call.next == call.parts)
            done.notify_all();
    }

    void serve()
    {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            work.wait(guard, [this] { return !calls.empty(); });
            --idle;
            Call &call = *calls.front();
            const int index = takeLocked(call);
            guard.unlock();
            (*call.run)(index);
            ended(call);
            guard.lock();
            ++idle;
        }
    }

    std::mutex lock; // guards everything below and every call's counts
    std::condition_variable work; // a call with parts to take
    std::condition_variable done; // a call's last part ended
    std::vector<Call *> calls;    // the calls with parts not yet taken, the oldest first
    int started = 0;
    int idle = 0; // threads waiting for a part, or started and about to take one
};

} // namespace

namespace WorkThreads {

int count()
{
    const int set = chosen.load(std::memory_order_relaxed);
    if (set > 0)
        return set;
    static const int byDefault = [] {
        const int environment = fromEnvironment();
        return environment > 0 ? environment : std::clamp(QThread::idealThreadCount(), 1, most);
    }();
    return byDefault;
}

void setCount(int threads)
{
    chosen.store(std::clamp(threads, 0, most), std::memory_order_relaxed);
}

Bound::Bound(int threads)
    : before(chosen.load(std::memory_order_relaxed))
{
    setCount(threads);
}

Bound::~Bound()
{
    setCount(before);
}

std::vector<std::thread> startThreads(int count, const std::function<void(int)> &work)
{
    std::vector<std::thread> threads;
    threads.reserve(size_t(std::max(count, 0)));
    for (int index = 0; index < count; ++index) {
        try {
            threads.emplace_back(work, index);
        } catch (const std::system_error &) {
            break;
        }
    }
    return threads;
}

int partsOf(qint64 total, qint64 leastPerPart)
{
    if (total <= 0)
        return 0;
    const qint64 byItems = total / std::max<qint64>(leastPerPart, 1);
    return int(std::clamp<qint64>(byItems, 1, count()));
}

int forEachPart(qint64 total, qint64 leastPerPart, const std::function<void(int, qint64, qint64)> &part)
{
    const int parts = partsOf(total, leastPerPart);
    if (parts <= 1) {
        if (parts == 1)
            part(0, 0, total);
        return parts;
    }
    const auto begin = [total, parts](int index) { return total * index / parts; };
    std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
    const std::function<void(int)> run = [&](int index) {
        try {
            part(index, begin(index), begin(index + 1));
        } catch (...) {
            failures[size_t(index)] = std::current_exception();
        }
    };
    PartPool::instance().run(parts, run);
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    return parts;
}

} // namespace WorkThreads
