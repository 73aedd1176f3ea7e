#include "RatioRun.h"

#include "ChCoord.h"
#include "DecoratedPlot.h"
#include "FileSystem.h"
#include "MaxLabels.h"
#include "OutputFile.h"
#include "PlotFindings.h"
#include "ScanFile.h"
#include "ScanPlot.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPainter>
#include <QTextStream>

#include <cmath>

namespace {

QTextStream &failure(QTextStream &err)
{
    return err << QCoreApplication::applicationName() << ": ";
}

// JSON has no NaN or infinity; such a value is written as null.
QJsonValue jsonNumber(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

} // namespace

RatioRun::RatioRun(const RatioOptions &options)
    : options(options)
{
}

int RatioRun::exec(QTextStream &out, QTextStream &err)
{
    if (!refuseInputsAsOutputs(err))
        return RatioFailure;
    if (!readScan(0, err) || !readScan(1, err))
        return RatioFailure;

    // What the painting finds; it pairs the points both scans have.
    const PlotFindings found = PlotFindings::of(scans[0], scans[1]);
    if (!found.hasMax) {
        const Source empty = source(scans[0].points.isEmpty() ? 0 : 1);
        failure(err) << "no ratio: the " << empty.role << " scan \"" << empty.file
                     << "\" has no points (no data line with columns " << empty.x << " and " << empty.y << ")\n";
        return NoRatio;
    }
    // The picture comes first, so a run that cannot write it prints nothing.
    if (!options.png.isEmpty() && !writePicture(err))
        return RatioFailure;
    out << resultText(found);
    return RatioFound;
}

RatioRun::Source RatioRun::source(int fno) const
{
    if (fno == 0)
        return {QStringLiteral("low-energy"), options.lowFile, options.lowX, options.lowY};
    return {QStringLiteral("high-energy"), options.highFile, options.highX, options.highY};
}

bool RatioRun::readScan(int fno, QTextStream &err)
{
    const Source from = source(fno);
    ScanFile file(from.x, from.y);
    switch (file.read(from.file, scans[fno].points)) {
    case ScanFile::Status::Read:
        scans[fno].loaded = true;
        return true;
    case ScanFile::Status::CannotOpen:
        failure(err) << "cannot open the " << from.role << " scan \"" << from.file << "\": " << file.errorString()
                     << '\n';
        return false;
    case ScanFile::Status::ReadFailed:
        failure(err) << "cannot read the " << from.role << " scan \"" << from.file << "\": " << file.errorString()
                     << '\n';
        return false;
    case ScanFile::Status::OutOfMemory:
    case ScanFile::Status::TooManyPoints:
        failure(err) << "cannot load the " << from.role << " scan \"" << from.file << "\": " << file.errorString()
                     << '\n';
        return false;
    case ScanFile::Status::Canceled: // nothing here cancels
        return false;
    }
    return false;
}

bool RatioRun::refuseInputsAsOutputs(QTextStream &err) const
{
    for (int fno = 0; fno < 2; ++fno) {
        const Source from = source(fno);
        if (!options.png.isEmpty() && FileSystem::sameFile(options.png, from.file)) {
            failure(err) << "--png \"" << options.png << "\" is the " << from.role << " scan \"" << from.file
                         << "\"; an input is never overwritten\n";
            return false;
        }
    }
    return true;
}

QByteArray RatioRun::pictureBytes() const
{
    // Every image and painter is checked: a picture with parts missing is never written.
    QImage image(options.size, QImage::Format_RGB32);
    QPainter painter;
    if (image.isNull() || !painter.begin(&image))
        return QByteArray();
    const ScanPlotColors colors = ScanPlotColors::defaults();
    if (options.decorate) {
        const DecoratedPlot::Legend legend{QStringLiteral("low: ") + QFileInfo(options.lowFile).fileName(),
                                           QStringLiteral("high: ") + QFileInfo(options.highFile).fileName(),
                                           QStringLiteral("ratio low / high")};
        DecoratedPlot(options.size, legend).paint(&painter, scans[0], scans[1], colors);
    } else {
        ChCoord coord;
        paintScanPlot(&painter, image.width(), image.height(), scans[0], scans[1], colors, coord);
    }
    painter.end();

    // Encoded in memory, where only memory can run out, so that a failing file is reported
    // once, in the system's words.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? bytes : QByteArray();
}

bool RatioRun::writePicture(QTextStream &err) const
{
    const QByteArray png = pictureBytes();
    if (png.isEmpty()) {
        failure(err) << "out of memory for a picture of " << options.size.width() << 'x' << options.size.height()
                     << " pixels; \"" << options.png << "\" is left as it was\n";
        return false;
    }
    OutputFile file(options.png);
    if (!file.write(png)) {
        failure(err) << "cannot write \"" << options.png << "\": " << file.errorString() << '\n';
        return false;
    }
    return true;
}

QString RatioRun::resultText(const PlotFindings &found) const
{
    if (options.json) {
        const QJsonObject result{{QStringLiteral("index"), found.best},
                                 {QStringLiteral("lowX"), jsonNumber(found.lowX)},
                                 {QStringLiteral("highX"), jsonNumber(found.highX)},
                                 {QStringLiteral("lowPoints"), scans[0].points.size()},
                                 {QStringLiteral("highPoints"), scans[1].points.size()},
                                 {QStringLiteral("ratio"), jsonNumber(found.ratio)}};
        return QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
    }
    const MaxLabels labels = MaxLabels::of(found.best, found.lowX, found.highX);
    return labels.index + QLatin1Char('\t') + labels.lowX + QLatin1Char('\t') + labels.highX + QLatin1Char('\n');
}
