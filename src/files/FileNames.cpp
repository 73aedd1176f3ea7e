#include "files/FileNames.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <atomic>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#else
#include <QStringDecoder>
#include <QStringEncoder>
#endif

#if MARLOVEX_PLATFORM(UNIX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileNames {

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

QString decodeKeepingBytes(const char *in, qsizetype length, State *state)
{
    QByteArray bytes;
    if (state && state->heldCount > 0) {
        for (int i = 0; i < state->heldCount; ++i)
            bytes += char((state->held >> (8 * i)) & 0xFF);
        state->heldCount = 0;
        state->held = 0;
    }
    bytes.append(in, length);

    QString out;
    out.reserve(bytes.size());
    const char *const data = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar lead = uchar(data[i]);
        if (lead < 0x80) {
            out += QLatin1Char(char(lead));
            ++i;
            continue;
        }
        uint least = 0;
        const int size = sequenceLength(lead, least);
        if (size > 0 && i + size > n && state) {
            bool prefix = true;
            for (qsizetype k = i + 1; k < n; ++k)
                prefix = prefix && isContinuation(uchar(data[k]));
            if (prefix) {
                for (qsizetype k = i; k < n; ++k)
                    state->held |= uint(uchar(data[k])) << (8 * (k - i));
                state->heldCount = int(n - i);
                break;
            }
        }
        uint code = lead & (0xFF >> (size + 1));
        bool valid = size > 0 && i + size <= n;
        for (int k = 1; valid && k < size; ++k) {
            const uchar next = uchar(data[i + k]);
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

// A high surrogate at the end of a piece waits in the state for its low half. A surrogate that
// pairs with nothing and is no kept byte cannot be written and becomes '?'.
QByteArray encodeKeepingBytes(const QChar *in, qsizetype length, State *state)
{
    QString chars;
    if (state && state->heldCount == 1) {
        chars += QChar(ushort(state->held));
        state->heldCount = 0;
        state->held = 0;
    }
    chars.append(in, length);

    QByteArray out;
    out.reserve(chars.size() * 3);
    const qsizetype n = chars.size();
    for (qsizetype i = 0; i < n; ++i) {
        const ushort unit = chars.at(i).unicode();
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 < n && chars.at(i + 1).isLowSurrogate()) {
                appendUtf8(out, QChar::surrogateToUcs4(unit, chars.at(i + 1).unicode()));
                ++i;
            } else if (i + 1 == n && state) {
                state->held = unit;
                state->heldCount = 1;
            } else {
                out += char('?');
                if (state)
                    ++state->invalid;
            }
        } else if (QChar::isLowSurrogate(unit)) {
            if (unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF) {
                out += char(unit - escapeBase);
            } else {
                out += char('?');
                if (state)
                    ++state->invalid;
            }
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// Qt 5 converts names, and the text of streams without a codec of their own, through the locale's
// codec: this one, made the locale's, does it by the rules above, so that the toolkit's own opens
// and streams keep the bytes too.
class KeepingCodec : public QTextCodec
{
public:
    // No registered character set has this number, so that a search for UTF-8 by number never
    // finds this codec.
    static constexpr int mib = -106000;

    QByteArray name() const override { return QByteArrayLiteral("UTF-8 keeping invalid bytes"); }
    int mibEnum() const override { return mib; }

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *converter) const override
    {
        State state = from(converter);
        const QString text = decodeKeepingBytes(in, length, converter ? &state : nullptr);
        to(state, converter);
        return text;
    }
    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *converter) const override
    {
        State state = from(converter);
        const QByteArray bytes = encodeKeepingBytes(in, length, converter ? &state : nullptr);
        to(state, converter);
        return bytes;
    }

private:
    static State from(const ConverterState *converter)
    {
        State state;
        if (converter) {
            state.held = converter->state_data[0];
            state.heldCount = converter->remainingChars;
            state.invalid = converter->invalidChars;
        }
        return state;
    }
    static void to(const State &state, ConverterState *converter)
    {
        if (!converter)
            return;
        converter->state_data[0] = state.held;
        converter->remainingChars = state.heldCount;
        converter->invalidChars = state.invalid;
    }
};
#else
std::atomic<bool> keeping{false};
#endif

} // namespace

QByteArray localeCodeset()
{
    static const QByteArray codeset = [] {
        QByteArray name;
#if MARLOVEX_PLATFORM(UNIX)
        // The environment's locale, whether or not the process has made it its own yet.
        if (const locale_t local = ::newlocale(LC_CTYPE_MASK, "", locale_t(nullptr))) {
            name = ::nl_langinfo_l(CODESET, local);
            ::freelocale(local);
        }
#endif
        return name;
    }();
    return codeset;
}

bool localeIsUtf8()
{
    const QByteArray codeset = localeCodeset();
    return codeset.isEmpty() || qstricmp(codeset.constData(), "UTF-8") == 0 || qstricmp(codeset.constData(), "utf8") == 0;
}

void keepBytes(bool keep)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    if (!keep) {
        if (keepsBytes())
            QTextCodec::setCodecForLocale(nullptr); // the system's again
        return;
    }
    const QTextCodec *locale = QTextCodec::codecForLocale();
    if (locale && locale->mibEnum() == 106) // UTF-8
        QTextCodec::setCodecForLocale(new KeepingCodec); // Qt keeps every codec until it exits
