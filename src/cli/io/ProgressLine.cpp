/*
 * Shows how far a long job has got, as one line on stderr that is redrawn in place or as separate
 * lines for a log. Working threads only add to an atomic count, while a thread begun by start
 * wakes at intervals and draws. The mutex covers what is drawn and the ending flag, and Hold takes
 * it to keep the line out of the way of other output. finish stops the thread, then writes a last
 * log line if one is due or clears the drawn line.
 */
#include "cli/io/ProgressLine.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace {

constexpr auto firstDraw = std::chrono::seconds(1);
constexpr auto redraw = std::chrono::milliseconds(250);
constexpr auto logEvery = std::chrono::seconds(10);

QString mebibytes(qint64 bytes)
{
    // Rounded up, so a single byte shows as 1 KiB and not 0.
    if (bytes < (1 << 20))
        return QString::number((bytes + 1023) >> 10) + QStringLiteral(" KiB");
    return QString::number(double(bytes) / (1 << 20), 'f', 1) + QStringLiteral(" MiB");
}

QString duration(qint64 seconds)
{
    // 125 s gives "2:05"; 3725 s gives "2:05" here too, padded below to "1:02:05".
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600)
        return minutesAndSeconds;
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg(minutesAndSeconds.rightJustified(5, QLatin1Char('0')));
}

} // namespace

ProgressLine::ProgressLine(Counts counts, Shown shown)
    : counts(counts)
    , shown(shown)
{
}

ProgressLine::~ProgressLine()
{
    finish();
}

void ProgressLine::add(qint64 count)
{
    const qint64 now = done.fetch_add(count) + count;
    // A log gets its line as each tenth is reached.
    const qint64 total = whole.load();
    // Tested without the lock to keep add cheap. Two threads may both pass, but drawLog compares
    // again under the lock, so a tenth is logged once.
    if (shown == Shown::InLog && total > 0 && now * 10 / total > loggedTenths.load()) {
        const std::lock_guard<std::mutex> guard(lock);
        if (!ending)
            drawLog(false);
    }
}

void ProgressLine::start()
{
    // Set before the thread exists, since run reads it.
    started = Clock::now();
    lastLogged = started;
    try {
        thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        // Without a thread there is no progress to show; the run goes on as ever.
    }
}

void ProgressLine::finish()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (ending)
            return;
        // Changed under the lock so that run cannot miss it between its test and its sleep; the
        // lock is released before the join because run needs it to leave its wait.
        ending = true;
    }
    changed.notify_all();
    if (thread.joinable())
        thread.join();
    const std::lock_guard<std::mutex> guard(lock);
    if (shown == Shown::InLog)
        drawLog(true);
    erase();
}

void ProgressLine::run()
{
    std::unique_lock<std::mutex> guard(lock);
    // The wait gives up the lock while it sleeps and holds it again while drawing; it returns
    // false on each timeout and true once ending is set.
    while (!changed.wait_for(guard, redraw, [this] { return ending; })) {
        if (shown == Shown::InLog) {
            drawLog(false);
            continue;
        }
        if (Clock::now() - started < firstDraw)
            continue;
        const QString line = text(done.load(), whole.load());
        // Padding covers a longer line before it: 36 characters after 40 get four blanks.
        write(QLatin1Char('\r') + line.leftJustified(drawnWidth));
        drawnWidth = line.size();
    }
}

QString ProgressLine::text(qint64 count, qint64 total) const
{
    const QString lead = QCoreApplication::applicationName() + QStringLiteral(": ");
    // -1 stands for an unknown total; the cap holds when the count passes the total.
    const qint64 percent = total > 0 ? std::min<qint64>(100, count * 100 / total) : -1;
    if (counts == Counts::Bytes) {
        QString line = lead + QStringLiteral("read ") + mebibytes(count);
        if (percent >= 0)
            line += QStringLiteral(" of %1 (%2%)").arg(mebibytes(total)).arg(percent);
        return line;
    }
    QString line = lead + QString::number(count);
    line += percent >= 0 ? QStringLiteral(" of %1 pairs (%2%)").arg(total).arg(percent) : QStringLiteral(" pairs");
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (count > 0 && seconds > 0) {
        const double rate = count / seconds;
        line += QStringLiteral(", %1 pairs/s").arg(QString::number(rate, 'f', rate < 10 ? 1 : 0));
        // 40 of 100 pairs after 20 s is 2 pairs/s, so 60 more take 30 s: "0:30 left".
        if (percent >= 0)
            line += QStringLiteral(", %1 left").arg(duration(qint64((total - std::min(count, total)) / rate + 0.5)));
    }
    return line;
}

void ProgressLine::write(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void ProgressLine::erase()
{
    if (drawnWidth == 0)
        return;
    write(QLatin1Char('\r') + QString(drawnWidth, QLatin1Char(' ')) + QLatin1Char('\r'));
    drawnWidth = 0;
}

void ProgressLine::drawLog(bool last)
{
    const qint64 count = done.load();
    const qint64 total = whole.load();
    const Clock::time_point now = Clock::now();
    bool due = false;
    if (total > 0) {
        // A jump from 12% to 47% writes one line, not three.
        const int tenths = int(std::min<qint64>(10, count * 10 / total));
        due = tenths > loggedTenths.load();
        if (due)
            loggedTenths.store(tenths);
    } else {
        // Without a total, time decides, and finish adds a closing line if anything was counted.
        due = now - lastLogged >= logEvery || (last && count > 0);
    }
    if (!due)
        return;
    lastLogged = now;
    write(text(count, total) + QLatin1Char('\n'));
}

ProgressLine::Hold::Hold(ProgressLine *p)
    : line(p)
{
    if (!line)
        return;
    // Held for the object's whole life and not recursive: the thread that has a Hold must not call
    // finish or create another.
    line->lock.lock();
    line->erase();
}

ProgressLine::Hold::~Hold()
{
    if (line)
        line->lock.unlock();
}
