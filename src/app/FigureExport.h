#pragma once

#include "app/ExportFile.h"
#include "plot/figure/FigureFormat.h"
#include "plot/figure/FigureOptions.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QString>

class ScanBase;

// Writes the panel's figure to a file, as marlovex-ratio --plot FILE writes it of the same scans,
// columns and picture options (FigureOptions): by default the decorated plot at the command
// line's size and resolution (800 x 600 at 96 DPI), with axis titles from the headers of the files
// loaded and the maximum marked, as PNG, SVG or PDF by the name's extension, written as every
// export is (ExportFile). The figure is the one the view's axes mode shows: paired by X, zoomed,
// with pairs left out by a smallest denominator and the maximum searched within the X range shown
// where the view's modes ask for it (--pair-by x, the axis limits, --min-denominator, --x-range).
class FigureExport
{
    Q_DECLARE_TR_FUNCTIONS(FigureExport)

public:
    using Prepared = ExportFile::Prepared;

    // On the panel's thread, which it reads: the figure options asks for, made in memory and ready
    // to be written.
    static Prepared prepare(const QString &path, const ScanBase &panel, const FigureOptions &options);
    // Both on the calling thread: empty when written, else why not.
    static QString write(const QString &path, const ScanBase &panel, const FigureOptions &options);
    // The figure of the panel in a format as options ask for it; empty, with the reason in error,
    // on failure.
    static QByteArray render(const ScanBase &panel, FigureFormat::Id format, const FigureOptions &options,
                             QString *error);
    // The same for the figure the axes mode shows, at a size.
    static QByteArray render(const ScanBase &panel, FigureFormat::Id format, QSize size, QString *error);
    // The figure options ask for as an image, the pixels its PNG holds; null, with the reason in
    // error, on failure.
    static QImage image(const ScanBase &panel, const FigureOptions &options, QString *error);

    // The size a figure has by default.
    static constexpr QSize exportSize{800, 600};

    // The formats write takes, listed in the window's language: their names in upper case ("PNG,
    // SVG or PDF") or the suffixes that choose them (".png, .svg or .pdf").
    static QString formatNames();
    static QString suffixNames();
};
