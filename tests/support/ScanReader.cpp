#include "support/ScanReader.h"

#include "scan/LineSyntax.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVarLengthArray>

#include <algorithm>

namespace {

bool hasField(const QStringList &fields, int column)
{
    return column >= 0 && column < fields.size();
}

} // namespace

std::optional<QPointF> scanPointFromLine(const QString &line, int xColumn, int yColumn, ScanReadCounts *counts)
{
    return scanPointFromLine(line, PointFormula(xColumn, yColumn), counts);
}

std::optional<QPointF> scanPointFromLine(const QString &line, const PointFormula &formula, ScanReadCounts *counts)
{
    const QString simplified = line.simplified();
    if (!isScanDataLine(simplified, formula.largerColumn())) {
        if (counts && !simplified.isEmpty() && !isCommentLine(simplified))
            ++counts->shortLines;
        return std::nullopt;
    }

    const QStringList fields = scanLineFields(simplified);
    const QVector<int> &columns = formula.columns();
    // The length test lets through lines such as "1234" that have fewer fields than the columns
    // need. A made-up value would distort the ratio, so such a line gives no point.
    if (!columns.isEmpty() && (!hasField(fields, columns.constFirst()) || !hasField(fields, columns.constLast()))) {
        if (counts)
            ++counts->shortLines;
        return std::nullopt;
    }

    // Whether a field is a number is not asked for the point: anything else reads as 0. It is
    // only counted, once for a field that is both X and Y (or in both formulas).
    QVarLengthArray<double, 8> values;
    for (const int column : columns)
        values.append(scanFieldValue(fields.at(column), counts));
    return formula.point(values.constData());
}

void readScanPoints(QTextStream &stream, int xColumn, int yColumn, QVector<QPointF> &points, ScanReadCounts *counts)
{
    readScanPoints(stream, PointFormula(xColumn, yColumn), points, counts);
}

void readScanPoints(QTextStream &stream, const PointFormula &formula, QVector<QPointF> &points,
                    ScanReadCounts *counts)
{
    while (!stream.atEnd()) {
        if (const std::optional<QPointF> point = scanPointFromLine(stream.readLine(0), formula, counts))
            points.append(*point);
    }
}

QVector<QPointF> readScanPoints(QTextStream &stream, int xColumn, int yColumn)
{
    QVector<QPointF> points;
    readScanPoints(stream, xColumn, yColumn, points);
    return points;
}

bool readScanFileReference(const QString &path, int xColumn, int yColumn, QVector<QPointF> &points,
                           ScanReadCounts *counts)
{
    return readScanFileReference(path, PointFormula(xColumn, yColumn), points, counts);
}

bool readScanFileReference(const QString &path, const PointFormula &formula, QVector<QPointF> &points,
                           ScanReadCounts *counts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    readScanPoints(stream, formula, points, counts);
    return true;
}
