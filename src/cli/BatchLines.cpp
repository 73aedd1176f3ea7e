/*
 * Turns a pair's result into one line of text, and such a line back into the pair's key and
 * status. Writing starts from the report's JSON object or fills a row of columns; reading tells
 * the two kinds apart by a leading brace. The key built from a list entry and the key rebuilt from
 * a written line both pass through optionsText and keyOf, so a change to either, or to the
 * escaping, must keep both sides equal, or a resumed batch no longer recognises its finished
 * pairs.
 */
#include "cli/BatchLines.h"

#include "cli/MessageText.h"
#include "cli/RatioReport.h"
#include "ratio/JsonText.h"
#include "ratio/RatioTable.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QStringList>

#include <cmath>

namespace {

// The table's columns, in their order.
const char *const columns[] = {"low", "high", "index", "lowX", "highX", "ratio", "status", "doubts", "options", "error"};
// Ten here. The enumerators below index a row by position, so they must keep the order of the
// names above, and a new column needs an entry in both.
constexpr int columnCount = int(sizeof columns / sizeof *columns);
enum Column { Low, High, Index, LowX, HighX, Ratio, Status, Doubts, Options, Error };

// A text in a field of the table: a tab, a line feed, a carriage return and the backslash
// escaped, so that every field stays one field and every row one line.
QString escaped(const QString &text)
{
    QString field;
    field.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            field += QLatin1String("\\\\");
            break;
        case '\t':
            field += QLatin1String("\\t");
            break;
        case '\n':
            field += QLatin1String("\\n");
            break;
        case '\r':
            field += QLatin1String("\\r");
            break;
        default:
            field += c;
        }
    }
    return field;
}

// Reverses escaped() in one pass from the left. Each escape is consumed whole, so two backslashes
// followed by t give a backslash and a t, not a tab. A backslash at the very end stays, and one
// before any other character gives just that character.
QString unescaped(const QString &field)
{
    QString text;
    text.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] != QLatin1Char('\\') || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        const QChar next = field[++i];
        text += next == QLatin1Char('t') ? QLatin1Char('\t')
            : next == QLatin1Char('n')   ? QLatin1Char('\n')
            : next == QLatin1Char('r')   ? QLatin1Char('\r')
                                         : next;
    }
    return text;
}

// A number as the JSON lines write it; empty where they have null.
QString number(double value)
{
    return std::isfinite(value) ? QString::fromLatin1(RatioTable::number(value)) : QString();
}

// The options as one text, each "--NAME VALUE" in the order of the names, the last one given of
// a name counting: the same for the same options however a line ordered them.
QString optionsText(const QMap<QString, QString> &options)
{
    QStringList fields;
    for (auto option = options.cbegin(); option != options.cend(); ++option)
        fields.append(QStringLiteral("--") + option.key() + QLatin1Char(' ') + option.value());
    return fields.join(QLatin1Char(' '));
}

// insert() replaces an earlier value and QMap sorts by key: b=1, a=2, b=3 becomes a=2, b=3, which
// optionsText writes as "--a 2 --b 3".
QMap<QString, QString> optionsOf(const PairList::Entry &entry)
{
    QMap<QString, QString> options;
    for (const auto &[name, value] : entry.options)
        options.insert(name, value);
    return options;
}

// The null characters mark where each name ends; without them low "ab" with high "c" would share a
// key with low "a" and high "bc".
QString keyOf(const QString &low, const QString &high, const QString &options)
{
    return low + QChar(0) + high + QChar(0) + options;
}

} // namespace

BatchLines::BatchLines(RatioOptions::Lines format)
    : format(format)
{
}

