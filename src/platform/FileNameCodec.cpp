#include "platform/FileNameCodec.h"

#include <algorithm>

namespace {

constexpr ushort escapeBase = 0xDC00; // + the byte, 0x80 to 0xFF

// The length of the sequence a lead byte starts and the least code point it may encode (shorter
// forms are overlong); 0 for a byte that starts none.
int sequenceLength(uchar lead, uint &least)
{
    if (lead >= 0xC2 && lead <= 0xDF) {
        least = 0x80;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        least = 0x800;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        least = 0x10000;
        return 4;
    }
    return 0;
}

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

void appendUtf8(QByteArray &out, uint code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

void FileNameCodec::install()
{
    const QTextCodec *locale = QTextCodec::codecForLocale();
    if (locale && locale->mibEnum() == utf8Mib)
        QTextCodec::setCodecForLocale(new FileNameCodec); // Qt keeps every codec until it exits
}

QTextCodec *FileNameCodec::contentsCodec()
{
    QTextCodec *const locale = QTextCodec::codecForLocale();
    if (locale && locale->mibEnum() == mib)
        return QTextCodec::codecForMib(utf8Mib);
    return locale;
}

QTextCodec *FileNameCodec::namesCodec()
{
    QTextCodec *const locale = QTextCodec::codecForLocale();
    if (locale && locale->mibEnum() == mib)
        return locale;
    return contentsCodec();
}

int FileNameCodec::keptByte(QChar c)
{
    const ushort unit = c.unicode();
    return unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF ? unit - escapeBase : -1;
}

QString FileNameCodec::readable(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return keptByte(c) >= 0; }))
        return text;
    QString shown = text;
    for (QChar &c : shown) {
        if (keptByte(c) >= 0)
            c = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

QByteArray FileNameCodec::name() const
{
    return QByteArrayLiteral("UTF-8 keeping invalid bytes");
}

int FileNameCodec::mibEnum() const
{
    return mib;
}

// A sequence cut off at the end of a chunk is kept in the state (up to three bytes in
// state_data[0], their count in remainingChars) and finished with the next chunk; without a
// state, its bytes are kept as escapes.
QString FileNameCodec::convertToUnicode(const char *in, int length, ConverterState *state) const
{
    QByteArray bytes;
    if (state && state->remainingChars > 0) {
        for (int i = 0; i < state->remainingChars; ++i)
            bytes += char((state->state_data[0] >> (8 * i)) & 0xFF);
        state->remainingChars = 0;
        state->state_data[0] = 0;
    }
    bytes.append(in, length);

    QString out;
    out.reserve(bytes.size());
    const int n = bytes.size();
    int i = 0;
    while (i < n) {
        const uchar lead = uchar(bytes[i]);
        if (lead < 0x80) {
            out += QLatin1Char(char(lead));
            ++i;
            continue;
        }
        uint least = 0;
        const int size = sequenceLength(lead, least);
        if (size > 0 && i + size > n && state) {
            bool prefix = true;
            for (int k = i + 1; k < n; ++k)
                prefix = prefix && isContinuation(uchar(bytes[k]));
            if (prefix) {
                for (int k = i; k < n; ++k)
                    state->state_data[0] |= uint(uchar(bytes[k])) << (8 * (k - i));
                state->remainingChars = n - i;
                break;
            }
        }
        uint code = lead & (0xFF >> (size + 1));
        bool valid = size > 0 && i + size <= n;
        for (int k = 1; valid && k < size; ++k) {
            const uchar next = uchar(bytes[i + k]);
            valid = isContinuation(next);
            code = (code << 6) | (next & 0x3F);
        }
        valid = valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid) {
            out += QChar(ushort(escapeBase + lead));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(ushort(code));
        }
        i += size;
    }
    return out;
}

// A high surrogate at the end of a chunk waits in the state (state_data[0], remainingChars 1)
// for its low half. A surrogate that pairs with nothing and is no kept byte cannot be written
// and becomes '?'.
QByteArray FileNameCodec::convertFromUnicode(const QChar *in, int length, ConverterState *state) const
{
    QString chars;
    if (state && state->remainingChars == 1) {
        chars += QChar(ushort(state->state_data[0]));
        state->remainingChars = 0;
        state->state_data[0] = 0;
    }
    chars.append(in, length);

    QByteArray out;
    out.reserve(chars.size() * 3);
    const int n = chars.size();
    for (int i = 0; i < n; ++i) {
        const ushort unit = chars.at(i).unicode();
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 < n && chars.at(i + 1).isLowSurrogate()) {
                appendUtf8(out, QChar::surrogateToUcs4(unit, chars.at(i + 1).unicode()));
                ++i;
            } else if (i + 1 == n && state) {
                state->state_data[0] = unit;
                state->remainingChars = 1;
            } else {
                out += char('?');
                if (state)
                    ++state->invalidChars;
            }
        } else if (QChar::isLowSurrogate(unit)) {
            if (unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF) {
                out += char(unit - escapeBase);
            } else {
                out += char('?');
                if (state)
                    ++state->invalidChars;
            }
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}
