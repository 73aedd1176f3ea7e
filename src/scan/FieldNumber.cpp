#include "scan/FieldNumber.h"

#include <QString>

void FieldNumber::clear()
{
    // The character arrays need no clearing: only what was added since is read.
    length = 0;
    number.reset();
    refused = false;
}

void FieldNumber::add(QChar c)
{
    if (length < headLength)
        head[length] = c;
    ++length;
    if (!refused)
        refused = number.take(&c, &c + 1) != &c + 1;
}

double FieldNumber::value(bool *ok) const
{
    if (length <= headLength)
        return QString(head, int(length)).toDouble(ok);
    if (refused) {
        if (ok)
            *ok = false;
        return 0.0; // what the toolkit gives for anything that is no number
    }
    return DecimalField::reducedValue(number, ok);
}
