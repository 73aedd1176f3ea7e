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

TextDecoder::TextDecoder(const char *head, qsizetype size)
    : codec(QTextCodec::codecForUtfText(QByteArray::fromRawData(head, int(size)), contentsCodec()))
{
}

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
    return codec->toUnicode(bytes, int(size), &state);
}

bool TextDecoder::holdsBytes() const
{
    return state.remainingChars != 0;
}

qsizetype TextDecoder::invalidCharacters() const
{
    return state.invalidChars;
}

#else

TextDecoder::TextDecoder(const char *head, qsizetype size)
    : decoder(QStringConverter::Utf8)
{
    if (const auto marked = QStringConverter::encodingForData(QByteArrayView(head, size))) {
        decoder = Decoder(*marked);
    } else if (!contentsAreUtf8()) {
        // The locale's encoding where the toolkit knows it by name, as Qt 5 read contents.
        const QByteArray codeset = FileNames::localeCodeset();
        Decoder local(codeset.constData());
        if (local.isValid())
            decoder = std::move(local);
    }
}

TextDecoder::TextDecoder(Kind)
    : decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
{
}

bool TextDecoder::contentsAreUtf8()
{
    return FileNames::keepsBytes() || FileNames::localeIsUtf8();
}

QString TextDecoder::decode(const char *bytes, qsizetype size)
{
    return decoder.decode(QByteArrayView(bytes, size));
}

bool TextDecoder::holdsBytes() const
{
    return decoder.held() != 0;
}

qsizetype TextDecoder::invalidCharacters() const
{
    return decoder.invalid();
}

#endif
