#include "platform/WorkThreads.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <exception>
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
    const auto run = [&](int index) {
        try {
            part(index, begin(index), begin(index + 1));
        } catch (...) {
            failures[size_t(index)] = std::current_exception();
        }
    };
    // Parts whose thread cannot be had (no memory for its stack) run on the calling thread.
    std::vector<std::thread> threads = startThreads(parts - 1, [&run](int index) { run(index + 1); });
    run(0);
    for (int index = int(threads.size()) + 1; index < parts; ++index)
        run(index);
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    return parts;
}

} // namespace WorkThreads
