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

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *state) const override;
};
