#include "scan/LineSyntax.h"

#include "scan/ScanReadCounts.h"

#include <QRegExp>

namespace {

// Built once: the pattern is the same for every line. QString::split works on its own copy, so
// sharing a const instance is safe.
const QRegExp &fieldSeparator()
{
    static const QRegExp separator(QStringLiteral("\\s+"), Qt::CaseSensitive, QRegExp::RegExp);
    return separator;
}

} // namespace

bool isCommentLine(const QString &simplified)
{
    return simplified.startsWith(QLatin1Char(commentMarker));
}

bool isScanDataLine(const QString &simplified, int largerColumn)
{
    return simplified.length() > largerColumn && !isCommentLine(simplified);
}

QStringList scanLineFields(const QString &simplified)
{
    return simplified.split(fieldSeparator(), Qt::KeepEmptyParts);
}

double scanFieldValue(const QString &field, ScanReadCounts *counts)
{
    if (!counts)
        return field.toDouble();
    bool number = false;
    const double value = field.toDouble(&number);
    counts->countField(number, value);
    return value;
}
