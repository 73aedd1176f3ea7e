#include "ParallelLines.h"

#include "PointSink.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>

namespace {

// About a thousand lines of an ordinary scan: small enough that a busy second thread holds
// the caller up little, large enough that taking a piece costs next to nothing.
constexpr std::ptrdiff_t pieceBytes = 32 * 1024;
// Below this a load takes a few milliseconds, and a thread would cost more than it gives.
constexpr qint64 smallestSource = qint64(8) << 20;
// Runs judged together, about a hundredth of a second of work each.
constexpr int judgedRuns = 16;

std::atomic<bool> enabled{true};

} // namespace

ParallelLines::ParallelLines(Parse parse)
    : parse(std::move(parse))
    , worker([this] { work(); })
{
}

ParallelLines::~ParallelLines()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    wake.notify_one();
    worker.join();
}

bool ParallelLines::worthwhile(qint64 totalBytes)
{
    return enabled && totalBytes >= smallestSource && std::thread::hardware_concurrency() > 1;
}

void ParallelLines::setEnabled(bool on)
{
    enabled = on;
}

bool ParallelLines::read(const char *begin, const char *end, PointSink &sink)
{
    if (!paying)
        return false;
    const auto started = std::chrono::steady_clock::now();
    // Pieces end just after a line feed; the last one at end.
    int count = 0;
    for (const char *p = begin; p < end; ++count) {
        const char *cut = end;
        if (end - p > pieceBytes) {
            const char *const from = p + pieceBytes - 1;
            const void *const feed = std::memchr(from, '\n', size_t(end - from));
            cut = feed ? static_cast<const char *>(feed) + 1 : end;
        }
        if (count == int(pieces.size()))
            pieces.emplace_back();
        Piece &piece = pieces[size_t(count)];
        piece.begin = p;
        piece.end = cut;
        piece.points.clear();
        piece.done = false;
        piece.failed = false;
        p = cut;
    }
    {
        const std::lock_guard<std::mutex> guard(lock);
        pieceCount = count;
        nextPiece = 0;
        ++round;
    }
    wake.notify_one();
    takePieces();

    bool failed = false;
    std::chrono::steady_clock::duration waited{};
    for (int i = 0; i < count; ++i) {
        Piece &piece = pieces[size_t(i)];
        {
            std::unique_lock<std::mutex> guard(lock);
            if (!piece.done) {
                const auto waiting = std::chrono::steady_clock::now();
                finished.wait(guard, [&piece] { return piece.done; });
                waited += std::chrono::steady_clock::now() - waiting;
            }
        }
        failed = failed || piece.failed;
        if (!failed)
            sink.append(piece.points.data(), piece.points.data() + piece.points.size());
    }
    if (failed)
        throw std::bad_alloc();

    // Over the last stretch of runs: waits of a third of the time mean the second thread is not
    // getting its processor, and the caller alone is faster.
    using std::chrono::duration_cast;
    using std::chrono::nanoseconds;
    runTime += duration_cast<nanoseconds>(std::chrono::steady_clock::now() - started).count();
    waitTime += duration_cast<nanoseconds>(waited).count();
    if (++runs == judgedRuns) {
        paying = waitTime * 3 < runTime;
        runs = 0;
        runTime = waitTime = 0;
    }
    return true;
}

void ParallelLines::work()
{
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [this, seen] { return stopping || round != seen; });
            if (stopping)
                return;
            seen = round;
        }
        takePieces();
    }
}

void ParallelLines::takePieces()
{
    for (;;) {
        Piece *piece = nullptr;
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (nextPiece >= pieceCount)
                return;
            piece = &pieces[size_t(nextPiece++)];
        }
        parsePiece(*piece);
        {
            const std::lock_guard<std::mutex> guard(lock);
            piece->done = true;
        }
        finished.notify_one();
    }
}

void ParallelLines::parsePiece(Piece &piece)
{
    try {
        parse(piece.begin, piece.end, piece.points);
    } catch (const std::bad_alloc &) {
        piece.failed = true; // the caller throws it again, on its own thread
    }
}
