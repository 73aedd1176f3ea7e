#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QTextStream>
#include <QtGlobal>

#include <cstdio>
#include <memory>

class QFile;

// File names on Unix are bytes, and not every name is valid UTF-8 ("high\xff.dat"). The toolkit
// turns names into text and back by UTF-8 rules that map every invalid byte to U+FFFD, so such a
// name opens nothing and two names can become one. Once keepBytes() has been called (as
// marlovex-ratio does first), names in a UTF-8 locale read as UTF-8 for every valid sequence and
// keep each byte of an invalid one as a lone surrogate U+DC80 to U+DCFF, which turns back into
// that very byte: every name survives as text unchanged, and messages print it as the bytes it
// was. Every conversion of a name between bytes and text goes through here, the same on Qt 5 and
// Qt 6, and so does every open of a named file that may carry such a name.
namespace FileNames {

// Keeps names' bytes from now on where the locale's encoding is UTF-8; other locales map bytes to
// text and back by their own rules and are left alone. false goes back to those rules.
void keepBytes(bool keep = true);
// Whether names keep their bytes (keepBytes() in a UTF-8 locale).
bool keepsBytes();
// The name of the locale's character set ("UTF-8", "ISO-8859-1"), read once from the environment,
// and whether it is UTF-8 (also when it could not be read, as the toolkit then assumes).
QByteArray localeCodeset();
bool localeIsUtf8();

QByteArray encode(const QString &name);
QString decode(const QByteArray &bytes);

// How the system's file systems compare names: regardless of case on Windows and macOS, whose
// file systems do so as they come, exactly elsewhere.
Qt::CaseSensitivity nameCase();
// Whether two names of files are one name as the file system compares them with sensitivity.
bool sameName(const QString &a, const QString &b, Qt::CaseSensitivity sensitivity = nameCase());
// The name in a form that two names share exactly when they are one name under sensitivity:
// case-folded where case does not count, each UTF-16 unit on its own.
QString comparable(const QString &name, Qt::CaseSensitivity sensitivity = nameCase());

// The byte the character at index i of text stands for, or -1 for any other character, among them
// the low half of a character beyond 16 bits, whose surrogate may fall in the kept range.
int keptByte(const QString &text, qsizetype i);
// The text with each kept byte as U+FFFD, as a UTF-8 decoder shows it: for text to draw, where a
// byte has no glyph.
QString readable(const QString &text);

// Opens file, whose name is set, by the bytes encode() gives, so that a name holding kept bytes
// opens the file it names; on failure error gets the reason in the toolkit's words.
bool open(QFile &file, QIODevice::OpenMode mode, QString *error);

// A text stream onto a device or a C stream that writes text as names are written, so that a
// message naming a file prints the name's very bytes. Qt 5's streams do that through the
// locale's codec; Qt 6's write UTF-8 of their own, so there the text passes through here.
class TextOutput
{
public:
    explicit TextOutput(QIODevice *device);
    explicit TextOutput(FILE *stream);
    ~TextOutput();

    TextOutput(const TextOutput &) = delete;
    TextOutput &operator=(const TextOutput &) = delete;

    QTextStream &stream() { return text; }

private:
    std::unique_ptr<QIODevice> file;  // a C stream's, where Qt 6 needs a device
    std::unique_ptr<QIODevice> relay; // Qt 6: encodes the stream's UTF-16 for the device
    QTextStream text;
};

// The conversion of keepBytes() itself, for text that may hold names, in pieces: a sequence cut
// off at the end of a piece is held in the state and finished with the next piece (up to three
// bytes, or a high surrogate waiting for its low half). Without a state a cut-off sequence is kept
// as escapes, a lone high surrogate becomes '?'.
struct State
{
    uint held = 0; // the held bytes, the first in the lowest 8 bits, or the held surrogate
    int heldCount = 0;
    int invalid = 0; // characters that could not be written
};
QString decodeKeepingBytes(const char *in, qsizetype length, State *state = nullptr);
QByteArray encodeKeepingBytes(const QChar *in, qsizetype length, State *state = nullptr);

} // namespace FileNames
