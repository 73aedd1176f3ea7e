/*
 * Writes the pairs and the maximum as tab-separated text, each finite number with the fewest
 * digits that read back as the same double. The table is gathered row by row into a block that
 * goes to the device whenever it is full, so the text held does not grow with the number of pairs.
 */
#include "ratio/RatioTable.h"

#include "ratio/RatioMaximum.h"
#include "ratio/RatioPairs.h"

#include <QIODevice>
#include <QLocale>

#include <cmath>

namespace {

// Lines are gathered into blocks of about this size before each write.
constexpr int blockBytes = 1 << 16;

bool writeAll(QIODevice &device, const QByteArray &bytes)
{
    // A partial write counts as failure and is not continued.
    return device.write(bytes) == bytes.size();
}

} // namespace

QByteArray RatioTable::number(double value)
{
    if (std::isnan(value))
        return QByteArrayLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QByteArrayLiteral("inf") : QByteArrayLiteral("-inf");
    if (value == 0.0)
        return std::signbit(value) ? QByteArrayLiteral("-0") : QByteArrayLiteral("0");
    // The JSON writer's choice: fixed notation where the magnitude is a whole number that an
    // unsigned 64-bit integer holds.
    const double magnitude = std::fabs(value);
    // So 1000000 is written out in full, while 0.5 and 1e+20 take the 'g' format.
    const bool whole = magnitude < 18446744073709551616.0 && std::trunc(magnitude) == magnitude;
    return QByteArray::number(value, whole ? 'f' : 'g', QLocale::FloatingPointShortest);
}

QByteArray RatioTable::header()
{
    return QByteArrayLiteral("# index\tlowX\tlowY\thighX\thighY\tratio\n");
}

QByteArray RatioTable::resultLine(const RatioMaximum &maximum)
{
    // Four columns, without the two Y values of the table's rows.
    const RatioPair &at = maximum.pair;
    return QByteArray::number(at.index) + '\t' + number(at.lowX) + '\t' + number(at.highX) + '\t'
        + number(maximum.ratio) + '\n';
}

bool RatioTable::write(QIODevice &device, const RatioPairs &pairs)
{
    QByteArray block = header();
    // Size is tested only after a whole row, so a block may pass the limit by one row, which the
    // extra bytes hold.
    block.reserve(blockBytes + 256);
    const bool written = pairs.read([&](auto pairAt) {
        for (PointIndex k = 0; k < pairs.size(); ++k) {
            const RatioPair pair = pairAt(k);
            block += QByteArray::number(pair.index);
            for (const double value : {pair.lowX, pair.lowY, pair.highX, pair.highY, pair.ratio()}) {
                block += '\t';
                block += number(value);
            }
            block += '\n';
            if (block.size() >= blockBytes) {
                // Stops at the first failure; blocks already written stay in the device.
                if (!writeAll(device, block))
                    return false;
                block.clear();
            }
        }
        return true;
    });
    // Writes the remaining rows, or just the header when there are no pairs.
    return written && writeAll(device, block);
}
