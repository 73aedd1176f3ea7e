// Times the reading of scan files and the painting of a million-point plot, each the plain way
// and the fast way, and the peak memory of a load. Run through scripts/bench in a Release build.

#include "ChCoord.h"
#include "PeakMemory.h"
#include "PointDifference.h"
#include "ScanFiles.h"
#include "ScanPlot.h"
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

// Loads the file with the fast reader in a process of its own, so that nothing else counts
// towards its peak.
void benchMemory(const QString &path, qint64 lines)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-only"), path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::printf("  %lldM points: the loading process failed\n", lines / million);
        return;
    }
    const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
    const qint64 points = fields.value(0).toLongLong();
    const qint64 peak = fields.value(1).toLongLong();
    const double target = (2.0 * 16 * double(points) + 64 * 1024 * 1024) / (1024 * 1024);
    if (peak < 0) {
        std::printf("  %lld points: peak resident memory not available here\n", points);
        return;
    }
    const double mib = double(peak) / (1024 * 1024);
    std::printf("  %lldM points: peak resident %.0f MiB; target <= 2 x 16 B x points + 64 MiB = %.0f MiB: %s "
                "(%.2f of the target)\n",
                points / million, mib, target, verdict(mib <= target), mib / target);
}

int loadOnly(const QString &path)
{
    const QVector<QPointF> points = readScanFilePoints(path, 0, 1);
    std::printf("%d %lld\n", points.size(), peakResidentBytes());
    return 0;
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
    const QCommandLineOption memory10m(QStringLiteral("memory-10m"),
                                       QStringLiteral("Also load a 10M-line file and report its peak memory."));
    const QCommandLineOption numpy(QStringLiteral("numpy-seconds"),
                                   QStringLiteral("numpy.loadtxt's time on the 1M-line file, for comparison."),
                                   QStringLiteral("seconds"));
    const QCommandLineOption generateOnly(QStringLiteral("generate-only"),
                                          QStringLiteral("Only write the files into --data-dir."));
    const QCommandLineOption load(QStringLiteral("load-only"),
                                  QStringLiteral("Internal: load <file> and print its points and peak memory."),
                                  QStringLiteral("file"));
    parser.addOptions({dataDir, repeat, memory10m, numpy, generateOnly, load});
    parser.process(app);

    if (parser.isSet(load))
        return loadOnly(parser.value(load));

    QTemporaryDir temporary;
    const QDir dir(parser.isSet(dataDir) ? parser.value(dataDir) : temporary.path());
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        qFatal("cannot create %s", qPrintable(dir.path()));
    const QString file1m = scanFile(dir, million);
    const QString file4m = scanFile(dir, 4 * million);
    const QString file10m = parser.isSet(memory10m) ? scanFile(dir, 10 * million) : QString();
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

    std::printf("\nPeak resident memory while loading with the fast reader (own process)\n");
    benchMemory(file1m, million);
    benchMemory(file4m, 4 * million);
    if (!file10m.isEmpty())
        benchMemory(file10m, 10 * million);
    return 0;
}
