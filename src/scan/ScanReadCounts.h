#pragma once

#include <QtGlobal>

// What a reading of scan data skipped or could not take as written, counted on request by the
// readers (FastScanReader::setCounts, ScanFile::setCounts, the tests' reference reader); they
// never change a point for it. Counts add up over every reading handed the same record.
struct ScanReadCounts
{
    // Fields at the X or Y column (or at a column an expression of them refers to) that the
    // toolkit's number conversion rejects and that therefore read as 0: text that is no number,
    // and numbers too small for a double. A field that is both the X and the Y field, or that an
    // expression takes more than once, counts once. Overflow reads as an infinity, not as 0,
    // and is not counted.
    qint64 nonNumeric = 0;
    // Lines that, once simplified, are neither empty nor begin with "#" and still give no point:
    // too short for the larger column number, or without a field at the X or the Y column.
    qint64 shortLines = 0;

    // Counts a field at the X or Y column that the conversion gave value for, number saying
    // whether it took the field as one: a rejected field that reads as 0 is non-numeric.
    void countField(bool number, double value)
    {
        if (!number && value == 0.0)
            ++nonNumeric;
    }

    ScanReadCounts &operator+=(const ScanReadCounts &other)
    {
        nonNumeric += other.nonNumeric;
        shortLines += other.shortLines;
        return *this;
    }
};