QString BatchLines::header() const
{
    if (format == RatioOptions::Lines::Json)
        return QString();
    QStringList names;
    for (const char *column : columns)
        names.append(QLatin1String(column));
    return names.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

QString BatchLines::line(const PairList::Entry &entry, int status, const RatioReport *report,
                         const QString &failure) const
{
    const QMap<QString, QString> options = optionsOf(entry);
    if (format == RatioOptions::Lines::Json) {
        // Without a report the object starts empty. The inserts below replace a report's field of
        // the same name, so the entry's names and the status passed in win.
        QJsonObject fields = report ? report->jsonObject() : QJsonObject();
        fields.insert(QStringLiteral("low"), entry.low);
        fields.insert(QStringLiteral("high"), entry.high);
        fields.insert(QStringLiteral("status"), status);
        if (!failure.isEmpty())
            fields.insert(QStringLiteral("error"), MessageText::oneLine(failure));
        if (!options.isEmpty()) {
            QJsonObject given;
            for (auto option = options.cbegin(); option != options.cend(); ++option)
                given.insert(option.key(), option.value());
            fields.insert(QStringLiteral("options"), given);
        }
        return QString::fromUtf8(JsonText::compact(fields)) + QLatin1Char('\n');
    }
    // Fields left unset stay empty but keep their tab, so a failed pair's row still splits into
    // the ten fields that read() demands.
    QString row[columnCount];
    row[Low] = escaped(entry.low);
    row[High] = escaped(entry.high);
    if (report) {
        const RatioMaximum &maximum = report->found();
        row[Index] = QString::number(maximum.pair.index);
        row[LowX] = number(maximum.pair.lowX);
        row[HighX] = number(maximum.pair.highX);
        row[Ratio] = number(maximum.ratio);
        row[Doubts] = report->doubts().join(QLatin1Char(','));
    }
    row[Status] = QString::number(status);
    row[Options] = escaped(optionsText(options));
    if (!failure.isEmpty())
        row[Error] = escaped(MessageText::oneLine(failure));
    QString text;
    for (int i = 0; i < columnCount; ++i)
        text += row[i] + QLatin1Char(i + 1 < columnCount ? '\t' : '\n');
    return text;
}

QString BatchLines::key(const PairList::Entry &entry)
{
    return keyOf(entry.low, entry.high, optionsText(optionsOf(entry)));
}

bool BatchLines::isHeader(const QByteArray &line)
{
    QByteArray text = line;
    if (text.endsWith('\r'))
        text.chop(1);
    // header() ends in a line feed, which a line split from a file no longer has.
    return QString::fromUtf8(text) == BatchLines(RatioOptions::Lines::Table).header().chopped(1);
}

std::optional<BatchLines::Read> BatchLines::read(const QByteArray &line)
{
    if (line.startsWith('{')) {
        // Text that is not valid JSON gives an empty object, so a line cut short fails the type
        // checks below.
        const QJsonObject fields = QJsonDocument::fromJson(line).object();
        const QJsonValue low = fields.value(QStringLiteral("low"));
        const QJsonValue high = fields.value(QStringLiteral("high"));
        const QJsonValue status = fields.value(QStringLiteral("status"));
        if (!low.isString() || !high.isString() || !status.isDouble())
            return std::nullopt;
        QMap<QString, QString> options;
        const QJsonObject given = fields.value(QStringLiteral("options")).toObject();
        for (auto option = given.constBegin(); option != given.constEnd(); ++option)
            options.insert(option.key(), option.value().toString());
        // A status that is not a whole number, such as 1.5, becomes -1, which BatchResume does not
        // count as done.
        return Read{keyOf(low.toString(), high.toString(), optionsText(options)), status.toInt(-1)};
    }
    // Splitting before unescaping works because escaped() leaves no raw tab in the names, the
    // options or the error. The header has ten fields too, hence its own test.
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != columnCount || isHeader(line))
        return std::nullopt;
    bool number = false;
    const int status = fields[Status].toInt(&number);
    if (!number)
        return std::nullopt;
    const auto text = [&fields](Column column) { return unescaped(QString::fromUtf8(fields[column])); };
    return Read{keyOf(text(Low), text(High), text(Options)), status};
}
