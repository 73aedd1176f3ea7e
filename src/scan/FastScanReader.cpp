#include "scan/FastScanReader.h"

#include "platform/LargePages.h"
#include "platform/Platform.h"
#include "platform/TextDecoder.h"
#include "scan/DecimalField.h"
#include "scan/LineFields.h"
#include "scan/LineSyntax.h"
#include "scan/PointSink.h"
#include "scan/ReadProgress.h"
#include "scan/TextModeGuard.h"

#include <QIODevice>
#include <QString>

#if MARLOVEX_PLATFORM(SSE2)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// The text stream reads its device in blocks of this size and decodes each as it comes.
constexpr qint64 textStreamBlock = 16384;
// How often the read loop reports, at most, in bytes.
constexpr qint64 progressStep = qint64(1) << 20;

// The value of a field the direct path did not take, counted in counts when they are given.
// Out of line: such fields are rare, and inlined its string handling would slow every line.
Q_NEVER_INLINE double toolkitValue(const char *begin, const char *end, ScanReadCounts *counts)
{
    return scanFieldValue(QString::fromLatin1(begin, int(end - begin)), counts);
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

// Whether the bytes hold neither a byte above 0x7F nor a carriage return: the lines among them
// need no decoding and no carriage return dropped. Sixteen bytes at a time where the processor
// has SSE2 (every x86-64 one), eight elsewhere; the answer is looked at every 64 bytes, so a block
// of CRLF lines or non-ASCII text is told apart at its first line, not at its end.
bool isPlainAscii(const char *begin, const char *end)
{
    constexpr std::ptrdiff_t stretch = 64;
    const char *p = begin;
#if MARLOVEX_PLATFORM(SSE2)
    const __m128i returns = _mm_set1_epi8('\r');
    const auto mark = [&returns](const char *at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        return _mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, returns)); // top bit set: not plain
    };
    for (; end - p >= stretch; p += stretch) {
        const __m128i found = _mm_or_si128(_mm_or_si128(mark(p), mark(p + 16)),
                                           _mm_or_si128(mark(p + 32), mark(p + 48)));
        if (_mm_movemask_epi8(found) != 0)
            return false;
    }
#else
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    constexpr quint64 returns = 0x0D0D0D0D0D0D0D0DULL;
    for (; end - p >= stretch; p += stretch) {
        quint64 found = 0;
        for (int i = 0; i < stretch; i += 8) {
            quint64 word;
            std::memcpy(&word, p + i, sizeof word);
            const quint64 cr = word ^ returns; // a zero byte where a carriage return was
            found |= word | ((cr - ones) & ~cr);
        }
        if ((found & highs) != 0)
            return false;
    }
#endif
    for (; p < end; ++p) {
        if ((static_cast<unsigned char>(*p) & 0x80) != 0 || *p == '\r')
            return false;
    }
    return true;
}

// Whether the text stream would read this device with something other than the UTF-8 decoding
// this reader does: a byte-order mark for UTF-16 or UTF-32 at the very first byte, or a local
// encoding other than UTF-8. Under the file-name codec the contents are UTF-8 all the same: a
// program that keeps names' bytes with it still reads the contents as the window does.
bool needsToolkitDecoding(QIODevice &device)
{
    if (!TextDecoder::contentsAreUtf8())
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
    size_t size() const { return capacity; }

    // Makes room for at least size bytes, keeping the first kept ones.
    void reserve(size_t kept, size_t size)
    {
        if (size <= capacity)
            return;
        const size_t grown = std::max(size, 2 * capacity);
        std::unique_ptr<char[]> larger(new char[grown]);
        // Filled by the next read: ready at once rather than a page fault at a time.
        prefaultPages(larger.get(), grown);
        if (kept > 0)
            std::memcpy(larger.get(), bytes.get(), kept);
        bytes = std::move(larger);
        capacity = grown;
    }

private:
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
};

