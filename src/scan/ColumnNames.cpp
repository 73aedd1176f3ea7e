#include "scan/ColumnNames.h"

#include "files/FileNames.h"
#include "platform/TextDecoder.h"
#include "scan/LineSyntax.h"
#include "scan/ScanSource.h"
#include "scan/TextModeGuard.h"

#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// Characters taken from the stream at a time: small, so that little past the first data line is
// decoded, and large enough that a long header takes few calls.
constexpr int chunkCharacters = 4096;

// The device's text a piece at a time, decoded as names are: the encoding a byte-order mark
// announces, otherwise the contents' encoding, or where file names keep their bytes, their rules.
class DecodedText
{
public:
    explicit DecodedText(QIODevice &device)
        : device(device)
    {
    }

    // Up to most characters; empty at the end.
    QString read(int most)
    {
        while (text.size() - used < most) {
            char block[chunkCharacters];
            const qint64 got = device.read(block, sizeof block);
            if (got <= 0)
                break;
            if (!decoder)
                decoder.emplace(block, got, TextDecoder::Purpose::Names);
            text = text.mid(used) + decoder->decode(block, got);
            used = 0;
        }
        const QString piece = text.mid(used, most);
        used += piece.size();
        return piece;
    }

private:
    QIODevice &device;
    std::optional<TextDecoder> decoder;
    QString text;
    qsizetype used = 0;
};

// The text of a comment line after its leading "#" characters, without the space around it.
QString commentBody(const QString &simplified)
{
    int start = 0;
    while (start < simplified.size() && simplified.at(start) == QLatin1Char(commentMarker))
        ++start;
    return simplified.mid(start).trimmed();
}

QStringList words(const QString &body)
{
    return body.isEmpty() ? QStringList() : scanLineFields(body);
}

bool isNumber(const QString &word)
{
    bool number = false;
    word.toDouble(&number);
    return number;
}

// A label line names every field of the data and looks like names: no word is a number (that is
// commented-out data) and it is no "Key: value" header field.
bool isLabelLine(const QStringList &labels, int fields)
{
    if (labels.size() != fields || labels.isEmpty() || labels.first().endsWith(QLatin1Char(':')))
        return false;
    return std::none_of(labels.begin(), labels.end(), isNumber);
}

} // namespace

ColumnNames ColumnNames::read(QIODevice &device, int largerColumn)
{
    ColumnNames names;
    const TextModeGuard textMode(device, true);
    // Decoded as the reader decodes, the encoding a byte-order mark announces, otherwise UTF-8 or
    // the locale's; the device drops carriage returns. Where file names keep the bytes of invalid
    // sequences, so do the names, so that a name is listed as its bytes and an option names it by
    // them (TextDecoder::Purpose::Names).
    DecodedText stream(device);
    QString pending; // the unfinished line
    int taken = 0;
    // One character past the limit tells an incomplete header from a stream that ends there.
    while (taken <= headerLimit) {
        const QString chunk = stream.read(std::min(chunkCharacters, headerLimit + 1 - taken));
        if (chunk.isEmpty()) {
            // The end: a last line without a line feed is a line all the same.
            names.finish(!pending.isEmpty() && names.takeLine(pending, largerColumn));
            names.complete = true;
            return names;
        }
        taken += chunk.size();
        qsizetype searched = pending.size(); // the unfinished line holds no line feed
        pending += chunk;
        qsizetype start = 0;
        for (qsizetype feed; (feed = pending.indexOf(QLatin1Char('\n'), searched)) >= 0; searched = start) {
            if (names.takeLine(pending.mid(start, feed - start), largerColumn)) {
                names.finish(true);
                names.complete = true;
                return names;
            }
            start = feed + 1;
        }
        pending.remove(0, start);
    }
    names.finish(false);
    return names;
}

ColumnNames::FileStatus ColumnNames::readFile(const QString &path, ColumnNames &names, QString *error,
                                              int largerColumn)
{
    QFile file(path);
    // The toolkit would print a warning of its own for an empty name.
    if (path.isEmpty()) {
        if (error)
            *error = ScanSource::noNameReason();
        return FileStatus::CannotOpen;
    }
    if (!FileNames::open(file, QIODevice::ReadOnly | QIODevice::Text, error))
        return FileStatus::CannotOpen;
    names = read(file, largerColumn);
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return FileStatus::ReadFailed;
    }
    return FileStatus::Read;
}

