#include "scan/ColumnNames.h"

#include "platform/FileNameCodec.h"
#include "scan/LineSyntax.h"
#include "scan/ScanSource.h"
#include "scan/TextModeGuard.h"

#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>

namespace {

// Characters taken from the stream at a time: small, so that little past the first data line is
// decoded, and large enough that a long header takes few calls.
constexpr int chunkCharacters = 4096;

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
    // The stream decodes as the reader does, the encoding a byte-order mark announces, otherwise
    // UTF-8 or the locale's; the device drops carriage returns. Where the locale's codec keeps
    // the bytes of invalid sequences, so does the stream, so that a name is listed as its bytes
    // and an option names it by them (see FileNameCodec::namesCodec). A UTF-8 mark would turn the
    // stream to plain UTF-8: it is passed over here, as the reader passes over it.
    QTextStream stream(&device);
    if (QTextCodec *const codec = FileNameCodec::namesCodec()) {
        stream.setCodec(codec);
        if (codec->mibEnum() == FileNameCodec::mib && device.peek(3) == QByteArrayLiteral("\xEF\xBB\xBF")) {
            device.skip(3);
            stream.setAutoDetectUnicode(false);
        }
    }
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
        int searched = pending.size(); // the unfinished line holds no line feed
        pending += chunk;
        int start = 0;
        for (int feed; (feed = pending.indexOf(QLatin1Char('\n'), searched)) >= 0; searched = start) {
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
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = path.isEmpty() ? ScanSource::noNameReason() : file.errorString();
        return FileStatus::CannotOpen;
    }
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
        fields = scanLineFields(simplified).size();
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
                            .arg(shown, listedAndCounted(numbers, QStringLiteral(" and "), numbers.size()));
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
    QStringList items;
    for (const Column &column : named) {
        if (items.size() == listedItems)
            break;
        items.append(QString::number(column.number) + QLatin1Char(' ') + column.name);
    }
    return listedAndCounted(items, QStringLiteral(", "), named.size());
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
    for (int at = more.size() - 3; at > 0; at -= 3)
        more.insert(at, QLatin1Char(','));
    return items.mid(0, listedItems).join(QStringLiteral(", ")) + QStringLiteral(", ... and %1 more").arg(more);
}
