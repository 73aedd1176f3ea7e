/*
 * Turns a scan panel's figure into bytes held in memory and leaves the writing to ExportFile. The
 * checks run in a fixed order: a maximum to show, a format known from the name, a target that
 * ExportFile accepts. Only then does the panel's view draw the figure. A refusal travels as text
 * in Prepared::error, so an empty error means that the bytes are ready to be written.
 */
#include "app/FigureExport.h"

#include "plot/view/ScanView.h"
#include "scan/panel/ScanBase.h"

FigureExport::Prepared FigureExport::prepare(const QString &path, const ScanBase &panel, const FigureOptions &options)
{
    // A refusal carries the path and the reason but no bytes, so callers look at error first.
    const auto refused = [&path](const QString &why) {
        Prepared prepared;
        prepared.path = path;
        prepared.error = why;
        return prepared;
    };
    if (!panel.hasMaximum())
        return refused(tr("There is no figure to export yet: load both scans first."));
    const FigureFormat *format = FigureFormat::ofFile(path);
    if (!format)
        return refused(tr("Cannot export to \"%1\": the name must end in %2, which chooses the format.")
                           .arg(path, suffixNames()));
    Prepared prepared = ExportFile::target(path, panel);
    if (!prepared.error.isEmpty())
        return prepared;
    // Made whole in memory first, so that a failure leaves the file as it was.
    QString why;
    prepared.bytes = render(panel, format->id, options, &why);
    // Empty bytes are the sign of failure; why then completes the sentence.
    if (prepared.bytes.isEmpty())
        return refused(tr("Cannot export to \"%1\": %2.").arg(path, why));
    return prepared;
}

QString FigureExport::write(const QString &path, const ScanBase &panel, const FigureOptions &options)
{
    return ExportFile::write(prepare(path, panel, options));
}

QByteArray FigureExport::render(const ScanBase &panel, FigureFormat::Id format, const FigureOptions &options,
                                QString *error)
{
    return panel.view()->renderFigure(format, options, error);
}

QByteArray FigureExport::render(const ScanBase &panel, FigureFormat::Id format, QSize size, QString *error)
{
    // Only the size is replaced; every other option stays as the view gives it.
    FigureOptions options = panel.view()->figureOptions();
    options.size = size;
    return render(panel, format, options, error);
}

QImage FigureExport::image(const ScanBase &panel, const FigureOptions &options, QString *error)
{
    return panel.view()->figureImage(options, error);
}

QString FigureExport::formatNames()
{
    return FigureFormat::upperNames(tr(", "), tr(" or "));
}

QString FigureExport::suffixNames()
{
    return FigureFormat::suffixNames(tr(", "), tr(" or "));
}
