#include "scan/PointMessages.h"

#include "platform/WorkThreads.h"
#include "scan/MessageBuffer.h"

#include <QByteArray>
#include <QPointF>
#include <QtGlobal>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The points of two vectors one after the other.
struct Points
{
    const QVector<QPointF> &first;
    const QVector<QPointF> &second;

    PointIndex size() const { return first.size() + second.size(); }
    // The points [from, from + count) in at most two runs, each handed to f.
    template <typename F>
    void runs(PointIndex from, PointIndex count, F f) const
    {
        const PointIndex inFirst = std::clamp<PointIndex>(first.size() - from, 0, count);
        if (inFirst > 0)
            f(first.constData() + from, inFirst);
        if (count > inFirst)
            f(second.constData() + (from + inFirst - first.size()), count - inFirst);
    }
};

// One message at a time through the toolkit's message output.
PointIndex writeEach(const QMessageLogContext &context, const Points &points, const std::function<bool(PointIndex)> &goOn)
{
    PointIndex written = 0;
    for (const QVector<QPointF> *part : {&points.first, &points.second}) {
        for (PointIndex i = 0; i < part->size(); ++i) {
            PointMessages::write(context, part->at(i));
            if (++written % PointMessages::blockPoints == 0 && !goOn(written))
                return written;
        }
    }
    return written;
}

// Blocks formatted on threads, a few ahead of the one written, and written in order by the calling
// thread.
class BlockWriter
{
public:
    BlockWriter(const Points &points, int threads)
        : points(points)
        , blocks((points.size() + PointMessages::blockPoints - 1) / PointMessages::blockPoints)
        , window(2 * threads)
        , formatted(size_t(window))
        , ready(size_t(window), false)
        , threads(threads)
    {
    }

    PointIndex run(const std::function<bool(PointIndex)> &goOn)
    {
        std::vector<std::thread> workers = WorkThreads::startThreads(threads, [this](int) { format(); });
        PointIndex written = 0;
        for (qint64 j = 0; j < blocks && !failure; ++j) {
            QByteArray bytes;
            if (workers.empty()) {
                // No thread could be had: each block is formatted where it is written.
                bytes = formatBlock(j);
            } else {
                std::unique_lock<std::mutex> guard(lock);
                changed.wait(guard, [&] { return ready[slot(j)] || failure; });
                if (failure)
                    break;
                bytes.swap(formatted[slot(j)]);
                ready[slot(j)] = false;
                ++writing;
                changed.notify_all();
            }
            MessageBuffer::writeBlock(bytes);
            written = std::min<PointIndex>(PointIndex((j + 1) * PointMessages::blockPoints), points.size());
            if (j + 1 < blocks && !goOn(written))
                break;
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            stopped = true;
            changed.notify_all();
        }
        for (std::thread &worker : workers)
            worker.join();
        if (failure)
            std::rethrow_exception(failure);
        return written;
    }

private:
    size_t slot(qint64 j) const { return size_t(j % window); }

    QByteArray formatBlock(qint64 j) const
    {
        const PointIndex from = PointIndex(j * PointMessages::blockPoints);
        const PointIndex count = std::min<PointIndex>(PointMessages::blockPoints, points.size() - from);
        QByteArray bytes;
        points.runs(from, count, [&bytes](const QPointF *run, PointIndex n) { bytes += PointMessages::block(run, n); });
        return bytes;
    }

    void format()
    {
        try {
            for (;;) {
                qint64 j = 0;
                {
                    std::unique_lock<std::mutex> guard(lock);
                    changed.wait(guard, [&] { return stopped || next >= blocks || next < writing + window; });
                    if (stopped || next >= blocks)
                        return;
                    j = next++;
                }
                QByteArray bytes = formatBlock(j);
                std::lock_guard<std::mutex> guard(lock);
                formatted[slot(j)].swap(bytes);
                ready[slot(j)] = true;
                changed.notify_all();
            }
        } catch (...) {
            std::lock_guard<std::mutex> guard(lock);
            if (!failure)
                failure = std::current_exception();
            changed.notify_all();
        }
    }

    const Points &points;
    const qint64 blocks;
    const qint64 window; // blocks formatted ahead of the one written, at most
    std::mutex lock;
    std::condition_variable changed;
    std::vector<QByteArray> formatted;
    std::vector<bool> ready;
    qint64 next = 0;    // the next block to format
    qint64 writing = 0; // blocks taken by the writer
    bool stopped = false;
    std::exception_ptr failure;
    const int threads;
};

} // namespace

namespace PointMessages {

QString text(double x, double y)
{
    // The debug stream's QTextStream writes a real with the toolkit's own conversion in 'g' style
    // and six significant digits: QString::number gives the same digits, with the same rounding
    // of exact ties (half away from zero) and the same unsigned zero and NaN.
    QString message = QString::number(x, 'g', 6);
    message += QLatin1Char(' ');
    message += QString::number(y, 'g', 6);
    return message;
}

void write(const QMessageLogContext &context, const QPointF &point)
{
    qt_message_output(QtDebugMsg, context, text(point.x(), point.y()));
}

QByteArray block(const QPointF *points, PointIndex count)
{
    QString lines;
    lines.reserve(int(std::min<PointIndex>(count, blockPoints)) * 24);
    for (PointIndex i = 0; i < count; ++i) {
        lines += QString::number(points[i].x(), 'g', 6);
        lines += QLatin1Char(' ');
        lines += QString::number(points[i].y(), 'g', 6);
        lines += QLatin1Char('\n');
    }
    return lines.toLocal8Bit();
}

PointIndex writeAll(const QMessageLogContext &context, const QVector<QPointF> &first, const QVector<QPointF> &second,
                    const std::function<bool(PointIndex)> &goOn)
{
    const Points points{first, second};
    const int threads = std::min<qint64>(WorkThreads::count() - 1, (points.size() + blockPoints - 1) / blockPoints);
    if (threads < 1 || !MessageBuffer::takesBlocks())
        return writeEach(context, points, goOn);
    return BlockWriter(points, threads).run(goOn);
}

} // namespace PointMessages
