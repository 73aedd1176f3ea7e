/*
 * Lists the columns named in a scan file's header. exec reads the names through ScanInput, reports
 * a failed read or an empty list on err, and otherwise writes one tab-separated line per column to
 * out.
 */
#include "cli/ColumnListing.h"

#include "cli/MessageText.h"
#include "cli/RatioOptions.h"
#include "cli/ScanInput.h"
#include "scan/ColumnNames.h"

#include <QCoreApplication>
#include <QTextStream>

ColumnListing::ColumnListing(const QString &file, QIODevice *standardInput)
    : file(file)
    , standardInput(standardInput)
{
}

int ColumnListing::exec(QTextStream &out, QTextStream &err) const
{
    ScanInput input(file, standardInput);
    const QString program = QCoreApplication::applicationName();
    // Worded to fit both messages below, after "cannot read" and as the subject of "names no
    // column".
    const QString header = input.isStandardInput() ? QStringLiteral("the header on standard input")
                                                   : QStringLiteral("the header of ") + input.described();
    QString why;
    if (!input.readNames(1, &why)) {
        err << program << ": cannot read " << header << ": " << why << '\n';
        return RatioFailure;
    }
    const ColumnNames &names = input.names();
    if (names.columns().isEmpty()) {
        err << program << ": " << header << " names no column";
        // An incomplete header was read only up to the limit, so the message claims nothing about
        // the rest.
        if (!names.isComplete())
            err << " in its first " << ColumnNames::headerLimit << " characters";
        err << '\n';
        return NoRatio;
    }
    // Names and units as messages show them: a header's control characters (an escape sequence
    // that would retitle or recolour the terminal) are written as escapes.
    for (const ColumnNames::Column &column : names.columns()) {
        // oneLine also turns a tab inside a name into \t, so a line has exactly two fields, or
        // three with a unit.
        out << column.number << '\t' << MessageText::oneLine(column.name);
        if (!column.unit.isEmpty())
            out << '\t' << MessageText::oneLine(column.unit);
        out << '\n';
    }
    return RatioFound;
}
