#pragma once

#include <QTextCodec>

// File names on Unix are bytes, and not every name is valid UTF-8 ("high\xff.dat"). Qt turns
// names (and the text of a stream with no codec set) into text and back through the locale's
// codec, whose UTF-8 maps every invalid byte to
// U+FFFD, so such a name opens nothing and two names can become one. This codec is UTF-8 for
// every valid sequence and keeps each byte of an invalid one as a lone surrogate U+DC80 to
// U+DCFF, which it turns back into that very byte: every name survives as text unchanged, and
// messages print it as the bytes it was.
class FileNameCodec : public QTextCodec
{
public:
    // Makes it the locale's codec when that is UTF-8; other locales map bytes to text and back
    // by their own rules and are left alone.
    static void install();

    QByteArray name() const override;
    int mibEnum() const override;

    // Its number: no registered character set has it, so that a search for UTF-8 by number
    // never finds this codec. A scan reader seeing it as the locale's codec reads the contents
    // as UTF-8 all the same.
    static constexpr int mib = -106000;
    // The number of UTF-8 itself.
    static constexpr int utf8Mib = 106;

    // The codec a file's contents are read with when no byte-order mark says otherwise: UTF-8
    // where this codec is the locale's (it is only for names), else the locale's codec.
    static QTextCodec *contentsCodec();
    // The codec a header's column names are read with: this codec where it is the locale's, so
    // that a name keeps the bytes of an invalid sequence as the arguments do, and an option names
    // the column by its very bytes; else the contents codec, as the arguments are the locale's.
    static QTextCodec *namesCodec();
    // The text with each kept byte of an invalid sequence as U+FFFD, as a UTF-8 decoder shows
    // it: for text to draw, where a byte has no glyph.
    static QString readable(const QString &text);
    // The byte a kept character stands for, or -1 for any other character.
    static int keptByte(QChar c);

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *state) const override;
};