bool ColumnNames::takeLine(const QString &line, int largerColumn)
{
    const QString simplified = line.simplified();
    if (isScanDataLine(simplified, largerColumn)) {
        fields = int(scanLineFields(simplified).size()); // within the header limit
        return true;
    }
    // Lines too short to be data, empty ones among them, are skipped as the reader skips them.
    if (isCommentLine(simplified))
        takeComment(simplified);
    return false;
}

void ColumnNames::takeComment(const QString &simplified)
{
    lastComment = simplified;
    static const QRegularExpression tag(QStringLiteral("^column\\.([0-9]+)\\s*:\\s*(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = tag.match(commentBody(simplified));
    if (!match.hasMatch())
        return;
    bool valid = false;
    const int n = match.captured(1).toInt(&valid);
    const QStringList nameAndUnit = words(match.captured(2));
    if (!valid || n < 1 || nameAndUnit.isEmpty())
        return;
    const int number = n - 1;
    if (std::any_of(xdi.begin(), xdi.end(), [number](const Column &c) { return c.number == number; }))
        return;
    xdi.append({number, nameAndUnit.first(), QStringList(nameAndUnit.mid(1)).join(QLatin1Char(' '))});
}

void ColumnNames::finish(bool atDataLine)
{
    if (!atDataLine)
        fields = 0;
    if (!xdi.isEmpty()) {
        named = xdi;
        std::sort(named.begin(), named.end(), [](const Column &a, const Column &b) { return a.number < b.number; });
        from = Source::XdiColumns;
        return;
    }
    const QStringList labels = words(commentBody(lastComment));
    if (atDataLine && isLabelLine(labels, fields)) {
        for (int i = 0; i < labels.size(); ++i)
            named.append({i, labels.at(i), QString()});
        from = Source::LabelLine;
    }
}

ColumnNames::Match ColumnNames::find(const QString &name, const QString &place) const
{
    const QString shown = place.isEmpty() ? QStringLiteral("\"%1\"").arg(name)
                                          : QStringLiteral("\"%1\" %2").arg(name, place);
    Match match;
    QStringList numbers;
    for (const Column &column : named) {
        if (column.name == name) {
            numbers.append(QString::number(column.number));
            if (match.number < 0)
                match.number = column.number;
        }
    }
    if (numbers.size() == 1) {
        match.result = Match::Result::Found;
        return match;
    }
    if (numbers.size() > 1) {
        match.result = Match::Result::Ambiguous;
        match.number = -1;
        match.message = QStringLiteral("the column name %1 is ambiguous: it names columns %2")
                            .arg(shown, listedAndCounted(numbers, QStringLiteral(" and "), int(numbers.size())));
        return match;
    }
    match.result = Match::Result::Unknown;
    if (named.isEmpty())
        match.message = QStringLiteral("no column is named %1: the file's header names no columns").arg(shown);
    else
        match.message = QStringLiteral("no column is named %1; the file's header names %2").arg(shown, listing());
    if (!complete)
        match.message += QStringLiteral(" (its header was read only to its first %1 characters)").arg(headerLimit);
    return match;
}

QString ColumnNames::listing() const
{
    return listed(false);
}

QString ColumnNames::listingWithHeaderNumbers() const
{
    return listed(from == Source::XdiColumns);
}

QString ColumnNames::listed(bool headerNumbers) const
{
    QStringList items;
    for (const Column &column : named) {
        if (items.size() == listedItems)
            break;
        QString item = QString::number(column.number) + QLatin1Char(' ') + column.name;
        if (headerNumbers)
            item += QStringLiteral(" (XDI %1)").arg(column.number + 1);
        items.append(item);
    }
    return listedAndCounted(items, QStringLiteral(", "), int(named.size()));
}

QString ColumnNames::missingColumn(const QVector<int> &columns) const
{
    if (named.isEmpty())
        return QString();
    const int past = fields > 0 ? fields : named.constLast().number + 1;
    for (const int column : columns) {
        if (column >= past)
            return QStringLiteral("column %1 does not exist: the header names %2")
                .arg(QString::number(column), listingWithHeaderNumbers());
    }
    return QString();
}

QString ColumnNames::listedAndCounted(const QStringList &items, const QString &lastSeparator, int total)
{
    if (total <= listedItems) {
        if (items.size() < 2)
            return items.join(QString());
        return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + lastSeparator + items.constLast();
    }
    // Digits grouped by thousands with commas, whatever the locale: the messages are English.
    QString more = QString::number(total - listedItems);
    for (qsizetype at = more.size() - 3; at > 0; at -= 3)
        more.insert(at, QLatin1Char(','));
    return items.mid(0, listedItems).join(QStringLiteral(", ")) + QStringLiteral(", ... and %1 more").arg(more);
}
