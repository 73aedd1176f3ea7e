#pragma once

#include <QPointF>
#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PointSink;

// Shares the parsing of complete lines with a second thread. A run of lines is cut at line ends
// into pieces; both threads take pieces in turn from a common counter, each into a vector of
// its own, and the calling thread hands the pieces' points to the sink in line order: the same
// points in the same order as parsing the run alone.
//
// On a busy machine the second thread may get little time: the caller then takes more of the
// pieces itself and waits at most for the piece the second thread is working on. When those waits
// come to a good part of the time anyway (the second thread kept off its processor), the sharing
// stops for the rest of the source and read() leaves the lines to the caller, so that a load is
// never much slower than on one thread.
class ParallelLines
{
public:
    // Parses the whole lines [begin, end) and appends their points; called on both threads, so
    // it must touch nothing but its arguments and what is safe to share.
    using Parse = std::function<void(const char *begin, const char *end, std::vector<QPointF> &points)>;

    explicit ParallelLines(Parse parse);
    ~ParallelLines();

    ParallelLines(const ParallelLines &) = delete;
    ParallelLines &operator=(const ParallelLines &) = delete;

    // Whether a second thread pays off for a source of that many bytes on this machine.
    static bool worthwhile(qint64 totalBytes);
    // Switches the second thread off (and on again), for comparisons and tests.
    static void setEnabled(bool enabled);

    // Parses [begin, end), which holds whole lines only, and appends the points to sink in
    // order; false, with nothing done, once sharing the work no longer pays. An allocation that
    // fails on either thread throws std::bad_alloc here.
    bool read(const char *begin, const char *end, PointSink &sink);

private:
    struct Piece
    {
        const char *begin = nullptr;
        const char *end = nullptr;
        std::vector<QPointF> points;
        bool done = false;
        bool failed = false;
    };

    void work();
    // Takes pieces until none is left; returns when this thread has no more to take.
    void takePieces();
    void parsePiece(Piece &piece);

    const Parse parse;
    // Time spent in runs, and waiting in them for the second thread, in nanoseconds.
    qint64 runTime = 0;
    qint64 waitTime = 0;
    int runs = 0;
    bool paying = true;
    std::vector<Piece> pieces;
    int pieceCount = 0;
    int nextPiece = 0;   // the next piece to take; under lock
    unsigned round = 0;  // counts the runs handed out, so the worker sees a new one; under lock
    bool stopping = false;
    std::mutex lock;
    std::condition_variable wake;     // the worker: a new run, or stop
    std::condition_variable finished; // the caller: a piece done
    std::thread worker;
};
