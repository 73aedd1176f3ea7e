// Times scan reading against the toolkit's pipeline, numpy.loadtxt and a bare std::from_chars
// floor, the painting against one drawLine per segment, the per-point messages against qDebug,
// each side by side in alternating pairs; and the peak memory of a load. Run through
// scripts/bench in a Release build.

#include "PeakMemory.h"
#if defined(MARLOVEX_RATIO_PROGRAM)
#include "cli/RatioCommand.h"
#endif
#include "platform/LargePages.h"
#include "plot/ScanPlot.h"
#include "scan/ColumnExpression.h"
#include "scan/MessageBuffer.h"
#include "scan/PointMessages.h"
#include "scan/ScanFile.h"
#include "scan/ScanSet.h"
#include "support/PointDifference.h"
#include "support/ScanFiles.h"
#include "support/SyntheticScan.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>
#include <cstring>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr qint64 million = 1000000;
constexpr double mega = 1e6;

const char *verdict(bool met)
{
    return met ? "met" : "NOT met";
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The file of that many lines in dir, written unless it is there already.
QString scanFile(const QDir &dir, qint64 lines)
{
    const QString path = dir.filePath(QStringLiteral("scan-%1.dat").arg(lines));
    if (!QFileInfo::exists(path)) {
        std::printf("writing %s ...\n", qPrintable(path));
        std::fflush(stdout);
        if (!SyntheticScan(lines).write(path))
            qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

// One timed run: seconds, or a negative number when it failed.
using TimedRun = std::function<double()>;

// Times ours and theirs side by side in pairs, the order flipping from pair to pair so that a
// busy moment of the machine or a drift spreads over both, and prints the median of the pairs'
// ratios theirs / ours with their spread, each side's median time, and the verdict against the
// target: ratio >= target when higherIsBetter, else ratio <= target.
void comparePairs(const char *what, int pairs, const char *oursName, const TimedRun &ours, const char *theirsName,
                  const TimedRun &theirs, double target, bool higherIsBetter)
{
    std::vector<double> ratios, oursTimes, theirsTimes;
    for (int i = 0; i < pairs; ++i) {
        double a = 0.0, b = 0.0;
        if (i % 2 == 0) {
            a = ours();
            b = theirs();
        } else {
            b = theirs();
            a = ours();
        }
        if (a <= 0.0 || b <= 0.0) {
            std::printf("  %s: a run failed\n", what);
            return;
        }
        oursTimes.push_back(a);
        theirsTimes.push_back(b);
        ratios.push_back(b / a);
    }
    const double mid = median(ratios);
    const bool met = higherIsBetter ? mid >= target : mid <= target;
    std::printf("  %s: %s %.3f s, %s %.3f s (medians); %s / %s = %.2fx (median of %d pairs, %.2f-%.2f); "
                "target %s %.2fx: %s\n",
                what, oursName, median(oursTimes), theirsName, median(theirsTimes), theirsName, oursName, mid, pairs,
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                higherIsBetter ? ">=" : "<=", target, verdict(met));
}

// Runs this program with the arguments, standard error to errorFile when given; its last line
// of output holds the seconds it measured itself, at the end.
double timedChild(const QStringList &arguments, const QString &errorFile = QString())
{
    QProcess child;
    if (!errorFile.isEmpty())
        child.setStandardErrorFile(errorFile);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1.0;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    return fields.last().toDouble();
}

// numpy.loadtxt(usecols=(0, 1)) on the file, timed inside python. OPENBLAS_CORETYPE and
// OPENBLAS_L2_SIZE, where the environment sets them, are left out: they name a processor that
// need not be this one.
double numpySeconds(const QString &python, const QString &path)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("OPENBLAS_CORETYPE"));
    environment.remove(QStringLiteral("OPENBLAS_L2_SIZE"));
    child.setProcessEnvironment(environment);
    child.start(python, {QStringLiteral("-c"),
                         QStringLiteral("import sys, time, numpy\n"
                                        "start = time.perf_counter()\n"
                                        "numpy.loadtxt(sys.argv[1], usecols=(0, 1))\n"
                                        "print(time.perf_counter() - start)\n"),
                         path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1.0;
    return child.readAllStandardOutput().trimmed().toDouble();
}

// The floor a reader of such files can hope for: one thread reading blocks, splitting lines and
// parsing the first two fields with std::from_chars into a std::vector reserved from the file's
// size, with none of the toolkit's rules (no carriage returns, byte-order marks, other white space
// or odd numbers). Only for files of plain ASCII lines such as SyntheticScan writes. Its memory
// comes as the fast reader's does: large pages for what the estimate expects to fill, the rest made
// ready a quarter mebibyte ahead of the writing, and so does its block's.
std::vector<QPointF> readFloor(const QString &path)
{
    std::vector<QPointF> points;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return points;
    const qint64 size = file.size();
    constexpr qint64 block = qint64(1) << 18;
    std::unique_ptr<char[]> buffer(new char[size_t(block) + 4096]);
    prefaultPages(buffer.get(), size_t(block) + 4096);
    constexpr size_t chunk = 16384;
    size_t prepared = 0; // points whose memory is ready
    size_t kept = 0;
    bool reserved = false;
    for (;;) {
        const qint64 got = file.read(buffer.get() + kept, block);
        if (got <= 0)
            break;
        const char *p = buffer.get();
        const char *const end = p + kept + size_t(got);
        if (!reserved) {
            // The first block's lines per byte, for the whole file.
            const qint64 lines = std::count(p, end, '\n');
            const qint64 expected = size * lines / std::max<qint64>(end - p, 1);
            points.reserve(size_t(expected * 17 / 16 + 1024));
            adviseLargePages(points.data(), size_t(expected) * sizeof(QPointF));
            reserved = true;
        }
        for (;;) {
            const char *const feed = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!feed)
                break;
            while (p < feed && (*p == ' ' || *p == '\t'))
                ++p;
            if (p < feed && *p != '#') {
                double x = 0.0, y = 0.0;
                const std::from_chars_result rx = std::from_chars(p, feed, x);
                const char *q = rx.ptr;
                while (q < feed && (*q == ' ' || *q == '\t'))
                    ++q;
                std::from_chars(q, feed, y);
                if (points.size() == prepared && prepared < points.capacity()) {
                    const size_t next = std::min(prepared + chunk, points.capacity());
                    prefaultPages(points.data() + prepared, (next - prepared) * sizeof(QPointF));
                    prepared = next;
                }
                points.push_back(QPointF(x, y));
            }
            p = feed + 1;
        }
        kept = size_t(end - p);
        std::memmove(buffer.get(), p, kept);
    }
    return points;
}

// The whole job's floor on threads: the file mapped, cut at line feeds into one range per thread,
// each range's X (column 0) and Y (column yColumn) parsed with std::from_chars into a vector of its
// own, with none of the toolkit's rules, as readFloor. Only for plain ASCII lines without comments.
std::vector<std::vector<QPointF>> readFloorOnThreads(const QString &path, int yColumn, int threads)
{
    std::vector<std::vector<QPointF>> parts(static_cast<size_t>(threads));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return parts;
    const qint64 size = file.size();
    const char *const bytes = reinterpret_cast<const char *>(file.map(0, size));
    if (!bytes)
        return parts;
    std::vector<qint64> edges(size_t(threads) + 1, size);
    edges[0] = 0;
    for (int t = 1; t < threads; ++t) {
        const char *feed = static_cast<const char *>(std::memchr(bytes + size * t / threads, '\n', size_t(size - size * t / threads)));
        edges[size_t(t)] = feed ? feed - bytes + 1 : size;
    }
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::vector<QPointF> &points = parts[size_t(t)];
            const char *p = bytes + edges[size_t(t)];
            const char *const end = bytes + edges[size_t(t) + 1];
            points.reserve(size_t((end - p) / 20));
            while (p < end) {
                const char *const feed = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
                const char *const stop = feed ? feed : end;
                double x = 0.0, y = 0.0;
                const char *q = std::from_chars(p, stop, x).ptr;
                for (int field = 1; field <= yColumn && q < stop; ++field) {
                    while (q < stop && (*q == ' ' || *q == '\t'))
                        ++q;
                    if (field == yColumn)
                        std::from_chars(q, stop, y);
                    else
                        while (q < stop && *q != ' ' && *q != '\t')
                            ++q;
                }
                points.push_back(QPointF(x, y));
                p = stop + 1;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    return parts;
}

// The floor of the whole job on threads: both scans read as readFloorOnThreads does, and the largest
// ratio searched part by part. Prints its points, its peak memory's rise and its seconds.
int floorJob(int threads, const QString &low, const QString &high)
{
    const qint64 before = currentResidentBytes();
    QElapsedTimer timer;
    timer.start();
    const auto lowParts = readFloorOnThreads(low, 1, threads);
    const auto highParts = readFloorOnThreads(high, 2, threads);
    double best = -1e300;
    qint64 points = 0;
    for (size_t t = 0; t < lowParts.size(); ++t) {
        const size_t n = std::min(lowParts[t].size(), highParts[t].size());
        for (size_t i = 0; i < n; ++i) {
            const double h = highParts[t][i].y();
            const double r = lowParts[t][i].y() / (std::fabs(h) < 1e-10 ? 1e-10 : h);
            best = r > best ? r : best;
        }
        points += qint64(lowParts[t].size() + highParts[t].size());
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const qint64 peak = peakResidentBytes();
    const qint64 rise = before < 0 || peak < 0 ? -1 : std::max<qint64>(peak - before, 0);
    std::printf("%lld %lld %.6f\n", points, rise, seconds);
    return best > -1e300 ? 0 : 1;
}

// The file read as marlovex-ratio reads `--low-y '$1/$2'`: X the first column, Y the second
// divided by the third, an expression of two columns.
QVector<QPointF> readExpressionPoints(const QString &path)
{
    QVector<QPointF> points;
    const PointFormula formula(*ColumnExpression::parse(QStringLiteral("$0")),
                               *ColumnExpression::parse(QStringLiteral("$1/$2")));
    ScanFile(formula).read(path, points);
    return points;
}

// The child side of a reading run: reads the file one way and prints its points and seconds.
int readOnly(const QString &mode, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    qint64 count = 0;
    if (mode == QLatin1String("fast")) {
        count = readScanFilePoints(path, 0, 1).size();
    } else if (mode == QLatin1String("counted")) {
        // As the window loads now: the fields that are no number counted along.
        QVector<QPointF> points;
        ScanReadCounts counts;
        ScanFile file(0, 1);
        file.setCounts(&counts);
        file.read(path, points);
        count = points.size();
    } else if (mode == QLatin1String("reference")) {
        count = readReferencePoints(path, 0, 1).size();
    } else if (mode == QLatin1String("floor")) {
        count = qint64(readFloor(path).size());
    } else if (mode == QLatin1String("expression")) {
        count = readExpressionPoints(path).size();
    } else {
        return 1;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%lld %.6f\n", count, seconds);
    return 0;
}

// Reading one file: the fast reader against the plain toolkit pipeline, numpy and the floor, each
// run in a process of its own so that every one starts alike.
void benchReading(const QString &path, int pairs, const QString &python, bool withReference)
{
    const QString name = QFileInfo(path).fileName();
    const auto read = [&path](const char *mode) {
        return [&path, mode]() { return timedChild({QStringLiteral("--read"), QLatin1String(mode), path}); };
    };
    // The same points whichever way: checked once, in this process.
    const QVector<QPointF> fast = readScanFilePoints(path, 0, 1);
    const std::vector<QPointF> floor = readFloor(path);
    const QString floorDiff = pointDifference(QVector<QPointF>(floor.begin(), floor.end()), fast);
    std::printf("  %s: %.1f MB, %lld points%s\n", qPrintable(name), double(QFileInfo(path).size()) / mega, qint64(fast.size()),
                floorDiff.isEmpty() ? "" : qPrintable(QStringLiteral("; the floor's points DIFFER: ") + floorDiff));
    if (withReference)
        comparePairs("reference pipeline", pairs, "fast", read("fast"), "reference", read("reference"), 10.0, true);
    if (!python.isEmpty())
        comparePairs("numpy.loadtxt(usecols=(0, 1))", pairs, "fast", read("fast"), "numpy",
                     [&python, &path]() { return numpySeconds(python, path); }, 2.0, true);
    comparePairs("std::from_chars floor", pairs, "fast", read("fast"), "floor", read("floor"), 1.0 / 1.25, true);
    // The window counts the fields that are no number as it reads, for its status bar.
    comparePairs("counting non-numbers", pairs, "fast", read("fast"), "counted", read("counted"), 1.05, false);
}

// Reading with a column expression of two columns against reading the plain columns, both through
// ScanFile, each run in a process of its own.
void benchExpression(const QString &path, int pairs)
{
    const auto read = [&path](const char *mode) {
        return [&path, mode]() { return timedChild({QStringLiteral("--read"), QLatin1String(mode), path}); };
    };
    std::printf("  %s, %lld points\n", qPrintable(QFileInfo(path).fileName()), qint64(readExpressionPoints(path).size()));
    comparePairs("Y = $1/$2 against Y = column 1", pairs, "plain", read("fast"), "expression", read("expression"),
                 1.3, false);
}

void benchPainting(const QString &path, int pairs)
{
    ScanSet low{true, readScanFilePoints(path, 0, 1)};
    ScanSet high{true, readScanFilePoints(path, 0, 2)};
    const ScanPlotColors colors = ScanPlotColors::defaults();
    QImage images[2];
    auto paint = [&](LineDrawing drawing) {
        QImage image(800, 600, QImage::Format_RGB32);
        QElapsedTimer timer;
        timer.start();
        {
            QPainter painter(&image);
            ScanPlot plot(low, high);
            plot.colors = colors;
            plot.drawing = drawing;
            plot.paint(&painter, QSize(800, 600));
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        images[drawing == LineDrawing::Merged ? 0 : 1] = image;
        return seconds;
    };
    comparePairs("two 1M-point scans and their ratio at 800 x 600", pairs, "merged",
                 [&]() { return paint(LineDrawing::Merged); }, "one drawLine per segment",
                 [&]() { return paint(LineDrawing::PerSegment); }, 30.0, true);
    std::printf("  pixels %s\n", images[0] == images[1] ? "identical" : "DIFFER");
}

// The child side of a messages run: the per-point debug messages of a million-point load, the
// toolkit's plain way (`qDebug() << x << y` through its own handler) or the window's.
int writeMessages(const QString &mode, int count)
{
    const bool window = mode == QLatin1String("window");
    if (window)
        MessageBuffer::install();
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
    QVector<QPointF> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i)
        points.append(QPointF(8800.0 + i * 0.001, 52000.5 + (i % 977) * 1.37));
    QElapsedTimer timer;
    timer.start();
    const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default");
    for (const QPointF &point : qAsConst(points)) {
        if (window)
            PointMessages::write(context, point);
        else
            qDebug() << point.x() << point.y();
    }
    if (window)
        MessageBuffer::flush();
    std::printf("%.6f\n", double(timer.nsecsElapsed()) / 1e9);
    return 0;
}

// Standard error of both ways goes to files, which must hold the same bytes.
void benchMessages(const QDir &dir, int pairs)
{
    const QString count = QString::number(million);
    const QString plainFile = dir.filePath(QStringLiteral("messages-plain.txt"));
    const QString windowFile = dir.filePath(QStringLiteral("messages-window.txt"));
    comparePairs("a million per-point debug messages to a file", pairs, "window",
                 [&]() { return timedChild({QStringLiteral("--messages"), QStringLiteral("window"), count}, windowFile); },
                 "qDebug() through the toolkit's handler",
                 [&]() { return timedChild({QStringLiteral("--messages"), QStringLiteral("plain"), count}, plainFile); },
                 5.0, true);
    QFile plain(plainFile), window(windowFile);
    const bool same = plain.open(QIODevice::ReadOnly) && window.open(QIODevice::ReadOnly) && plain.size() > 0
        && plain.readAll() == window.readAll();
    std::printf("  standard error %s\n", same ? "byte-identical" : "DIFFERS");
    QFile::remove(plainFile);
    QFile::remove(windowFile);
}

// The system's load when the run starts, where the system tells it: timings on a busy machine
// are slower and vary more.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
}

// One load in a process of its own: its points, how far the process's peak resident memory rose
// above what it held before the load, and the load's time.
struct LoadRun
{
    qint64 points = -1;
    qint64 peakRise = -1;
    double seconds = 0.0;
};

// This program in a child with the arguments, which prints a LoadRun's three numbers.
LoadRun loadInChild(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    LoadRun run;
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return run;
    const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
    run.points = fields.value(0).toLongLong();
    run.peakRise = fields.value(1).toLongLong();
    run.seconds = fields.value(2).toDouble();
    return run;
}

// One kind of load, measured in children: what it is called and the child's arguments.
struct LoadKind
{
    QString name;
    QStringList arguments;
};

// Runs each kind repeat times, the kinds taking turns so that a busy moment of the machine spreads
// over all of them. Prints the peak memory per point against the target of 17 bytes and the load
// time per million points, whose constancy from file to file shows that loading is linear.
void benchLoads(const QVector<LoadKind> &kinds, int repeat)
{
    std::vector<std::vector<LoadRun>> runs(size_t(kinds.size()));
    for (int r = 0; r < repeat; ++r) {
        for (int i = 0; i < kinds.size(); ++i)
            runs[size_t(i)].push_back(loadInChild(kinds[i].arguments));
    }
    double firstPerMillion = 0.0;
    for (int i = 0; i < kinds.size(); ++i) {
        const std::vector<LoadRun> &fileRuns = runs[size_t(i)];
        qint64 points = -1;
        qint64 worstRise = -1;
        std::vector<double> seconds;
        std::vector<double> rises;
        for (const LoadRun &run : fileRuns) {
            points = run.points;
            worstRise = std::max(worstRise, run.peakRise);
            seconds.push_back(run.seconds);
            rises.push_back(double(run.peakRise));
        }
        if (points < 0 || std::any_of(fileRuns.begin(), fileRuns.end(), [](const LoadRun &run) { return run.points < 0; })) {
            std::printf("  %s: the loading process failed\n", qPrintable(kinds[i].name));
            continue;
        }
        const double mid = median(seconds);
        const double low = *std::min_element(seconds.begin(), seconds.end());
        const double high = *std::max_element(seconds.begin(), seconds.end());
        QByteArray memory = "peak memory not available here";
        if (worstRise >= 0 && points >= million) {
            // The median run decides: a kernel that gathers a process's pages into large pages
            // now and then (Linux's DAMON, khugepaged) can add up to 2 MiB to one run's peak.
            const double perPoint = median(rises) / double(points);
            memory = QByteArray::number(median(rises) / (1024 * 1024), 'f', 1) + " MiB over the start, "
                + QByteArray::number(perPoint, 'f', 2) + " B per point (worst run "
                + QByteArray::number(double(worstRise) / double(points), 'f', 2)
                + "; target <= 17: " + verdict(perPoint <= 17.0) + ")";
        } else if (worstRise >= 0) {
            memory = "peak " + QByteArray::number(double(worstRise) / (1024 * 1024), 'f', 1) + " MiB over the start";
        }
        QByteArray speed;
        if (points >= million) {
            const double perMillion = mid / (double(points) / mega);
            if (firstPerMillion == 0.0)
                firstPerMillion = perMillion;
            speed = ", " + QByteArray::number(perMillion, 'f', 3) + " s per million points ("
                + QByteArray::number(perMillion / firstPerMillion, 'f', 2) + "x the first's)";
        }
        std::printf("  %s, %lld points: %s; median %.3f s (%.3f-%.3f, %d runs)%s\n", qPrintable(kinds[i].name),
                    points, memory.constData(), mid, low, high, int(seconds.size()), speed.constData());
    }
}

// Loads of each file through ScanFile, as the window does.
void benchLoading(const QStringList &paths, int repeat)
{
    QVector<LoadKind> kinds;
    for (const QString &path : paths)
        kinds.append({QFileInfo(path).fileName(), {QStringLiteral("--load-only"), path}});
    benchLoads(kinds, repeat);
}

int loadOnly(const QString &path)
{
    const qint64 before = currentResidentBytes();
    QElapsedTimer timer;
    timer.start();
    ScanSet scan;
    ScanFile(0, 1).read(path, scan.points);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const qint64 peak = peakResidentBytes();
    const qint64 rise = before < 0 || peak < 0 ? -1 : std::max<qint64>(peak - before, 0);
    std::printf("%lld %lld %.6f\n", qint64(scan.points.size()), rise, seconds);
    return 0;
}

// One line of 100 MB: a number, then a single field of digits (the Y column) with one character
// in its middle, an "é" or, for the ASCII twin, an "x".
QString longLineFile(const QDir &dir, bool ascii)
{
    const QString path = dir.filePath(ascii ? QStringLiteral("line-100mb-ascii.dat") : QStringLiteral("line-100mb-utf8.dat"));
    if (QFileInfo::exists(path))
        return path;
    std::printf("writing %s ...\n", qPrintable(path));
    std::fflush(stdout);
    QFile file(path);
    const QByteArray digits(1024 * 1024, '9');
    bool written = file.open(QIODevice::WriteOnly) && file.write("1.5 ") > 0;
    for (int i = 0; written && i < 100; ++i) {
        written = file.write(digits) == digits.size();
        if (i == 49)
            written = written && file.write(ascii ? "x" : "\xc3\xa9") > 0;
    }
    if (!written || file.write("\n") != 1)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file of another shape: the given first lines, then the lines of body (a SyntheticScan file),
// so that the first block of the file is unlike the rest, as in real files whose first values are
// smaller or whose header is long.
QString shapedFile(const QDir &dir, const QString &body, const QString &name, const QByteArray &first)
{
    const QString path = dir.filePath(name);
    if (QFileInfo::exists(path))
        return path;
    std::printf("writing %s ...\n", qPrintable(path));
    std::fflush(stdout);
    QFile in(body);
    QFile out(path);
    bool written = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly) && out.write(first) == first.size();
    while (written && !in.atEnd()) {
        const QByteArray piece = in.read(1 << 20);
        written = !piece.isEmpty() && out.write(piece) == piece.size();
    }
    if (!written || !out.flush())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The shapes of file whose first lines mislead an estimate from them: short lines (small values),
// long lines, a long header, and CR LF line ends; each followed by the 10M-line file.
QStringList shapedFiles(const QDir &dir, const QString &body)
{
    constexpr int lines = 30000;
    QByteArray longLine = "8800.0000\t57238.1 51986.7";
    for (int i = 0; i < 12; ++i)
        longLine += " 0.0000000000";
    QByteArray header;
    for (int i = 0; header.size() < (2 << 20); ++i)
        header += "# a header line of the kind instruments write, number " + QByteArray::number(i) + " of many\n";
    return {shapedFile(dir, body, QStringLiteral("short-first-lines.dat"), QByteArray("1 2\n").repeated(lines)),
            shapedFile(dir, body, QStringLiteral("long-first-lines.dat"), (longLine + '\n').repeated(lines)),
            shapedFile(dir, body, QStringLiteral("long-header.dat"), header),
            shapedFile(dir, body, QStringLiteral("crlf-first.dat"), QByteArray("8800.0000\t57238.1 51986.7\r\n").repeated(lines))};
}

#if defined(MARLOVEX_RATIO_PROGRAM)

const QString ratioProgram = QStringLiteral(MARLOVEX_RATIO_PROGRAM);
const QString qtCoreProgram = QStringLiteral(MARLOVEX_QTCORE_PROGRAM);

// Seconds for runs starts of the program one after another as a script starts it (a shell's fork
// and exec, output discarded); negative when a run fails.
double startBatch(const QString &program, const QStringList &arguments, int runs)
{
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    const QString loop = QStringLiteral("i=0; while [ $i -lt %1 ]; do \"$0\" \"$@\" >/dev/null || exit 1; i=$((i + 1)); done")
                             .arg(runs);
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), loop, program} + arguments);
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
        return -1.0;
    return double(timer.nsecsElapsed()) / 1e9;
}

// The shared objects the dynamic loader maps for one run (glibc's LD_DEBUG=files), the program's
// own and any module loaded on demand included; empty where the loader says nothing.
QStringList mappedObjects(const QString &program, const QStringList &arguments)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    child.setProcessEnvironment(environment);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(program, arguments);
    if (!child.waitForFinished(-1))
        return {};
    static const QRegularExpression mapped(QStringLiteral("file=(\\S+) +\\[0\\]; +generating link map"));
    QStringList names;
    QRegularExpressionMatchIterator found = mapped.globalMatch(QString::fromLocal8Bit(child.readAllStandardError()));
    while (found.hasNext()) {
        const QString name = QFileInfo(found.next().captured(1)).fileName();
        if (!names.contains(name))
            names.append(name);
    }
    names.sort();
    return names;
}

// The instructions one run executes in user space, the dynamic loader's included, as valgrind's
// callgrind counts them: what the machine's load does not change. -1 without valgrind.
qint64 instructions(const QString &program, const QStringList &arguments)
{
    QProcess child;
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(QStringLiteral("valgrind"),
                QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=/dev/null"), program}
                    + arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    static const QRegularExpression collected(QStringLiteral("Collected : (\\d+)"));
    const QRegularExpressionMatch match = collected.match(QString::fromLocal8Bit(child.readAllStandardError()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// marlovex-ratio's start-up, --version and a text run of the example pair, against a program that
// starts Qt Core and nothing else: wall time of 20 starts in a row, in alternating pairs, and
// the instructions of one start; then the shared objects each maps.
void benchStartup(int pairs)
{
    constexpr int starts = 20;
    const QStringList textRun{QStringLiteral(MARLOVEX_EXAMPLES "/low_energy.dat"),
                              QStringLiteral(MARLOVEX_EXAMPLES "/high_energy.dat")};
    const QTemporaryDir pictures;
    const QStringList paintingRun = QStringList{QStringLiteral("--png"), pictures.filePath(QStringLiteral("plot.png"))}
        + textRun;
    const auto qtCore = [&]() { return startBatch(qtCoreProgram, {}, starts); };
    const struct
    {
        const char *what;
        QStringList arguments;
    } runs[] = {{"--version, 20 starts", {QStringLiteral("--version")}},
                {"the example pair's result line, 20 starts", textRun}};
    for (const auto &run : runs)
        comparePairs(run.what, pairs, "marlovex-ratio", [&]() { return startBatch(ratioProgram, run.arguments, starts); },
                     "Qt Core only", qtCore, 1.0 / 1.2, true);
    const qint64 coreInstructions = instructions(qtCoreProgram, {});
    if (coreInstructions > 0) {
        std::printf("  instructions of one start (callgrind, user space): Qt Core only %lld", coreInstructions);
        for (const auto &run : runs) {
            const qint64 ours = instructions(ratioProgram, run.arguments);
            std::printf("; %s %lld (%.2fx)", qPrintable(run.arguments.constFirst()), ours,
                        double(ours) / double(coreInstructions));
        }
        std::printf("\n");
    } else {
        std::printf("  (no valgrind: instructions not counted)\n");
    }
    const QStringList text = mappedObjects(ratioProgram, textRun);
    const QStringList core = mappedObjects(qtCoreProgram, {});
    const QStringList painting = mappedObjects(ratioProgram, paintingRun);
    if (text.isEmpty()) {
        std::printf("  (the dynamic loader does not list what it maps here)\n");
        return;
    }
    QStringList beyond;
    for (const QString &name : text) {
        if (!core.contains(name))
            beyond.append(name);
    }
    std::printf("  shared objects mapped: a text run %d, the Qt Core-only program %d, a run with --png %d\n"
                "  a text run maps: %s\n  of which the Qt Core-only program maps none: %s\n",
                int(text.size()), int(core.size()), int(painting.size()), qPrintable(text.join(QLatin1Char(' '))),
                beyond.isEmpty() ? "(none)" : qPrintable(beyond.join(QLatin1Char(' '))));
}

// This build's marlovex-ratio against another build's (the Qt 5 build's, when this one is on Qt 6):
// a text run of the example pair, 20 starts in a row, in alternating pairs, against the target of
// at most 1.2 times the other's time.
void benchStartupAgainst(const QString &other, int pairs)
{
    constexpr int starts = 20;
    const QStringList textRun{QStringLiteral(MARLOVEX_EXAMPLES "/low_energy.dat"),
                              QStringLiteral(MARLOVEX_EXAMPLES "/high_energy.dat")};
    const QByteArray ours = "Qt " QT_VERSION_STR;
    comparePairs("the example pair's result line, 20 starts", pairs, ours.constData(),
                 [&]() { return startBatch(ratioProgram, textRun, starts); }, "the other build",
                 [&]() { return startBatch(other, textRun, starts); }, 1.0 / 1.2, true);
}

// The child side of a command-line job: marlovex-ratio's whole run, in this process, on LOW (X 0,
// Y 1) and HIGH (X 0, Y 2), paired by index or by X. Prints the points of both scans, the rise of
// the peak resident memory and the seconds, as loadOnly does.
int ratioJob(const QString &pairing, const QString &low, const QString &high)
{
    const qint64 before = currentResidentBytes();
    QElapsedTimer timer;
    timer.start();
    QStringList arguments{QStringLiteral("marlovex-ratio"), QStringLiteral("--json"), QStringLiteral("--high-y"),
                          QStringLiteral("2"), QStringLiteral("--pair-by"), pairing, low, high};
    QString output;
    QString errors;
    int status = 0;
    {
        QTextStream out(&output);
        QTextStream err(&errors);
        status = RatioCommand(arguments).exec(out, err);
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const qint64 peak = peakResidentBytes();
    if (status != 0) {
        std::fprintf(stderr, "%s", qPrintable(errors));
        return 1;
    }
    const QJsonObject result = QJsonDocument::fromJson(output.toUtf8()).object();
    const qint64 points = qint64(result.value(QStringLiteral("lowPoints")).toDouble())
        + qint64(result.value(QStringLiteral("highPoints")).toDouble());
    const qint64 rise = before < 0 || peak < 0 ? -1 : std::max<qint64>(peak - before, 0);
    std::printf("%lld %lld %.6f\n", points, rise, seconds);
    return 0;
}

// marlovex-ratio's whole job on each file against itself (Y columns 1 and 2): its peak memory per
// point of both scans, by index and by X, and pairing by X against pairing by index.
void benchRatioJobs(const QStringList &paths, int pairs)
{
    QVector<LoadKind> kinds;
    for (const QString &path : paths) {
        for (const char *pairing : {"index", "x"})
            kinds.append({QStringLiteral("%1 with itself, paired by %2").arg(QFileInfo(path).fileName(), QLatin1String(pairing)),
                          {QStringLiteral("--ratio-job"), QLatin1String(pairing), path, path}});
    }
    benchLoads(kinds, pairs);
    const QString &path = paths.constFirst();
    const auto job = [&path](const char *pairing) {
        return [&path, pairing]() {
            return timedChild({QStringLiteral("--ratio-job"), QLatin1String(pairing), path, path});
        };
    };
    comparePairs(qPrintable(QFileInfo(path).fileName() + QStringLiteral(", the whole job")), pairs, "by X", job("x"),
                 "by index", job("index"), 1.0 / 1.2, true);
}

#endif

} // namespace

int main(int argc, char *argv[])
{
    // Painting goes into images only; no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times Marlovex's scan reading, painting, per-point messages and "
                                                    "memory against their targets, in alternating pairs."));
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keep the generated files in <dir> and reuse them."),
                                     QStringLiteral("dir"));
    const QCommandLineOption pairs(QStringLiteral("pairs"), QStringLiteral("Pairs per comparison (at least 5)."),
                                   QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption memory64m(QStringLiteral("memory-64m"),
                                       QStringLiteral("Also load a 64M-line file (1.7 GB) and report its peak memory."));
    const QCommandLineOption largeScan(QStringLiteral("large-scan"),
                                       QStringLiteral("Only load a 200M-line file (about 3 GB) and give its maximum, "
                                                      "with the peak memory per point, and time marlovex-ratio's "
                                                      "start-up against <program>, another build's."),
                                       QStringLiteral("program"));
    const QCommandLineOption python(QStringLiteral("python"),
                                    QStringLiteral("A python3 with numpy, to compare numpy.loadtxt."),
                                    QStringLiteral("program"));
    const QCommandLineOption generateOnly(QStringLiteral("generate-only"),
                                          QStringLiteral("Only write the files into --data-dir."));
    const QCommandLineOption load(QStringLiteral("load-only"),
                                  QStringLiteral("Internal: load <file> and print its points and peak memory."),
                                  QStringLiteral("file"));
    const QCommandLineOption read(QStringLiteral("read"), QStringLiteral("Internal: read a file the <mode> way."),
                                  QStringLiteral("mode"));
    const QCommandLineOption messages(QStringLiteral("messages"),
                                      QStringLiteral("Internal: write per-point messages the <mode> way."),
                                      QStringLiteral("mode"));
    const QCommandLineOption floorJobOption(QStringLiteral("floor-job"),
                                            QStringLiteral("Internal: the whole job's floor on <threads> threads on LOW HIGH."),
                                            QStringLiteral("threads"));
    const QCommandLineOption ratioJobOption(QStringLiteral("ratio-job"),
                                            QStringLiteral("Internal: run marlovex-ratio paired by <pairing> on LOW HIGH."),
                                            QStringLiteral("pairing"));
    parser.addOptions({dataDir, pairs, memory64m, largeScan, python, generateOnly, load, read, messages, ratioJobOption,
                       floorJobOption});
    parser.addPositionalArgument(QStringLiteral("args"), QStringLiteral("Internal."));
    parser.process(app);

    if (parser.isSet(load))
        return loadOnly(parser.value(load));
    if (parser.isSet(read))
        return readOnly(parser.value(read), parser.positionalArguments().value(0));
    if (parser.isSet(messages))
        return writeMessages(parser.value(messages), parser.positionalArguments().value(0).toInt());
    if (parser.isSet(floorJobOption))
        return floorJob(std::max(1, parser.value(floorJobOption).toInt()), parser.positionalArguments().value(0),
                        parser.positionalArguments().value(1));
#if defined(MARLOVEX_RATIO_PROGRAM)
    if (parser.isSet(ratioJobOption))
        return ratioJob(parser.value(ratioJobOption), parser.positionalArguments().value(0),
                        parser.positionalArguments().value(1));
#endif

    QTemporaryDir temporary;
    const QDir dir(parser.isSet(dataDir) ? parser.value(dataDir) : temporary.path());
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        qFatal("cannot create %s", qPrintable(dir.path()));
    const int runs = std::max(5, parser.value(pairs).toInt());
#if defined(MARLOVEX_RATIO_PROGRAM)
    if (parser.isSet(largeScan)) {
        // Past the 134,217,726 points a Qt 5 vector holds.
        const QString file200m = scanFile(dir, 200 * million);
        if (parser.isSet(generateOnly))
            return 0;
        std::printf("\nA scan of 200M points on Qt %s: loaded as the window loads it, then marlovex-ratio's whole job\n"
                    "on it against itself (both scans' points counted), each in a process of its own\n", QT_VERSION_STR);
        benchLoading({file200m}, runs);
        QVector<LoadKind> job{{QStringLiteral("%1 with itself, paired by index").arg(QFileInfo(file200m).fileName()),
                               {QStringLiteral("--ratio-job"), QStringLiteral("index"), file200m, file200m}}};
        benchLoads(job, runs);
        std::printf("\nmarlovex-ratio's start-up on Qt %s against the other build's\n", QT_VERSION_STR);
        benchStartupAgainst(parser.value(largeScan), runs);
        return 0;
    }
#endif
    const QString file1m = scanFile(dir, million);
    const QString file10m = scanFile(dir, 10 * million);
    const QString file64m = parser.isSet(memory64m) ? scanFile(dir, 64 * million) : QString();
    const QString lineAscii = longLineFile(dir, true);
    const QString lineUtf8 = longLineFile(dir, false);
    const QStringList shapes = shapedFiles(dir, file10m);
    if (parser.isSet(generateOnly))
        return 0;

    std::printf("\nMarlovex benchmark: each comparison times both sides in %d alternating pairs and gives the median\n"
                "ratio with its spread. Load average at start %s, %d processors\n",
                runs, qPrintable(loadAverage()), QThread::idealThreadCount());
    const QString numpy = parser.value(python);
    if (numpy.isEmpty())
        std::printf("(no python3 with numpy given: numpy.loadtxt is not compared)\n");

    std::printf("\nReading columns 0 and 1 through ScanFile, as the window does (fast), each run in a process of its own\n");
    benchReading(file1m, runs, numpy, true);
    benchReading(file10m, runs, numpy, false);

    std::printf("\nReading with a column expression, as marlovex-ratio --low-y '$1/$2' does\n");
    benchExpression(file10m, runs);

    std::printf("\nPainting into a QImage\n");
    benchPainting(file1m, runs);

    std::printf("\nPer-point debug messages\n");
    benchMessages(dir, runs);

    std::printf("\nLoading through ScanFile as the window does, each load in a process of its own: peak resident\n"
                "memory above the process's before the load (median and worst run), and the load's time\n");
    QStringList scans{file1m, file10m};
    if (!file64m.isEmpty())
        scans << file64m;
    benchLoading(scans, runs);
    std::printf("\nThe same for files whose first lines are unlike the rest, followed by the 10M lines\n");
    benchLoading(shapes, runs);
    std::printf("\nOne line of 100 MB whose Y field is all but 4 bytes of it, ASCII and with one non-ASCII character\n");
    benchLoading({lineAscii, lineUtf8}, runs);
#if defined(MARLOVEX_RATIO_PROGRAM)
    std::printf("\nmarlovex-ratio's start-up, each start a process of its own, against a program that starts Qt Core\n"
                "and nothing else\n");
    benchStartup(runs);
    std::printf("\nmarlovex-ratio's whole job (reading both scans, pairing, the maximum and the diagnostics) in a\n"
                "process of its own: the peak resident memory above the process's before it, per point of both\n"
                "scans, and pairing by X against pairing by index\n");
    QStringList jobs{file10m};
    if (!file64m.isEmpty())
        jobs << file64m;
    benchRatioJobs(jobs, runs);
#endif
    return 0;
}
