#include "FastScanReader.h"

#include "FileNameCodec.h"
#include "ScanReader.h"

#include <QIODevice>
#include <QString>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr qint64 blockSize = qint64(1) << 20;
constexpr int utf8Mib = 106;
// Longer fields go through the toolkit's conversion; the direct path is for ordinary numbers.
constexpr std::ptrdiff_t longestDirectField = 40;
// The toolkit's strings hold a little under 2^30 characters (2 GiB of UTF-16 less a header);
// asked for more, it throws. Its own pipeline fails on such a line, so there is no result to
// match: a longer field reads as 0, like any field the toolkit cannot take as a number, and a
// longer line that must be decoded gives no point. The margin covers the header and the
// decoder's extra character.
constexpr std::ptrdiff_t longestToolkitText = (std::ptrdiff_t(1) << 30) - 64;

// The white space that QString::simplified and "\s" see among ASCII characters: tab, line
// feed, vertical tab, form feed, carriage return and space. A table keeps the field scan short.
struct SpaceTable
{
    bool space[256] = {};
    constexpr SpaceTable()
    {
        for (int c = '\t'; c <= '\r'; ++c)
            space[c] = true;
        space[int(' ')] = true;
    }
};
constexpr SpaceTable spaceTable;

inline bool isAsciiSpace(char c)
{
    return spaceTable.space[static_cast<unsigned char>(c)];
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Parses a plain decimal number, [+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?, when the result is a
// normal in-range double: the one case where std::from_chars and QString::toDouble agree bit for
// bit. Returns false for everything else (names such as "nan", a leading "+-", overflow,
// underflow, any other text), which the caller hands to the toolkit. std::from_chars itself
// rejects a bare exponent, a second sign and trailing text by stopping short of the end.
bool parseDecimal(const char *begin, const char *end, double &value)
{
    if (end - begin > longestDirectField)
        return false;
    const char *first = begin;
    const char *p = begin;
    if (p < end && (*p == '+' || *p == '-')) {
        if (*p == '+')
            first = p + 1; // std::from_chars takes no leading plus
        ++p;
    }
    // Only a digit or a point may start the number: this keeps out "inf", "nan" and hex forms.
    if (p == end || !(isDigit(*p) || *p == '.'))
        return false;
    const std::from_chars_result result = std::from_chars(first, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return false;
    if (value == 0.0) {
        // A zero from non-zero digits is an underflow, which the toolkit answers its own way.
        for (; p < end && *p != 'e' && *p != 'E'; ++p) {
            if (*p >= '1' && *p <= '9')
                return false;
        }
    }
    return true;
}

double fieldValue(const char *begin, const char *end)
{
    double value = 0.0;
    if (parseDecimal(begin, end, value))
        return value;
    if (end - begin > longestToolkitText)
        return 0.0;
    return QString::fromLatin1(begin, int(end - begin)).toDouble();
}

// Removes every carriage return in place, as the text stream does; returns the new end.
char *dropCarriageReturns(char *begin, char *end)
{
    char *cr = static_cast<char *>(std::memchr(begin, '\r', size_t(end - begin)));
    if (!cr)
        return end;
    return std::remove(cr, end, '\r');
}

bool isAscii(const char *begin, const char *end)
{
    // Eight bytes at a time: any byte with its top bit set makes the line non-ASCII.
    quint64 high = 0;
    const char *p = begin;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        high |= word;
    }
    for (; p < end; ++p)
        high |= static_cast<unsigned char>(*p);
    return (high & 0x8080808080808080ULL) == 0;
}

// Whether the text stream would read this device with something other than the UTF-8 decoding
// this reader does: a byte-order mark for UTF-16 or UTF-32 at the very first byte, or a local
// encoding other than UTF-8. The file-name codec counts as UTF-8: a program that keeps names'
// bytes with it still reads the contents as the window does.
bool needsToolkitDecoding(QIODevice &device)
{
    const QTextCodec *local = QTextCodec::codecForLocale();
    if (!local || (local->mibEnum() != utf8Mib && local->mibEnum() != FileNameCodec::mib))
        return true;
    const QByteArray head = device.peek(4);
    return head.startsWith("\xFE\xFF") || head.startsWith("\xFF\xFE")
        || head.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
}

// The bytes of the block being read, after any unfinished line from the blocks before. New
// space is not initialised: only bytes that were read into it are ever looked at, so a small file
// touches only the first pages of a block.
class LineBuffer
{
public:
    char *data() { return bytes.get(); }

    // Makes room for at least size bytes, keeping the first kept ones.
    void reserve(size_t kept, size_t size)
    {
        if (size <= capacity)
            return;
        const size_t grown = std::max(size, 2 * capacity);
        std::unique_ptr<char[]> larger(new char[grown]);
        if (kept > 0)
            std::memcpy(larger.get(), bytes.get(), kept);
        bytes = std::move(larger);
        capacity = grown;
    }

private:
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
};

// Restores the device's text mode however the reading ends.
class RawModeGuard
{
public:
    explicit RawModeGuard(QIODevice &device)
        : device(device)
        , textMode(device.isTextModeEnabled())
    {
        device.setTextModeEnabled(false);
    }
    ~RawModeGuard() { device.setTextModeEnabled(textMode); }
    RawModeGuard(const RawModeGuard &) = delete;
    RawModeGuard &operator=(const RawModeGuard &) = delete;

private:
    QIODevice &device;
    const bool textMode;
};

} // namespace

FastScanReader::FastScanReader(int xColumn, int yColumn)
    : xColumn(xColumn)
    , yColumn(yColumn)
    , lengthLimit(std::max(xColumn, yColumn))
    , lastColumn(std::max(xColumn, yColumn))
{
}

void FastScanReader::read(QIODevice &device, QVector<QPointF> &points) const
{
    if (needsToolkitDecoding(device)) {
        const bool textMode = device.isTextModeEnabled();
        device.setTextModeEnabled(true);
        QTextStream stream(&device);
        readScanPoints(stream, xColumn, yColumn, points);
        device.setTextModeEnabled(textMode);
        return;
    }

    const RawModeGuard rawMode(device);
    // A file smaller than a block gets a buffer of its own size, so loading a small file costs
    // no more memory than it holds.
    const qint64 block = device.isSequential() ? blockSize
                                               : std::clamp(device.size() - device.pos(), qint64(1), blockSize);
    LineBuffer buffer;
    size_t pending = 0; // bytes of an unfinished line kept at the front of the buffer
    size_t searched = 0; // how many of them are known to hold no line feed
    bool atStart = true;
    for (;;) {
        buffer.reserve(pending, pending + size_t(block));
        const qint64 got = device.read(buffer.data() + pending, block);
        if (got <= 0)
            break;
        char *const begin = buffer.data();
        char *const end = begin + pending + got;
        char *line = begin;
        if (atStart) {
            // The decoder drops a byte-order mark only at the very first byte of the file;
            // wait for three bytes before deciding.
            if (end - begin < 3) {
                pending = size_t(end - begin);
                continue;
            }
            if (std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
                line += 3;
            atStart = false;
        }
        // A line longer than a block arrives over many reads: only its new bytes are searched
        // and it is never moved in place, so the cost stays linear in its length.
        char *from = std::max(line, begin + searched);
        while (from < end) {
            char *const feed = static_cast<char *>(std::memchr(from, '\n', size_t(end - from)));
            if (!feed)
                break;
            readLine(line, feed, true, points);
            line = feed + 1;
            from = line;
        }
        pending = size_t(end - line);
        searched = pending;
        if (line != begin)
            std::memmove(begin, line, pending);
    }
    if (pending > 0)
        readLine(buffer.data(), buffer.data() + pending, false, points);
}

void FastScanReader::readLine(char *begin, char *end, bool lineFeed, QVector<QPointF> &points) const
{
    if (isAscii(begin, end))
        readAsciiLine(begin, dropCarriageReturns(begin, end), points);
    else
        readDecodedLine(begin, lineFeed ? end + 1 : end, points);
}

bool FastScanReader::readAsciiLine(const char *begin, const char *end, QVector<QPointF> &points) const
{
    // Walk the fields as the simplified line would show them: the simplified length is the sum
    // of the field lengths plus one space between neighbours.
    const char *field[2] = {nullptr, nullptr};
    const char *fieldEnd[2] = {nullptr, nullptr};
    qint64 length = 0;
    int index = 0;
    const char *p = begin;
    while (p < end) {
        while (p < end && isAsciiSpace(*p))
            ++p;
        if (p == end)
            break;
        const char *const start = p;
        while (p < end && !isAsciiSpace(*p))
            ++p;
        if (index == 0 && *start == '#')
            return false;
        length += (index > 0 ? 1 : 0) + (p - start);
        if (index == xColumn) {
            field[0] = start;
            fieldEnd[0] = p;
        }
        if (index == yColumn) {
            field[1] = start;
            fieldEnd[1] = p;
        }
        ++index;
        if (index > lastColumn && length > lengthLimit)
            break; // both fields found and the line is long enough
    }
    if (length <= lengthLimit || !field[0] || !field[1])
        return false;
    points.append(QPointF(fieldValue(field[0], fieldEnd[0]), fieldValue(field[1], fieldEnd[1])));
    return true;
}

void FastScanReader::readDecodedLine(const char *begin, const char *end, QVector<QPointF> &points) const
{
    // Decoded on its own, with its line feed, which ends any broken sequence before it, and with a
    // byte-order mark kept as a character, as it is anywhere but at the start of the file. An
    // incomplete sequence at the very end of the file is dropped, as the stream's decoder drops
    // it. Carriage returns go after decoding, as the stream drops them: one inside a broken
    // sequence must still break it.
    if (end - begin > longestToolkitText)
        return;
    static QTextCodec *const utf8 = QTextCodec::codecForMib(utf8Mib);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QString text = utf8->toUnicode(begin, int(end - begin), &state);
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (const std::optional<QPointF> point = scanPointFromLine(text, xColumn, yColumn))
        points.append(*point);
}
