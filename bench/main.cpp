// Times the reading of scan files and the painting of a million-point plot, each the plain way
// and the fast way, and the peak memory of a load. Run through scripts/bench in a Release build.

#include "ChCoord.h"
#include "PeakMemory.h"
#include "PointDifference.h"
#include "ScanFiles.h"
#include "ScanPlot.h"
#include "ScanFile.h"
#include "ScanSet.h"
#include "SyntheticScan.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr qint64 million = 1000000;
constexpr double mega = 1e6;

// The best of repeat runs, in seconds: on a shared machine the fastest run is the least
// disturbed one.
double bestSeconds(int repeat, const std::function<void()> &run)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

const char *verdict(bool met)
{
    return met ? "met" : "NOT met";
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

// Reference and fast reader on one file; the fast time, for the comparison with numpy.
double benchReading(const QString &path, qint64 lines, int repeat)
{
    const double megabytes = double(QFileInfo(path).size()) / mega;
    QVector<QPointF> reference, fast;
    const double slow = bestSeconds(repeat, [&] { reference = readReferencePoints(path, 0, 1); });
    const double quick = bestSeconds(repeat, [&] { fast = readScanFilePoints(path, 0, 1); });
    const bool same = reference.size() == lines && pointDifference(reference, fast).isEmpty();
    // The target is set on the 1M-line file.
    const QByteArray target = lines == million
        ? QByteArray(" (target >= 10x: ") + verdict(slow / quick >= 10) + ')'
        : QByteArray();
    std::printf("  %lldM lines, %.1f MB: reference %.3f s (%.1f MB/s), fast %.3f s (%.1f MB/s): %.1fx%s%s\n",
                lines / million, megabytes, slow, megabytes / slow, quick, megabytes / quick, slow / quick,
                target.constData(), same ? "" : "  POINTS DIFFER");
    return quick;
}

void benchPainting(const QString &path, int repeat)
{
    ScanSet low{true, readScanFilePoints(path, 0, 1)};
    ScanSet high{true, readScanFilePoints(path, 0, 2)};
    const ScanPlotColors colors = ScanPlotColors::defaults();
    auto paint = [&](LineDrawing drawing, bool clipped) {
        QImage image(800, 600, QImage::Format_RGB32);
        QPainter painter(&image);
        if (clipped)
            painter.setClipRect(image.rect());
        ChCoord coord;
        paintScanPlot(&painter, 800, 600, low, high, colors, coord, drawing);
        painter.end();
        return image;
    };
    QImage perSegment, clipped, merged;
    const double slow = bestSeconds(repeat, [&] { perSegment = paint(LineDrawing::PerSegment, false); });
    const double slowClipped = bestSeconds(repeat, [&] { clipped = paint(LineDrawing::PerSegment, true); });
    const double quick = bestSeconds(repeat, [&] { merged = paint(LineDrawing::Merged, false); });
    std::printf("  per segment %.4f s, merged %.4f s: %.1fx (target >= 30x: %s); pixels %s\n", slow, quick,
                slow / quick, verdict(slow / quick >= 30), perSegment == merged ? "identical" : "DIFFER");
    std::printf("  per segment under setClipRect(rect()) alone: %.4f s, %.2fx the plain per-segment speed; "
                "pixels %s\n",
                slowClipped, slow / slowClipped, perSegment == clipped ? "identical" : "DIFFER");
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

LoadRun loadInChild(const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-only"), path});
    LoadRun run;
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return run;
    const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
    run.points = fields.value(0).toLongLong();
    run.peakRise = fields.value(1).toLongLong();
    run.seconds = fields.value(2).toDouble();
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Loads each file through ScanFile, as the window does, repeat times, the files taking turns so
// that a busy moment of the machine spreads over all of them. Prints the peak memory per point
// against the target of 17 bytes and the load time per million points, whose constancy from
// file to file shows that loading is linear.
void benchLoading(const QStringList &paths, int repeat)
{
    std::vector<std::vector<LoadRun>> runs(size_t(paths.size()));
    for (int r = 0; r < repeat; ++r) {
        for (int i = 0; i < paths.size(); ++i)
            runs[size_t(i)].push_back(loadInChild(paths[i]));
    }
    double firstPerMillion = 0.0;
    for (int i = 0; i < paths.size(); ++i) {
        const std::vector<LoadRun> &fileRuns = runs[size_t(i)];
        qint64 points = -1;
        qint64 worstRise = -1;
        std::vector<double> seconds;
        for (const LoadRun &run : fileRuns) {
            points = run.points;
            worstRise = std::max(worstRise, run.peakRise);
            seconds.push_back(run.seconds);
        }
        if (points < 0 || std::any_of(fileRuns.begin(), fileRuns.end(), [](const LoadRun &run) { return run.points < 0; })) {
            std::printf("  %s: the loading process failed\n", qPrintable(QFileInfo(paths[i]).fileName()));
            continue;
        }
        const double mid = median(seconds);
        const double low = *std::min_element(seconds.begin(), seconds.end());
        const double high = *std::max_element(seconds.begin(), seconds.end());
        QByteArray memory = "peak memory not available here";
        if (worstRise >= 0 && points >= million) {
            const double perPoint = double(worstRise) / double(points);
            memory = QByteArray::number(double(worstRise) / (1024 * 1024), 'f', 0) + " MiB over the start, "
                + QByteArray::number(perPoint, 'f', 2) + " B per point (target <= 17: " + verdict(perPoint <= 17.0)
                + ")";
        } else if (worstRise >= 0) {
            memory = "peak " + QByteArray::number(double(worstRise) / (1024 * 1024), 'f', 1) + " MiB over the start";
        }
        QByteArray speed;
        if (points >= million) {
            const double perMillion = mid / (double(points) / mega);
            if (firstPerMillion == 0.0)
                firstPerMillion = perMillion;
            speed = ", " + QByteArray::number(perMillion, 'f', 3) + " s per million points ("
                + QByteArray::number(perMillion / firstPerMillion, 'f', 2) + "x the first file's)";
        }
        std::printf("  %s, %lld points: %s; load median %.3f s (%.3f-%.3f, %d runs)%s\n",
                    qPrintable(QFileInfo(paths[i]).fileName()), points, memory.constData(), mid, low, high,
                    int(seconds.size()), speed.constData());
    }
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
    std::printf("%d %lld %.6f\n", scan.points.size(), rise, seconds);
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

} // namespace

int main(int argc, char *argv[])
{
    // Painting goes into images only; no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times Marlovex's scan reading and painting."));
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keep the generated files in <dir> and reuse them."),
                                     QStringLiteral("dir"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs per timing, the best counts."),
                                    QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption memory64m(QStringLiteral("memory-64m"),
                                       QStringLiteral("Also load a 64M-line file (1.7 GB) and report its peak memory."));
    const QCommandLineOption numpy(QStringLiteral("numpy-seconds"),
                                   QStringLiteral("numpy.loadtxt's time on the 1M-line file, for comparison."),
                                   QStringLiteral("seconds"));
    const QCommandLineOption generateOnly(QStringLiteral("generate-only"),
                                          QStringLiteral("Only write the files into --data-dir."));
    const QCommandLineOption load(QStringLiteral("load-only"),
                                  QStringLiteral("Internal: load <file> and print its points and peak memory."),
                                  QStringLiteral("file"));
    parser.addOptions({dataDir, repeat, memory64m, numpy, generateOnly, load});
    parser.process(app);

    if (parser.isSet(load))
        return loadOnly(parser.value(load));

    QTemporaryDir temporary;
    const QDir dir(parser.isSet(dataDir) ? parser.value(dataDir) : temporary.path());
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        qFatal("cannot create %s", qPrintable(dir.path()));
    const QString file1m = scanFile(dir, million);
    const QString file4m = scanFile(dir, 4 * million);
    const QString file10m = scanFile(dir, 10 * million);
    const QString file64m = parser.isSet(memory64m) ? scanFile(dir, 64 * million) : QString();
    const QString lineAscii = longLineFile(dir, true);
    const QString lineUtf8 = longLineFile(dir, false);
    if (parser.isSet(generateOnly))
        return 0;

    const int runs = std::max(1, parser.value(repeat).toInt());
    std::printf("\nMarlovex benchmark, best of %d runs per timing; load average at start %s, %d processors\n",
                runs, qPrintable(loadAverage()), QThread::idealThreadCount());
    std::printf("\nReading columns 0 and 1 (QTextStream + readScanPoints against FastScanReader)\n");
    const double fast1m = benchReading(file1m, million, runs);
    if (parser.isSet(numpy)) {
        const double seconds = parser.value(numpy).toDouble();
        std::printf("  1M lines: numpy.loadtxt %.3f s; fast reader %.1fx numpy (target >= 2x: %s)\n", seconds,
                    seconds / fast1m, verdict(seconds / fast1m >= 2));
    } else {
        std::printf("  1M lines: numpy.loadtxt not measured\n");
    }
    benchReading(file4m, 4 * million, runs);

    std::printf("\nPainting two 1M-point scans and their ratio at 800 x 600 into a QImage\n");
    benchPainting(file1m, runs);

    std::printf("\nLoading through ScanFile as the window does, each load in a process of its own: peak resident\n"
                "memory above the process's before the load (the worst run), and the load's time\n");
    QStringList scans{file1m, file10m};
    if (!file64m.isEmpty())
        scans << file64m;
    benchLoading(scans, runs);
    std::printf("\nOne line of 100 MB whose Y field is all but 4 bytes of it, ASCII and with one non-ASCII character\n");
    benchLoading({lineAscii, lineUtf8}, runs);
    return 0;
}
