#pragma once

#include "cli/io/InputSpool.h"
#include "scan/ColumnNames.h"

#include <QString>

#include <memory>

class OutputFile;
class QIODevice;
class ReadProgress;

// One scan as the command line names it: a file, or "-" for standard input. Standard input is
// always kept in an InputSpool first, and so is a FIFO or device when its header is read too:
// either can be read only once, and the header and the data must come from the same bytes.
class ScanInput
{
public:
    // standardInput is the stream "-" stands for; it is read only by prepare.
    ScanInput(const QString &argument, QIODevice *standardInput);

    bool isStandardInput() const { return given == QLatin1String("-"); }
    // The name as given.
    QString argument() const { return given; }
    // Whether writing the output would overwrite this input.
    bool isOverwrittenBy(const OutputFile &output) const;
    // For messages after "the low-energy scan": "FILE" in quotes, or "on standard input".
    QString described() const;
    // For a legend: the file name without its folder, or "standard input".
    QString shortName() const;

    // Makes the input readable as path(): spools it where needed (see the class). False with a
    // reason in error ("cannot read it: ..."). A FIFO or device spooled waits under progress,
    // which may end the wait, as a scan's reading does (ScanSource), when given.
    bool prepare(bool headerNeeded, QString *error, ReadProgress *progress = nullptr);
    // The file the data and the header are read from.
    QString path() const;

    // Reads the header's column names, once, for columns up to largerColumn (ColumnNames::read).
    // False with the system's reason in error when the file cannot be opened or read.
    bool readNames(int largerColumn, QString *error);
    const ColumnNames &names() const { return columnNames; }

private:
    QString given;
    QIODevice *standardInput = nullptr;
    std::unique_ptr<InputSpool> spool;
    ColumnNames columnNames;
    bool namesRead = false;
};
