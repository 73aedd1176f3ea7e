#pragma once

#include "cli/PairList.h"
#include "cli/RatioOptions.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class RatioReport;

// The line a batch prints for each pair: one JSON object (--json's fields with low, high, status,
// error and the options its list line gave), or one row of a tab-separated table under a header;
// and such lines read back, for a batch that resumes an earlier one. A pair is known by its
// names and its options, which make its result.
class BatchLines
{
public:
    explicit BatchLines(RatioOptions::Lines format);

    // The table's header line with its line feed; empty for JSON lines.
    QString header() const;

    // The pair's line with its line feed: its result where it found one (report), else its status
    // and why it failed.
    QString line(const PairList::Entry &entry, int status, const RatioReport *report, const QString &failure) const;

    // What tells the pairs of a list apart, from a list's entry.
    static QString key(const PairList::Entry &entry);

    // A line of an earlier output, either kind: its pair's key and status. None for a line that
    // is no pair's (a header, a line cut short, anything else).
    struct Read
    {
        QString key;
        int status = 0;
    };
    static std::optional<Read> read(const QByteArray &line);
    // Whether the line is the table's header.
    static bool isHeader(const QByteArray &line);

private:
    const RatioOptions::Lines format;
};
