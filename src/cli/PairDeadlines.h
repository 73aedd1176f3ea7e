#pragma once

#include "cli/RunWatch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

// The time limit of a batch's pairs (--pair-timeout): one thread sets the stop flag of each pair
// whose time is up, so that its waits end (they all look at the flag, in steps of a tenth of a
// second at most) and the pair gives up with its reason, on its own thread: nothing is left
// running that could write anything afterwards. Reading and computing need no thread to end:
// each look at the watch also looks at the clock.
class PairDeadlines
{
public:
    using Clock = std::chrono::steady_clock;

    explicit PairDeadlines(double seconds);
    ~PairDeadlines();
    PairDeadlines(const PairDeadlines &) = delete;
    PairDeadlines &operator=(const PairDeadlines &) = delete;

    // One pair's time, from its making to its end.
    class Watch : public RunWatch
    {
    public:
        explicit Watch(PairDeadlines &deadlines);
        ~Watch() override;
        Watch(const Watch &) = delete;
        Watch &operator=(const Watch &) = delete;

        const std::atomic<bool> *stopFlag() const override;
        QString stopReason() const override;

    private:
        friend class PairDeadlines;

        PairDeadlines &deadlines;
        const Clock::time_point end;
        mutable std::atomic<bool> due{false};
        std::multimap<Clock::time_point, Watch *>::iterator entry;
        bool listed = false; // under the deadlines' lock
    };

private:
    void run();

    const double seconds;
    const Clock::duration limit;
    std::mutex lock;
    std::condition_variable changed;
    bool ending = false;
    std::multimap<Clock::time_point, Watch *> running;
    std::thread thread;
};
