#include "ScanReader.h"

#include <QFile>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

namespace {

// Built once: the pattern is the same for every line. QString::split works on its own copy, so
// sharing a const instance is safe.
const QRegExp &fieldSeparator()
{
    static const QRegExp separator(QStringLiteral("\\s+"), Qt::CaseSensitive, QRegExp::RegExp);
    return separator;
}

bool isDataLine(const QString &simplified, int lengthLimit)
{
    return simplified.length() > lengthLimit && !simplified.startsWith(QLatin1Char('#'));
}

bool hasField(const QStringList &fields, int column)
{
    return column >= 0 && column < fields.size();
}

} // namespace

std::optional<QPointF> scanPointFromLine(const QString &line, int xColumn, int yColumn)
{
    const QString simplified = line.simplified();
    if (!isDataLine(simplified, std::max(xColumn, yColumn)))
        return std::nullopt;

    const QStringList fields = simplified.split(fieldSeparator(), Qt::KeepEmptyParts);
    // The length test lets through lines such as "1234" that have fewer fields than the columns
    // need. A made-up value would distort the ratio, so such a line gives no point.
    if (!hasField(fields, xColumn) || !hasField(fields, yColumn))
        return std::nullopt;

    // Whether a field is a number is not asked: anything else reads as 0.
    return QPointF(fields.at(xColumn).toDouble(), fields.at(yColumn).toDouble());
}

void readScanPoints(QTextStream &stream, int xColumn, int yColumn, QVector<QPointF> &points)
{
    while (!stream.atEnd()) {
        if (const std::optional<QPointF> point = scanPointFromLine(stream.readLine(0), xColumn, yColumn))
            points.append(*point);
    }
}

QVector<QPointF> readScanPoints(QTextStream &stream, int xColumn, int yColumn)
{
    QVector<QPointF> points;
    readScanPoints(stream, xColumn, yColumn, points);
    return points;
}

bool readScanFileReference(const QString &path, int xColumn, int yColumn, QVector<QPointF> &points)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    readScanPoints(stream, xColumn, yColumn, points);
    return true;
}
