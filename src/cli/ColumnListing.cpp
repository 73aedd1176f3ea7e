#include "ColumnListing.h"

#include "ColumnNames.h"
#include "RatioOptions.h"
#include "ScanInput.h"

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
    QString why;
    if (!input.readNames(1, &why)) {
        err << program << ": cannot read the header of " << input.described() << ": " << why << '\n';
        return RatioFailure;
    }
    const ColumnNames &names = input.names();
    if (names.columns().isEmpty()) {
        err << program << ": the header of " << input.described() << " names no column";
        if (!names.isComplete())
            err << " in its first " << ColumnNames::headerLimit << " characters";
        err << '\n';
        return NoRatio;
    }
    for (const ColumnNames::Column &column : names.columns()) {
        out << column.number << '\t' << column.name;
        if (!column.unit.isEmpty())
            out << '\t' << column.unit;
        out << '\n';
    }
    return RatioFound;
}
