#pragma once

#include "scan/DecimalField.h"

#include <QChar>
#include <QtGlobal>

// The value of one field of a scan line, taken character by character in bounded memory, exactly
// as QString::toDouble would give it for the whole field.
//
// A field of up to headLength characters is kept as it is and handed to the toolkit's conversion.
// A longer field can only be a number when it is a plain decimal number (DecimalTokens), and every
// other long field reads as 0. Of a long number only what decides its double is kept, and its
// value comes from DecimalField::reducedValue.
class FieldNumber
{
public:
    static constexpr int headLength = 64;

    void clear();
    // One character of the field; never white space, never a carriage return.
    void add(QChar c);
    // The field's value; ok, where given, says whether the toolkit's conversion took the field
    // as a number (it does not for text, nor for a number beyond a double's range).
    double value(bool *ok = nullptr) const;

private:
    QChar head[headLength];
    qint64 length = 0;

    // The whole field, tokenized from the first character on.
    DecimalField::LongFieldTokens number;
    bool refused = false; // a character came that continues no number
};
