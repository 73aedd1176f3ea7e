// The reading of one regular file on several threads (FastScanReader::readOnThreads).
//
// The bytes from the device's position to the last line feed are cut into chunks of
// Limits::chunkBytes at nominal places; each chunk begins after the first line feed at or after its
// nominal start (less one byte) and ends where the next one begins, so that every line belongs to
// exactly one chunk, whichever thread finds the edges. A thread takes the next chunk, reads it (and
// the few bytes past its end up to the next line feed) into a buffer of its own, counts its line
// feeds and is given the place of its points: after the places of the lines before it, for each
// chunk is given room for one point per line. It parses the chunk there with the reader's own code
// and counts of its own. Until the first point appears (a header of comments), each chunk waits for
// the one before it to be parsed, so that points never wait behind a header's empty room; later
// chunks leave room only where lines give no point (a comment, a short line), which is closed up
// once every chunk is read. Whichever thread hands over a count gives every chunk it makes
// placeable its place, so that no place waits for a thread to wake up and pass it on: a chunk waits
// only for a chunk before it that is still being counted. The line after the last line feed, and
// whatever the file grew by meanwhile, is read on the calling thread as one thread reads it.

#include "scan/FastScanReader.h"

#include "platform/Platform.h"
#include "platform/PositionalRead.h"
#include "platform/WorkThreads.h"
#include "scan/PointSink.h"
#include "scan/ReadProgress.h"

#include <QFileDevice>

#if MARLOVEX_PLATFORM(SSE2)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace {

// How many bytes past a chunk's end are read with it: enough for its last line's end.
constexpr qint64 tailBytes = 4096;
// How far before the end of the file its last line feed is looked for.
constexpr qint64 lastLineSearch = qint64(1) << 20;
// How often the calling thread reports to progress while the threads read, in milliseconds.
constexpr int reportInterval = 20;

// The bytes [begin, end) of a file, read at their offsets, as a device a reader reads from its
// start: for a chunk whose line is too long to hold.
class FileRange : public QIODevice
{
public:
    FileRange(int fd, qint64 begin, qint64 end)
        : fd(fd)
        , at(begin)
        , end(end)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    int failure() const { return error; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = readAt(fd, data, std::min(maxSize, end - at), at);
        if (got < 0) {
            error = errno;
            return -1;
        }
        at += got;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const int fd;
    qint64 at;
    const qint64 end;
    int error = 0;
};

// Reads size bytes at offset whole, unless the file ends first: how many were read, or -1 with
// errno set.
qint64 readWhole(int fd, char *data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 got = readAt(fd, data + done, size - done, offset + done);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// The line feeds in [begin, end). Sixteen bytes at a time where the processor has SSE2: each
// byte's matches add up in a byte of their own for up to 255 steps, then in 64-bit sums.
qint64 countFeeds(const char *begin, const char *end)
{
    qint64 feeds = 0;
    const char *p = begin;
#if MARLOVEX_PLATFORM(SSE2)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const std::ptrdiff_t steps = std::min<std::ptrdiff_t>((end - p) / 16, 255);
        __m128i counts = zero;
        for (std::ptrdiff_t i = 0; i < steps; ++i, p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, feed)); // a match is -1
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        feeds += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    return feeds + qint64(std::count(p, end, '\n'));
}

const char *findFeed(const char *begin, const char *end)
{
    return begin < end ? static_cast<const char *>(std::memchr(begin, '\n', size_t(end - begin))) : nullptr;
}

// The offset after the last line feed of [begin, end), looked for within lastLineSearch bytes of
// the end; -1 where there is none there, or the file cannot be read.
qint64 afterLastFeed(int fd, qint64 begin, qint64 end)
{
    constexpr qint64 step = 65536;
    std::vector<char> bytes(static_cast<size_t>(step));
    for (qint64 to = end; to > begin && end - to < lastLineSearch;) {
        const qint64 from = std::max(begin, to - step);
        if (readWhole(fd, bytes.data(), to - from, from) != to - from)
            return -1;
        for (qint64 i = to - from; i > 0; --i) {
            if (bytes[size_t(i - 1)] == '\n')
                return from + i;
        }
        to = from;
    }
    return -1;
}

} // namespace

class FastScanReader::Chunks
{
public:
    enum class Stop { None, Canceled, TooManyPoints, ReadFailed, Failed };

