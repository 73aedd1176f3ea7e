/*
 * Decodes text piece by piece, over QTextCodec on Qt 5 and QStringDecoder on Qt 6. The constructor
 * settles the encoding from the head but consumes nothing, so those bytes still have to go through
 * decode. From then on decode, holdsBytes and invalidCharacters branch on keeping, so that the
 * state asked about is the one decoding updates: kept for names, the toolkit's otherwise. Pieces
 * must come in the order of the text.
 */
#include "platform/TextDecoder.h"

#include "files/FileNames.h"

#include <QByteArray>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)

namespace {

constexpr int utf8Mib = 106;

QTextCodec *contentsCodec()
{
    QTextCodec *const locale = QTextCodec::codecForLocale();
    if (!locale || FileNames::keepsBytes())
        return QTextCodec::codecForMib(utf8Mib);
    return locale;
}

} // namespace

TextDecoder::TextDecoder(const char *head, qsizetype size, Purpose purpose)
    : codec(QTextCodec::codecForUtfText(QByteArray::fromRawData(head, int(size)), contentsCodec()))
{
    bool markedUtf8 = false;
    keeping = purpose == Purpose::Names && FileNames::keepsBytes() && !markedWide(head, size, &markedUtf8);
}

bool TextDecoder::markedWide(const char *head, qsizetype size, bool *markedUtf8)
{
    // The nullptr default makes a missing mark come back as null, distinct from a UTF-8 one. A
    // head of FF FE 41 00 announces UTF-16 and gives true; EF BB BF gives false with markedUtf8
    // set.
    const QTextCodec *const marked = QTextCodec::codecForUtfText(QByteArray::fromRawData(head, int(size)), nullptr);
    *markedUtf8 = marked && marked->mibEnum() == utf8Mib;
    return marked && !*markedUtf8;
}

// IgnoreHeader stops the codec from dropping a leading EF BB BF, which then decodes to U+FEFF.
TextDecoder::TextDecoder(Kind)
    : codec(QTextCodec::codecForMib(utf8Mib))
    , state(QTextCodec::IgnoreHeader)
{
}

bool TextDecoder::contentsAreUtf8()
{
    return contentsCodec()->mibEnum() == utf8Mib;
}

QString TextDecoder::decode(const char *bytes, qsizetype size)
{
    if (keeping)
        return decodeKept(bytes, size);
    return codec->toUnicode(bytes, int(size), &state);
}

bool TextDecoder::holdsBytes() const
{
    return keeping ? kept.heldCount != 0 : state.remainingChars != 0;
}

qsizetype TextDecoder::invalidCharacters() const
{
    return keeping ? kept.invalid : state.invalidChars;
}

#else

TextDecoder::TextDecoder(const char *head, qsizetype size, Purpose purpose)
    : decoder(QStringConverter::Utf8)
{
    bool markedUtf8 = false;
    if (purpose == Purpose::Names && FileNames::keepsBytes() && !markedWide(head, size, &markedUtf8)) {
        keeping = true;
        // The toolkit's decoder stays unused from here on, as decode goes to decodeKept.
        return;
    }
    // A mark outranks the locale, which is asked only when there is none.
    if (const auto marked = QStringConverter::encodingForData(QByteArrayView(head, size))) {
        decoder = Decoder(*marked);
    } else if (!contentsAreUtf8()) {
        // The locale's encoding where the toolkit knows it by name, as Qt 5 read contents.
        const QByteArray codeset = FileNames::localeCodeset();
        // A codeset name the toolkit does not know gives an invalid decoder; the UTF-8 one set at
        // the start then stays.
        Decoder local(codeset.constData());
        if (local.isValid())
            decoder = std::move(local);
    }
}

TextDecoder::TextDecoder(Kind)
    : decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
{
}

bool TextDecoder::markedWide(const char *head, qsizetype size, bool *markedUtf8)
{
    const auto marked = QStringConverter::encodingForData(QByteArrayView(head, size));
    *markedUtf8 = marked && *marked == QStringConverter::Utf8;
    return marked && !*markedUtf8;
}

bool TextDecoder::contentsAreUtf8()
{
    return FileNames::keepsBytes() || FileNames::localeIsUtf8();
}

QString TextDecoder::decode(const char *bytes, qsizetype size)
{
    if (keeping)
        return decodeKept(bytes, size);
    return decoder.decode(QByteArrayView(bytes, size));
}

bool TextDecoder::holdsBytes() const
{
    return keeping ? kept.heldCount != 0 : decoder.held() != 0;
}

qsizetype TextDecoder::invalidCharacters() const
{
    return keeping ? kept.invalid : decoder.invalid();
}

#endif

QString TextDecoder::decodeKept(const char *bytes, qsizetype size)
{
    // A UTF-8 byte-order mark at the very start is passed over, as the reader passes over it.
    if (atStart && size >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF') {
        bytes += 3;
        size -= 3;
    }
    // Cleared whatever the first piece held, so the same three bytes at the start of a later piece
    // remain part of the text.
    atStart = false;
    return FileNames::decodeKeepingBytes(bytes, size, &kept);
}
