#pragma once

#include <QByteArray>
#include <QString>

class QRandomGenerator;

// Scan files and fields made to break a reader, drawn from a random generator, so that the same
// seed always gives the same bytes. The readers must give the toolkit pipeline's points and
// counts for every one of them, and the window must go on.
namespace HostileScan {

struct Options
{
    // Broken UTF-8 sequences among the pieces. The toolkit decodes one that straddles the edge of
    // its 16 KiB read block inconsistently, so only files below that size should hold them.
    bool brokenUtf8 = true;
};

// Lines of hostile pieces: white space of every kind (vertical tab, no-break and ideographic
// spaces, NEL), carriage returns anywhere, odd numbers (signs, bare exponents, overflow,
// underflow, denormals, a Unicode minus, a decimal comma), names (nan, inf), comment marks, NUL
// and control bytes, a byte-order mark inside a line, now and then a field of a thousand digits or
// a line of tens of thousands of spaces, and broken UTF-8 as the options say. Some files start
// with a byte-order mark, some lines end in CR LF, and the last line may have no line feed.
QByteArray lines(QRandomGenerator &random, int count, const Options &options = {});

// size bytes of every value, NUL and line feeds included.
QByteArray bytes(QRandomGenerator &random, int size);

// One field of a number's characters, up to a few thousand: mostly plain decimal numbers with
// signs, runs of leading zeros, points and exponents far beyond a double's range, some with one
// character more that makes them text.
QString numberField(QRandomGenerator &random);

} // namespace HostileScan