    Chunks(const FastScanReader &reader, int fd, qint64 first, qint64 last, PointSink &sink, int threads)
        : reader(reader)
        , fd(fd)
        , first(first)
        , last(last)
        , chunkBytes(reader.limits.chunkBytes)
        , chunks((last - first + chunkBytes - 1) / chunkBytes)
        , threads(int(std::min<qint64>(threads, chunks)))
        , sink(sink)
        , base(sink.size())
        , starts(size_t(chunks + 1), -1)
        , lines(size_t(chunks), -1)
        , points(size_t(chunks), -1)
        , counted(size_t(chunks))
    {
        starts[0] = 0;
    }

    // Reads every chunk, reporting to progress (when given) on the calling thread. Returns how
    // the reading stopped; on None the sink holds every chunk's points, in order.
    Stop run(ReadProgress *progress, qint64 totalBytes);
    // The system's reason for the chunk that could not be read.
    int failure() const { return readErrno; }
    // The points the sink held before.
    PointIndex held() const { return base; }
    // The points the store has room for; set before the reading starts, grown only alone.
    PointIndex capacity = 0;

private:
    // The nominal start of chunk j.
    qint64 nominal(qint64 j) const { return std::min(first + j * chunkBytes, last); }
    void work();
    // One chunk, read by own (which counts into tally) with parser; false when the reading stops.
    bool readChunk(qint64 j, const FastScanReader &own, Parser &parser, ScanReadCounts &tally,
                   std::vector<char> &buffer);
    void stop(Stop why, int error = 0);
    // Makes the store hold room up to total points; false when that passes the scan's limit.
    bool grow(PointIndex total);
    // Closes up the room that lines without a point left: the points of every chunk follow each
    // other from the sink's first new place. Adds what the chunks counted.
    void closeUp();
    // Gives every chunk whose place the counts and points handed over tell its place, and wakes the
    // threads that wait for one. Called with lock held.
    void place();

    const FastScanReader &reader;
    const int fd;
    const qint64 first;
    const qint64 last;
    const qint64 chunkBytes;
    const qint64 chunks;
    const int threads;
    PointSink &sink;
    const PointIndex base; // points the sink held before

    std::atomic<qint64> next{0};
    std::atomic<qint64> bytesDone{0};
    std::atomic<bool> stopped{false};
    std::mutex lock; // guards starts, lines, points, placed, waiting, running and the reason to stop
    std::condition_variable changed; // a place given, or the reading stopped
    std::condition_variable ended;   // a thread ended, or the reading stopped: for the calling thread
    // Where each chunk's room begins, after base; -1 while not known. A chunk whose room begins at
    // 0 is one with no point before it, which tells where the next begins only once it is parsed.
    std::vector<PointIndex> starts;
    std::vector<PointIndex> lines;  // each chunk's lines, -1 until they are counted
    std::vector<PointIndex> points; // each chunk's points, -1 until it is parsed
    qint64 placed = 0; // the chunks up to this one have their places
    int waiting = 0;   // threads waiting for a place
    std::vector<ScanReadCounts> counted;
    Stop why = Stop::None;
    int readErrno = 0;
    std::exception_ptr thrown;
    // Writers of points hold it shared; growing the store, which may move it, holds it alone.
    std::shared_mutex store;
    int running = 0;
};

void FastScanReader::Chunks::stop(Stop reason, int error)
{
    std::lock_guard<std::mutex> guard(lock);
    if (why == Stop::None) {
        why = reason;
        readErrno = error;
        if (reason == Stop::Failed)
            thrown = std::current_exception();
    }
    stopped = true;
    changed.notify_all();
    ended.notify_all();
}

void FastScanReader::Chunks::place()
{
    const qint64 before = placed;
    while (placed < chunks) {
        const PointIndex start = starts[size_t(placed)];
        // After a point, the room of a chunk's lines; before any, the points it gave once parsed.
        const PointIndex taken = start > 0 ? lines[size_t(placed)] : points[size_t(placed)];
        if (taken < 0)
            break;
        starts[size_t(placed + 1)] = start + taken;
        ++placed;
    }
    if (placed != before && waiting > 0)
        changed.notify_all();
}

bool FastScanReader::Chunks::grow(PointIndex total)
{
    if (total > sink.mostPoints())
        return false;
    std::unique_lock<std::shared_mutex> alone(store);
    if (total > capacity) {
        // Half again as much, as a store grows, within the scan's limit.
        const PointIndex wanted = std::min<PointIndex>(sink.mostPoints(), std::max<PointIndex>(total, capacity + capacity / 2));
        sink.reserveFor(wanted, total);
        capacity = wanted;
    }
    return true;
}

