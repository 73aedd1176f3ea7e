#pragma once

#include <QtGlobal>

#include <functional>
#include <thread>
#include <vector>

// How many threads one piece of work may run on: the reading of one scan, a pass over its points,
// the formatting of its messages. Every core by default; the environment variable
// MARLOVEX_THREADS (the window's bound) or the program itself (marlovex-ratio's -j) may set fewer.
// One thread gives the single-threaded path everywhere, exactly as it was before threads.
namespace WorkThreads {

// The most threads any bound allows.
constexpr int most = 256;

// The bound in force: setCount's, else MARLOVEX_THREADS's (a number from 1 to most), else the
// number of processor cores this process may run on.
int count();
// Sets the bound for the whole process; 0 returns to the environment's or the cores'.
void setCount(int threads);

// Sets the bound for as long as it lives (0: the environment's or the cores'), then puts back the
// one before.
class Bound
{
public:
    explicit Bound(int threads);
    ~Bound();
    Bound(const Bound &) = delete;
    Bound &operator=(const Bound &) = delete;

private:
    const int before;
};

// Runs part(index, begin, end) over [0, total) cut into consecutive parts of at least leastPerPart
// items each, on at most count() threads (the calling one among them), and returns once every part
// has ended; one part runs on the calling thread alone. The threads beside the calling one are
// kept from call to call, waiting between them. An exception thrown by a part is thrown again
// here, once the others have ended. Returns how many parts there were.
int forEachPart(qint64 total, qint64 leastPerPart, const std::function<void(int, qint64, qint64)> &part);

// Starts up to count threads, each running work(its index from 0), and returns them: fewer where
// the system has no more to give (the memory for their stacks), none at worst.
std::vector<std::thread> startThreads(int count, const std::function<void(int)> &work);

// How many parts forEachPart cuts total items into.
int partsOf(qint64 total, qint64 leastPerPart);

} // namespace WorkThreads