inline bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Decodes UTF-8 bytes on their own, with a byte-order mark kept as a character, as it is anywhere
// but at the start of the file, and hands the text to fields. With terminated, the last byte only
// ends the piece: it is not part of it, but it ends any broken sequence before it as the byte
// after it in the file does, so the piece decodes as it would within the whole line; the
// character it makes (if it is a byte that begins a sequence, none) is dropped. Otherwise an
// incomplete sequence at the end is dropped, as the stream's decoder drops one at the end of the
// file; a line feed at the end is white space to fields.
void decodeInto(LineFields &fields, const char *begin, const char *end, bool terminated)
{
    TextDecoder utf8 = TextDecoder::utf8KeepingMark();
    QString text = utf8.decode(begin, end - begin);
    if (terminated && !utf8.holdsBytes())
        text.chop(1);
    fields.add(text.constData(), text.constData() + text.size());
}

// Where a piece of a long line may end so that its bytes decode alone as they do within the
// line: before a byte that cannot continue a sequence, or after so many continuation bytes that
// no sequence is open any more (each of them past the third is an error on its own). Null when the
// piece is too short to tell.
const char *safeCut(const char *begin, const char *end)
{
    for (const char *p = end - 1; p > begin && end - p <= 8; --p) {
        if (!isContinuation(*p))
            return p;
    }
    return end - begin > 8 ? end - 1 : nullptr;
}

// Takes the bytes [begin, end) of a line too long to hold whole; returns how far they were taken.
// A piece that is not the line's last stops where its bytes can be decoded on their own.
const char *streamPiece(LineFields &fields, const char *begin, const char *end, bool last)
{
    if (fields.decided())
        return end;
    if (isAscii(begin, end)) {
        fields.add(begin, end);
        return end;
    }
    if (last) {
        decodeInto(fields, begin, end, false);
        return end;
    }
    const char *const cut = safeCut(begin, end);
    if (!cut)
        return begin;
    decodeInto(fields, begin, cut + 1, true);
    return cut;
}

} // namespace

// The fields of an ASCII line that a formula needs, each parsed where it starts as the plain
// path parses its two, and the point the formula makes of them. The arrays are sized once for a
// read, so that no line allocates.
class FastScanReader::FormulaLine
{
public:
    FormulaLine(const PointFormula &formula, ScanReadCounts *counts)
        : formula(formula)
        , columns(formula.columns().constData())
        , count(int(formula.columns().size()))
        , larger(formula.largerColumn())
        , values(size_t(count))
        , starts(size_t(count))
        , ends(size_t(count))
        , direct(size_t(count))
        , counts(counts)
    {
    }

    void read(const char *begin, const char *end, PointSink &sink);

private:
    const PointFormula &formula;
    const int *const columns;
    const int count;
    const int larger;
    std::vector<double> values;
    // Of each field the direct path did not take: where it is, for the toolkit's conversion.
    std::vector<const char *> starts;
    std::vector<const char *> ends;
    std::vector<char> direct;
    ScanReadCounts *const counts;
};

void FastScanReader::FormulaLine::read(const char *begin, const char *end, PointSink &sink)
{
    // The same walk as readAsciiLine's, over any number of chosen fields.
    const char *p = begin;
    while (p < end && isAsciiSpace(*p))
        ++p;
    if (p == end || *p == commentMarker)
        return;
    int slot = 0; // the formula's columns whose fields were found
    int wanted = count > 0 ? columns[0] : -1;
    qint64 length = -1;
    for (int index = 0;; ++index) {
        const char *const start = p;
        if (index == wanted) {
            double value = 0.0;
            const bool parsed = DecimalField::parse(start, end, value, p);
            if (!parsed) {
                while (p < end && !isAsciiSpace(*p))
                    ++p;
                starts[size_t(slot)] = start;
                ends[size_t(slot)] = p;
            }
            values[size_t(slot)] = value;
            direct[size_t(slot)] = parsed;
            ++slot;
            wanted = slot < count ? columns[slot] : -1;
        } else {
            while (p < end && !isAsciiSpace(*p))
                ++p;
        }
        length += 1 + (p - start);
        if (index >= larger && length > larger)
            break;
        while (p < end && isAsciiSpace(*p))
            ++p;
        if (p == end)
            break;
    }
    if (length <= larger || slot < count) {
        if (counts)
            ++counts->shortLines;
        return;
    }
    for (size_t k = 0; k < size_t(count); ++k) {
        if (!direct[k])
            values[k] = toolkitValue(starts[k], ends[k], counts);
    }
    sink.append(formula.point(values.data()));
}

