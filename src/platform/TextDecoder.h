#pragma once

#include "files/FileNames.h"

#include <QString>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#else
#include <QStringDecoder>
#endif

// Turns a file's contents into text as the window's text stream does, the same on Qt 5 and Qt 6:
// in the encoding a byte-order mark at the start announces (the mark itself is dropped), otherwise
// in the locale's encoding, which is UTF-8 too where file names keep their bytes (those rules are
// for names only). Pieces decode with the state the pieces before left, so a sequence cut by the
// edge of a piece decodes as it does within the whole.
class TextDecoder
{
public:
    enum class Purpose {
        Contents, // the points' text
        // A header's names: where file names keep the bytes of invalid sequences, so do these
        // (a UTF-8 byte-order mark is passed over), so that a name is listed as its bytes and an
        // option names it by them; a UTF-16 or UTF-32 mark still decides.
        Names
    };

    // The decoder for text that begins with head (as many bytes as there are, up to four).
    TextDecoder(const char *head, qsizetype size, Purpose purpose = Purpose::Contents);
    // UTF-8 with a byte-order mark read as the character it is anywhere but at the start.
    static TextDecoder utf8KeepingMark() { return TextDecoder(Utf8KeepingMark); }
    // Whether contents without a byte-order mark are read as UTF-8.
    static bool contentsAreUtf8();

    TextDecoder(const TextDecoder &) = delete;
    TextDecoder &operator=(const TextDecoder &) = delete;

    QString decode(const char *bytes, qsizetype size);
    // Whether the bytes of a sequence the last piece left unfinished are held for the next one.
    bool holdsBytes() const;
    // Characters that could not be decoded so far.
    qsizetype invalidCharacters() const;

private:
    enum Kind { Utf8KeepingMark };
    explicit TextDecoder(Kind);
    // Whether a byte-order mark at head announces UTF-16 or UTF-32; UTF-8's, when markedUtf8.
    static bool markedWide(const char *head, qsizetype size, bool *markedUtf8);
    QString decodeKept(const char *bytes, qsizetype size);

    // Names under file names' rules (FileNames::decodeKeepingBytes) instead of the toolkit's.
    bool keeping = false;
    bool atStart = true;
    FileNames::State kept;

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QTextCodec *codec;
    QTextCodec::ConverterState state;
#else
    // The decoder with its state in sight.
    struct Decoder : QStringDecoder
    {
        using QStringDecoder::QStringDecoder;
        using QStringDecoder::operator=;
        qsizetype held() const { return state.remainingChars; }
        qsizetype invalid() const { return state.invalidChars; }
    };
    Decoder decoder;
#endif
};
