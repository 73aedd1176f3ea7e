#pragma once

#include <QCoreApplication>
#include <QString>

class ScanBase;

// Writes the panel's figure to a file, as marlovex-ratio --plot FILE --decorate writes it of the
// same scans and columns: the decorated plot at the command line's size and resolution (800 x 600
// at 96 DPI), with axis titles from the headers of the files loaded and the maximum marked, as
// PNG, SVG or PDF by the name's extension, written through the command line's OutputFile, so that
// a failure leaves the file as it was and a loaded scan's file is never written over.
class FigureExport
{
    Q_DECLARE_TR_FUNCTIONS(FigureExport)

public:
    // Empty when written, else why not, in one or two sentences naming the file.
    static QString write(const QString &path, const ScanBase &panel);
};