bool FastScanReader::Chunks::readChunk(qint64 j, const FastScanReader &own, Parser &parser, ScanReadCounts &tally,
                                       std::vector<char> &buffer)
{
    // The bytes from the byte before the nominal start (its line feed ends the line before) to the
    // byte before the next nominal start, and a few more for the end of the last line.
    const qint64 from = j == 0 ? first : nominal(j) - 1;
    const qint64 to = j + 1 == chunks ? last : nominal(j + 1) - 1;
    qint64 kept = std::min(to + tailBytes, last) - from;
    if (buffer.size() < size_t(kept))
        buffer.resize(size_t(kept));
    if (readWhole(fd, buffer.data(), kept, from) != kept) {
        stop(Stop::ReadFailed, errno != 0 ? errno : EIO);
        return false;
    }
    bytesDone += to - from;
    // Where the chunk begins: chunk 0 at the first byte; others after the first line feed, where
    // none before the next nominal start means that a line crosses the whole chunk.
    qint64 begin = 0;
    if (j > 0) {
        const char *const feed = findFeed(buffer.data(), buffer.data() + (to - from));
        begin = feed ? feed - buffer.data() + 1 : -1;
    }
    qint64 end = begin; // where the next chunk begins, counted from `from`
    bool streamed = false; // the chunk's last line is too long to hold: it is read again in pieces
    PointIndex feeds = 0;
    if (begin >= 0 && j + 1 == chunks) {
        end = to - from;
    } else if (begin >= 0) {
        // The first line feed at or after the next nominal start less one byte: the file ends with
        // one, so there is one.
        const char *const feed = findFeed(buffer.data() + (to - from), buffer.data() + kept);
        end = feed ? feed - buffer.data() + 1 : -1;
        const qint64 holdMost = std::max(4 * chunkBytes, reader.limits.longLine);
        while (end < 0 && from + kept < last) {
            qint64 more = std::min(last - (from + kept), std::max(tailBytes, kept));
            if (!streamed && kept + more > holdMost) {
                // From here on the bytes are only searched; none of them is a line feed but the last.
                streamed = true;
                feeds = PointIndex(countFeeds(buffer.data() + begin, buffer.data() + kept)) + 1;
            }
            if (streamed)
                more = std::min(more, reader.limits.blockSize);
            const qint64 at = streamed ? 0 : kept;
            if (buffer.size() < size_t(at + more))
                buffer.resize(size_t(at + more));
            if (readWhole(fd, buffer.data() + at, more, from + kept) != more) {
                stop(Stop::ReadFailed, errno != 0 ? errno : EIO);
                return false;
            }
            const char *const found = findFeed(buffer.data() + at, buffer.data() + at + more);
            if (found)
                end = kept + (found - (buffer.data() + at)) + 1;
            kept += more;
        }
        if (end < 0)
            end = kept;
    }
    if (begin >= 0 && !streamed)
        feeds = PointIndex(countFeeds(buffer.data() + begin, buffer.data() + end));

    // Where this chunk's room begins; a chunk after points tells the next one's at once.
    PointIndex start = -1;
    {
        std::unique_lock<std::mutex> guard(lock);
        lines[size_t(j)] = feeds;
        place();
        if (starts[size_t(j)] < 0 && !stopped) {
            ++waiting;
            changed.wait(guard, [&] { return starts[size_t(j)] >= 0 || stopped; });
            --waiting;
        }
        if (stopped)
            return false;
        start = starts[size_t(j)];
    }
    PointIndex made = 0;
    if (feeds > 0) {
        std::shared_lock<std::shared_mutex> writing(store);
        if (base + start + feeds > capacity) {
            writing.unlock();
            if (!grow(base + start + feeds)) {
                stop(Stop::TooManyPoints);
                return false;
            }
            writing.lock();
        }
        PointSink part(sink.place(base + start), feeds);
        const bool fileStart = j == 0;
        if (streamed) {
            FileRange range(fd, from + begin, from + end);
            own.readUtf8(range, part, end - begin, nullptr, fileStart);
            if (range.failure() != 0) {
                writing.unlock();
                stop(Stop::ReadFailed, range.failure());
                return false;
            }
        } else {
            own.readLines(parser, buffer.data() + begin, buffer.data() + end, part, fileStart);
        }
        made = part.size();
    }
    std::lock_guard<std::mutex> guard(lock);
    points[size_t(j)] = made;
    counted[size_t(j)] = tally;
    tally = ScanReadCounts();
    if (start == 0)
        place();
    return true;
}

void FastScanReader::Chunks::work()
{
    try {
        // A reader of its own, counting into a tally of its own that each chunk hands over.
        ScanReadCounts tally;
        FastScanReader own(reader);
        own.counts = reader.counts ? &tally : nullptr;
        const auto parser = own.makeParser();
        std::vector<char> buffer;
        while (!stopped) {
            const qint64 j = next++;
            if (j >= chunks || !readChunk(j, own, *parser, tally, buffer))
                break;
        }
    } catch (...) {
        stop(Stop::Failed);
    }
    std::lock_guard<std::mutex> guard(lock);
    --running;
    ended.notify_all();
}

