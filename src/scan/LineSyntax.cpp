#include "scan/LineSyntax.h"

#include "scan/ScanReadCounts.h"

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
    // Split on white space: a simplified line holds none but single spaces between its fields, so
    // splitting on the space alone gives the same fields, on every toolkit, and also where the line
    // holds a lone surrogate (a kept byte), which a regular expression would refuse as no UTF-16.
    return simplified.split(QLatin1Char(' '), Qt::KeepEmptyParts);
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