#else
    keeping = keep && localeIsUtf8();
#endif
}

bool keepsBytes()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    const QTextCodec *locale = QTextCodec::codecForLocale();
    return locale && locale->mibEnum() == KeepingCodec::mib;
#else
    return keeping;
#endif
}

QByteArray encode(const QString &name)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    if (keeping)
        return encodeKeepingBytes(name.constData(), name.size());
    if (!localeIsUtf8()) {
        const QByteArray codeset = localeCodeset();
        QStringEncoder local(codeset.constData());
        if (local.isValid())
            return local.encode(name);
    }
#endif
    return QFile::encodeName(name);
}

QString decode(const QByteArray &bytes)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    if (keeping)
        return decodeKeepingBytes(bytes.constData(), bytes.size());
    if (!localeIsUtf8()) {
        const QByteArray codeset = localeCodeset();
        QStringDecoder local(codeset.constData());
        if (local.isValid())
            return local.decode(bytes);
    }
#endif
    return QFile::decodeName(bytes);
}

Qt::CaseSensitivity nameCase()
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool sameName(const QString &a, const QString &b, Qt::CaseSensitivity sensitivity)
{
    return comparable(a, sensitivity) == comparable(b, sensitivity);
}

QString comparable(const QString &name, Qt::CaseSensitivity sensitivity)
{
    if (sensitivity == Qt::CaseSensitive)
        return name;
    // Unit by unit, as NTFS's table of capitals compares names: surrogates, kept bytes among them,
    // stay as they are, where Qt 6's QString::toCaseFolded would make a lone one U+FFFD.
    QString folded = name;
    for (QChar &c : folded) {
        if (!c.isSurrogate())
            c = c.toCaseFolded();
    }
    return folded;
}

int keptByte(const QString &text, qsizetype i)
{
    const ushort unit = text.at(i).unicode();
    if (unit < escapeBase + 0x80 || unit > escapeBase + 0xFF)
        return -1;
    // After a high surrogate it is the second half of one character, as encode() reads it.
    return i > 0 && text.at(i - 1).isHighSurrogate() ? -1 : unit - escapeBase;
}

QString readable(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (keptByte(text, i) < 0)
            continue;
        if (shown.isEmpty())
            shown = text;
        shown.data()[i] = QChar(QChar::ReplacementCharacter);
    }
    return shown.isEmpty() ? text : shown;
}

bool open(QFile &file, QIODevice::OpenMode mode, QString *error)
{
    const QString name = file.fileName();
    const QByteArray bytes = encode(name);
#if MARLOVEX_PLATFORM(UNIX)
    // Where the toolkit's own conversion gives other bytes, the file is opened here by the right
    // ones, with the toolkit's reasons for a failure. Reading only: nothing writes by such a name.
    if (bytes != QFile::encodeName(name) && (mode & QIODevice::ReadWrite) == QIODevice::ReadOnly) {
        int fd;
        do
            fd = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        QString reason;
        if (fd < 0) {
            reason = QString::fromLocal8Bit(std::strerror(errno));
        } else {
            struct stat status;
            if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
                reason = QCoreApplication::translate("QIODevice", "file to open is a directory");
            else if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
                return true;
            else
                reason = file.errorString();
            ::close(fd);
        }
        if (error)
            *error = reason;
        return false;
    }
#endif
    if (file.open(mode))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
namespace {

// Takes the UTF-16 a text stream writes and writes it to the device as names are written; a
// character cut by the edge of a write waits for the rest of it. A failed write of the device is
// the relay's, with the device's reason.
class Relay : public QIODevice
{
public:
    explicit Relay(QIODevice *device)
        : device(device)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        units.append(data, size);
        const qsizetype whole = units.size() / 2;
        const QString text(reinterpret_cast<const QChar *>(units.constData()), whole);
        units.remove(0, whole * 2);
        const QByteArray bytes = keeping ? encodeKeepingBytes(text.constData(), text.size(), &state)
                                         : QByteArray(encoder.encode(text));
        if (!bytes.isEmpty() && device->write(bytes) != bytes.size()) {
            setErrorString(device->errorString());
            return -1;
        }
        return size;
    }

private:
    QIODevice *const device;
    QByteArray units;
    State state;
    QStringEncoder encoder{QStringConverter::Utf8};
};

} // namespace
#endif

TextOutput::TextOutput(QIODevice *device)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    relay = std::make_unique<Relay>(device);
    text.setDevice(relay.get());
    text.setEncoding(QStringConverter::Utf16);
#else
    text.setDevice(device);
#endif
}

TextOutput::TextOutput(FILE *stream)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Unbuffered: what the stream flushes reaches the C stream at once, as Qt 5's stream on it
    // flushes its file.
    auto opened = std::make_unique<QFile>();
    opened->open(stream, QIODevice::WriteOnly | QIODevice::Unbuffered);
    file = std::move(opened);
    relay = std::make_unique<Relay>(file.get());
    text.setDevice(relay.get());
    text.setEncoding(QStringConverter::Utf16);
#else
    auto opened = std::make_unique<QFile>();
    opened->open(stream, QIODevice::WriteOnly);
    file = std::move(opened);
    text.setDevice(file.get());
#endif
}

TextOutput::~TextOutput()
{
    text.flush();
}

} // namespace FileNames