// Per thread, so that nothing a line needs is shared.
struct FastScanReader::Parser
{
    Parser(const FastScanReader &reader)
        : fields(reader.formula)
    {
        fields.setCounts(reader.counts);
        if (!reader.formula.isPlain())
            formulaLine = std::make_unique<FormulaLine>(reader.formula, reader.counts);
    }

    LineFields fields;
    std::unique_ptr<FormulaLine> formulaLine;
};

void FastScanReader::ParserDeleter::operator()(Parser *parser) const
{
    delete parser;
}

std::unique_ptr<FastScanReader::Parser, FastScanReader::ParserDeleter> FastScanReader::makeParser() const
{
    return std::unique_ptr<Parser, ParserDeleter>(new Parser(*this));
}

FastScanReader::FastScanReader(int xColumn, int yColumn)
    : FastScanReader(xColumn, yColumn, Limits())
{
}

FastScanReader::FastScanReader(int xColumn, int yColumn, const Limits &limits)
    : FastScanReader(PointFormula(xColumn, yColumn), limits)
{
}

FastScanReader::FastScanReader(const PointFormula &formula)
    : FastScanReader(formula, Limits())
{
}

FastScanReader::FastScanReader(const PointFormula &formula, const Limits &limits)
    : formula(formula)
    , xColumn(formula.xColumn())
    , yColumn(formula.yColumn())
    , largerColumn(formula.largerColumn())
    , limits{std::max<qint64>(limits.blockSize, 1), std::max<qint64>(limits.longLine, 1),
             std::max<qint64>(limits.chunkBytes, 1), limits.threads}
{
}

void FastScanReader::read(QIODevice &device, QVector<QPointF> &points) const
{
    read(device, points, PointSink::scanLimit() - points.size());
}

FastScanReader::Outcome FastScanReader::read(QIODevice &device, QVector<QPointF> &points, PointIndex room,
                                             ReadProgress *progress) const
{
    const qint64 totalBytes = device.isSequential() ? -1 : std::max<qint64>(device.size() - device.pos(), 0);
    const TextModeGuard rawMode(device, false);
    const double linesPerByte = PointSink::sampleLineDensity(device, totalBytes);
    if (linesPerByte < 0.0)
        return Outcome::Done; // the device failed where it was, and says so
    PointSink sink(points, room, totalBytes, linesPerByte);
    Outcome outcome = Outcome::Done;
    if (needsToolkitDecoding(device)) {
        outcome = readDecoded(device, sink, totalBytes, progress);
    } else if (const std::optional<Outcome> threaded = readOnThreads(device, sink, totalBytes, linesPerByte, progress)) {
        outcome = *threaded;
    } else {
        outcome = readUtf8(device, sink, totalBytes, progress);
    }
    return outcome == Outcome::Done && sink.full() ? Outcome::TooManyPoints : outcome;
}

inline void FastScanReader::readAsciiLine(const char *begin, const char *end, PointSink &sink,
                                          FormulaLine *formulaLine) const
{
    if (formulaLine)
        formulaLine->read(begin, end, sink);
    else
        readAsciiLine(begin, end, sink);
}