FastScanReader::Chunks::Stop FastScanReader::Chunks::run(ReadProgress *progress, qint64 totalBytes)
{
    // Progress hears of the read before any thread starts, so that even a read over before the
    // next report can be canceled.
    if (progress && !progress->reading(0, totalBytes))
        return Stop::Canceled;
    running = threads;
    std::vector<std::thread> workers = WorkThreads::startThreads(threads, [this](int) { work(); });
    {
        // The threads that could not be had (no memory for their stacks) never run.
        std::lock_guard<std::mutex> guard(lock);
        running -= threads - int(workers.size());
    }
    if (workers.empty())
        work(); // the calling thread reads every chunk itself
    // The calling thread hears the progress and passes Cancel on; it waits meanwhile.
    {
        std::unique_lock<std::mutex> guard(lock);
        while (running > 0) {
            ended.wait_for(guard, std::chrono::milliseconds(reportInterval));
            if (progress && running > 0 && !stopped) {
                guard.unlock();
                const bool goOn = progress->reading(bytesDone, totalBytes);
                guard.lock();
                if (!goOn && why == Stop::None) {
                    why = Stop::Canceled;
                    stopped = true;
                    changed.notify_all();
                }
            }
        }
    }
    for (std::thread &worker : workers)
        worker.join();
    if (why == Stop::Failed)
        std::rethrow_exception(thrown);
    if (why == Stop::None || why == Stop::ReadFailed)
        closeUp();
    return why;
}

void FastScanReader::Chunks::closeUp()
{
    // Only the chunks before the first that was not read: after a read error, the points before it.
    PointIndex placed = 0;
    ScanReadCounts added;
    for (qint64 j = 0; j < chunks && points[size_t(j)] >= 0; ++j) {
        const PointIndex from = starts[size_t(j)];
        const PointIndex count = points[size_t(j)];
        if (from != placed && count > 0)
            std::memmove(sink.place(base + placed), sink.place(base + from), size_t(count) * sizeof(QPointF));
        placed += count;
        added += counted[size_t(j)];
    }
    sink.setSize(base + placed);
    if (reader.counts)
        *reader.counts += added;
}

std::optional<FastScanReader::Outcome> FastScanReader::readOnThreads(QIODevice &device, PointSink &sink,
                                                                     qint64 totalBytes, double linesPerByte,
                                                                     ReadProgress *progress) const
{
    const int threads = limits.threads > 0 ? limits.threads : WorkThreads::count();
    auto *const file = qobject_cast<QFileDevice *>(&device);
    if (threads <= 1 || !file || device.isSequential() || totalBytes < 2 * limits.chunkBytes)
        return std::nullopt;
    const int fd = file->handle();
    if (fd < 0 || !isRegularFile(fd) || readAt(fd, nullptr, 0, 0) == -2)
        return std::nullopt;
    const qint64 first = device.pos();
    const qint64 last = afterLastFeed(fd, first, first + totalBytes);
    if (last - first < 2 * limits.chunkBytes)
        return std::nullopt;

    // Room for the points the samples expect, a sixteenth to spare, as one thread reserves it.
    const double expected = linesPerByte > 0.0 ? double(last - first) * linesPerByte : double(last - first) / 16;
    Chunks chunks(*this, fd, first, last, sink, threads);
    const PointIndex reserved = PointIndex(std::min(expected * 17 / 16 + 1024, double(sink.mostPoints())));
    sink.reserveFor(std::max(sink.size(), sink.size() + reserved), sink.size() + PointIndex(expected));
    chunks.capacity = sink.size() + reserved;

    switch (chunks.run(progress, totalBytes)) {
    case Chunks::Stop::Canceled:
        return Outcome::Canceled;
    case Chunks::Stop::TooManyPoints:
        // The lines are more than the scan holds, which its points need not be: one thread
        // reads the file again and stops where they are.
        sink.setSize(chunks.held());
        device.seek(first);
        return std::nullopt;
    case Chunks::Stop::ReadFailed:
        if (readError)
            *readError = qt_error_string(chunks.failure());
        device.seek(first + totalBytes);
        return Outcome::Done;
    case Chunks::Stop::None:
    case Chunks::Stop::Failed:
        break;
    }
    // The last line and whatever the file grew by, as one thread reads them.
    if (!device.seek(last))
        return Outcome::Done;
    const qint64 rest = std::max<qint64>(device.size() - last, 1);
    const Outcome tail = readUtf8(device, sink, rest, progress, false);
    return tail;
}
