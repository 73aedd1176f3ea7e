#pragma once

#include <QString>

class QIODevice;
class QTextStream;

// marlovex-ratio --columns FILE: the columns a scan file's header names, one per line as
// "NUMBER<TAB>NAME", with "<TAB>UNIT" where the header gives a unit, so that a script can pick a
// column by name and a person can see the names the column options take. Control characters in
// a name or unit are shown as escapes (\x1b), never sent to the terminal.
class ColumnListing
{
public:
    // file "-" is standardInput, of which only the header is read.
    ColumnListing(const QString &file, QIODevice *standardInput);

    // 0 with the names on out; 1 when the header names no column; 2 when the file cannot be
    // read. Failures are one line on err.
    int exec(QTextStream &out, QTextStream &err) const;

private:
    QString file;
    QIODevice *standardInput;
};