// Inline: every line of a block that is not plain ASCII takes it, as a CRLF file's lines all do.
inline void FastScanReader::readLine(LineFields &fields, char *begin, char *end, bool streamed, PointSink &sink,
                                     FormulaLine *formulaLine) const
{
    if (streamed) {
        streamPiece(fields, begin, end, true);
        sink.append(fields.finish());
        return;
    }
    if (begin == end)
        return; // the end of a file whose every line was ended by a line feed
    char *const text = end[-1] == '\n' ? end - 1 : end;
    if (isAscii(begin, text)) {
        readAsciiLine(begin, dropCarriageReturns(begin, text), sink, formulaLine);
    } else {
        // Decoded with its line feed, if any, which ends any broken sequence before it.
        decodeInto(fields, begin, end, false);
        sink.append(fields.finish());
    }
}

void FastScanReader::readLines(Parser &parser, char *line, char *end, PointSink &sink, bool fileStart) const
{
    // As readUtf8 reads a block of whole lines.
    if (fileStart && end - line >= 3 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0)
        line += 3;
    FormulaLine *const formulaLine = parser.formulaLine.get();
    const bool plain = isPlainAscii(line, end);
    while (line < end) {
        char *const feed = static_cast<char *>(std::memchr(line, '\n', size_t(end - line)));
        if (!feed)
            break;
        if (plain)
            readAsciiLine(line, feed, sink, formulaLine);
        else
            readLine(parser.fields, line, feed + 1, false, sink, formulaLine);
        line = feed + 1;
    }
}

FastScanReader::Outcome FastScanReader::readUtf8(QIODevice &device, PointSink &sink, qint64 totalBytes,
                                                 ReadProgress *progress, bool fileStart) const
{
    // A file smaller than a block gets a buffer of its own size, so loading a small file costs
    // no more memory than it holds. A size of 0 says nothing (files of /proc, a file that grows
    // after it was opened): such a file is read in whole blocks, not a byte at a time.
    const qint64 block = totalBytes <= 0 ? limits.blockSize : std::min(totalBytes, limits.blockSize);
    LineBuffer buffer;
    Parser parser(*this);
    LineFields &fields = parser.fields;
    const std::unique_ptr<FormulaLine> &formulaLine = parser.formulaLine;
    size_t pending = 0; // bytes of an unfinished line kept at the front of the buffer
    size_t searched = 0; // how many of them are known to hold no line feed
    bool streaming = false; // the unfinished line is too long to keep: fields holds what it gave so far
    bool atStart = fileStart;
    qint64 bytesRead = 0;
    for (;;) {
        // Each read fills the room after the unfinished line, so the buffer stays one block
        // unless a line outgrows half of it.
        if (buffer.size() - pending <= size_t(block) / 2)
            buffer.reserve(pending, pending + size_t(block));
        const qint64 got = device.read(buffer.data() + pending, qint64(buffer.size() - pending));
        if (got <= 0)
            break;
        bytesRead += got;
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
        // Only the new bytes of an unfinished line are searched, and a long line is taken as it
        // comes, so the cost stays linear in its length and its memory bounded.
        char *from = std::max(line, begin + searched);
        // In a block of plain ASCII, as most files are throughout, no line needs the checks.
        const bool plain = !streaming && isPlainAscii(line, end);
        while (from < end) {
            char *const feed = static_cast<char *>(std::memchr(from, '\n', size_t(end - from)));
            if (!feed)
                break;
            if (plain) {
                readAsciiLine(line, feed, sink, formulaLine.get());
            } else {
                readLine(fields, line, feed + 1, streaming, sink, formulaLine.get());
                streaming = false;
            }
            line = feed + 1;
            from = line;
        }
        if (!streaming && end - line > limits.longLine)
            streaming = true;
        if (streaming)
            line = const_cast<char *>(streamPiece(fields, line, end, false));
        pending = size_t(end - line);
        searched = pending;
        if (line != begin)
            std::memmove(begin, line, pending);

        sink.consumed(bytesRead);
        if (sink.full())
            return Outcome::TooManyPoints;
        if (progress && !progress->reading(bytesRead, totalBytes))
            return Outcome::Canceled;
    }
    // The last line, without a line feed (or, in a file of fewer than three bytes, with one).
    readLine(fields, buffer.data(), buffer.data() + pending, streaming, sink, formulaLine.get());
    return Outcome::Done;
}

