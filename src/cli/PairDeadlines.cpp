/*
 * Keeps the running watches in a multimap ordered by their end and lets one thread sleep until the
 * first is due, set its flag and drop its entry. A watch enters itself when made and takes itself
 * out when destroyed, all under one lock.
 */
#include "cli/PairDeadlines.h"

#include <system_error>

PairDeadlines::PairDeadlines(double seconds)
    : seconds(seconds)
    , limit(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)))
{
    try {
        thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        // Without the thread the reading still ends on time, the waits for outputs do not.
    }
}

PairDeadlines::~PairDeadlines()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        ending = true;
    }
    changed.notify_all();
    if (thread.joinable())
        thread.join();
}

void PairDeadlines::run()
{
    std::unique_lock<std::mutex> guard(lock);
    while (!ending) {
        if (running.empty()) {
            changed.wait(guard);
            continue;
        }
        const Clock::time_point next = running.begin()->first;
        if (Clock::now() < next) {
            changed.wait_until(guard, next);
            continue;
        }
        Watch *const due = running.begin()->second;
        due->due.store(true);
        // Cleared under the same lock that drops the entry, so that the watch's destructor does
        // not erase an iterator that is already gone.
        due->listed = false;
        running.erase(running.begin());
    }
}

PairDeadlines::Watch::Watch(PairDeadlines &deadlines)
    : deadlines(deadlines)
    , end(Clock::now() + deadlines.limit)
{
    {
        const std::lock_guard<std::mutex> guard(deadlines.lock);
        entry = deadlines.running.emplace(end, this);
        listed = true;
    }
    // With no watch listed the thread waits without a time limit, so it has to be told of a new
    // one.
    deadlines.changed.notify_all();
}

PairDeadlines::Watch::~Watch()
{
    const std::lock_guard<std::mutex> guard(deadlines.lock);
    if (listed)
        deadlines.running.erase(entry);
}

const std::atomic<bool> *PairDeadlines::Watch::stopFlag() const
{
    if (!due.load() && Clock::now() >= end)
        due.store(true);
    return &due;
}

QString PairDeadlines::Watch::stopReason() const
{
    return QStringLiteral("timed out after %1 s (--pair-timeout)").arg(deadlines.seconds);
}
