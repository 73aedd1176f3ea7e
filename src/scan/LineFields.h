#pragma once

#include "scan/FieldNumber.h"
#include "scan/PointFormula.h"
#include "scan/ScanReadCounts.h"

#include <QPointF>

#include <optional>
#include <vector>

class QChar;

// One line of a scan file taken in pieces, in memory bounded by the chosen fields and not by the
// line: it gives the point that simplifying the whole line, splitting it on white space and
// converting the fields of the formula's columns would give. Carriage returns are skipped, as the
// text stream drops them; white space is what QChar::isSpace says.
class LineFields
{
public:
    // The formula must outlive the object.
    explicit LineFields(const PointFormula &formula);

    // Where finish counts short lines and fields that read as 0 without being numbers, as
    // readScanPoints counts them; nullptr, the default, counts nothing.
    void setCounts(ScanReadCounts *counts) { this->counts = counts; }

    // Characters of the line as bytes below 0x80, or as decoded text.
    void add(const char *begin, const char *end);
    void add(const QChar *begin, const QChar *end);

    // Nothing more of this line can change its point: the rest need not be read.
    bool decided() const { return done; }

    // Ends the line: its point, if it is a data line. The next character starts a new line.
    std::optional<QPointF> finish();

private:
    template <typename Char>
    void addCharacters(const Char *begin, const Char *end);
    // Returns false when the line is decided at this field's start.
    bool startField(ushort first);

    const PointFormula &formula;
    // The larger column number: the last field a line needs, and the length a data line exceeds.
    int largerColumn = 1;

    int fields = 0; // fields begun so far
    int length = 0; // length of the simplified line so far, counted up to largerColumn + 1
    bool inField = false;
    bool comment = false;
    bool done = false;
    int nextSlot = 0; // the first of the formula's columns whose field has not begun
    FieldNumber *current = nullptr; // where the current field goes, if it is one of them
    std::vector<FieldNumber> numbers; // one for each of the formula's columns
    std::vector<double> values;
    ScanReadCounts *counts = nullptr;
};