FastScanReader::Outcome FastScanReader::readDecoded(QIODevice &device, PointSink &sink, qint64 totalBytes,
                                                    ReadProgress *progress) const
{
    // As the text stream reads: blocks of its size, the codec chosen from the first block's
    // byte-order mark (the local encoding without one), each block decoded with the state the
    // blocks before left, so that even a sequence cut by a block's edge decodes as it does there.
    QByteArray block(int(textStreamBlock), Qt::Uninitialized);
    std::optional<TextDecoder> decoder;
    LineFields fields(formula);
    fields.setCounts(counts);
    qint64 bytesRead = 0;
    qint64 reported = 0;
    for (;;) {
        const qint64 got = device.read(block.data(), textStreamBlock);
        if (got <= 0)
            break;
        bytesRead += got;
        if (!decoder)
            decoder.emplace(block.constData(), got);
        const QString text = decoder->decode(block.constData(), got);
        const QChar *p = text.constData();
        const QChar *const end = p + text.size();
        for (;;) {
            const QChar *const feed = std::find(p, end, QLatin1Char('\n'));
            fields.add(p, feed);
            if (feed == end)
                break;
            sink.append(fields.finish());
            p = feed + 1;
        }

        sink.consumed(bytesRead);
        if (sink.full())
            return Outcome::TooManyPoints;
        if (bytesRead - reported >= progressStep) {
            reported = bytesRead;
            if (progress && !progress->reading(bytesRead, totalBytes))
                return Outcome::Canceled;
        }
    }
    sink.append(fields.finish());
    return Outcome::Done;
}

void FastScanReader::readAsciiLine(const char *begin, const char *end, PointSink &sink) const
{
    // Walks the fields as the simplified line would show them: the simplified length is the sum
    // of the field lengths plus one space between neighbours. A chosen field that is a plain
    // number is parsed where it starts, which also finds its end.
    const char *p = begin;
    while (p < end && isAsciiSpace(*p))
        ++p;
    if (p == end || *p == commentMarker)
        return;
    double x = 0.0;
    double y = 0.0;
    const char *xField = nullptr;
    const char *xEnd = nullptr;
    const char *yField = nullptr;
    const char *yEnd = nullptr;
    bool xParsed = false;
    bool yParsed = false;
    qint64 length = -1; // each field adds itself and the space before it; the first has none
    for (int index = 0;; ++index) {
        const char *const start = p;
        if (index == xColumn || index == yColumn) {
            double value = 0.0;
            const bool direct = DecimalField::parse(start, end, value, p);
            if (!direct) {
                while (p < end && !isAsciiSpace(*p))
                    ++p;
            }
            if (index == xColumn) {
                xField = start;
                xEnd = p;
                xParsed = direct;
                x = value;
            }
            if (index == yColumn) {
                yField = start;
                yEnd = p;
                yParsed = direct;
                y = value;
            }
        } else {
            while (p < end && !isAsciiSpace(*p))
                ++p;
        }
        length += 1 + (p - start);
        if (index >= largerColumn && length > largerColumn)
            break; // both fields found and the line is long enough
        while (p < end && isAsciiSpace(*p))
            ++p;
        if (p == end)
            break;
    }
    if (length <= largerColumn || !xField || !yField) {
        if (counts)
            ++counts->shortLines;
        return;
    }
    // Only a field off the direct path can be no number; one that is both X and Y counts once.
    if (!xParsed)
        x = toolkitValue(xField, xEnd, counts);
    if (!yParsed)
        y = toolkitValue(yField, yEnd, yColumn != xColumn ? counts : nullptr);
    sink.append(QPointF(x, y));
}
