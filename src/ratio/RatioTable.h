#pragma once

#include <QByteArray>

class QIODevice;
class RatioPairs;
struct RatioMaximum;

// The whole ratio curve as tab-separated text: a header line
//   # index<TAB>lowX<TAB>lowY<TAB>highX<TAB>highY<TAB>ratio
// then one line per pair, in the low scan's order, each ending in a line feed. Paired by X, the
// high X is the low X and the high Y the interpolated one. The ratio is the one the window draws,
// with its floor on the high Y. The table is itself a scan file that the reader reads back
// exactly, and its header line names its columns.
class RatioTable
{
public:
    // A number as the JSON output writes it, so that it reads back to the same double: the
    // shortest digits that do, in fixed notation for a whole number below 2^64 in magnitude and in
    // the 'g' style otherwise. Where JSON has no number, the table writes nan, inf and -inf, and it
    // keeps the sign of a negative zero as -0 (the JSON output writes 0).
    static QByteArray number(double value);

    static QByteArray header();
    // The result line of a maximum with its ratio, each number as the table writes it:
    // "index<TAB>lowX<TAB>highX<TAB>ratio" and a line feed, what the window copies.
    static QByteArray resultLine(const RatioMaximum &maximum);

    // Writes the table to the device, which must be open for writing. False when a write fails
    // (the device's errorString() says why); what was written before stays written.
    static bool write(QIODevice &device, const RatioPairs &pairs);
};
