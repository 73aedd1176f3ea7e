#pragma once

#include "files/OutputFile.h"
#include "plot/figure/FigureFormat.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <atomic>
#include <optional>

class ScanBase;

// Writes the panel's figure to a file, as marlovex-ratio --plot FILE --decorate writes it of the
// same scans and columns: the decorated plot at the command line's size and resolution (800 x 600
// at 96 DPI), with axis titles from the headers of the files loaded and the maximum marked, as
// PNG, SVG or PDF by the name's extension, written through the command line's OutputFile, so that
// a failure leaves the file as it was and a loaded scan's file is never written over. The figure
// is the one the view's axes mode shows: paired by X, zoomed and with the maximum searched within
// the X range shown where the view's modes ask for it (--pair-by x, the axis limits, --x-range).
// The write never waits on another program to begin: a FIFO that no program reads is refused.
class FigureExport
{
    Q_DECLARE_TR_FUNCTIONS(FigureExport)

public:
    // A figure made and its file resolved, ready to be written on any thread; or why not.
    struct Prepared
    {
        QString error; // empty when ready
        QString path;
        QByteArray bytes;
        std::optional<OutputFile> file;
    };
    // On the panel's thread, which it reads.
    static Prepared prepare(const QString &path, const ScanBase &panel);
    // Writes what was prepared; every wait (a pipe's reader that takes its time, another program's
    // lock) looks at *cancel. Empty when written, else why not, in one or two sentences naming the
    // file; *canceled tells a write that *cancel ended.
    static QString write(Prepared &prepared, const std::atomic<bool> *cancel, bool *canceled);
    // Both on the calling thread: empty when written, else why not.
    static QString write(const QString &path, const ScanBase &panel);
    // The figure of the panel in a format at a size, as write writes it at 800 x 600; empty,
    // with the reason in error, on failure.
    static QByteArray render(const ScanBase &panel, FigureFormat::Id format, QSize size, QString *error);

    // The size write writes.
    static constexpr QSize exportSize{800, 600};

    // The formats write takes, listed in the window's language: their names in upper case ("PNG,
    // SVG or PDF") or the suffixes that choose them (".png, .svg or .pdf").
    static QString formatNames();
    static QString suffixNames();
};
