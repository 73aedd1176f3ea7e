#include "app/FigureExport.h"

#include "files/FileSystem.h"
#include "plot/view/ScanView.h"
#include "scan/panel/ScanBase.h"

FigureExport::Prepared FigureExport::prepare(const QString &path, const ScanBase &panel)
{
    Prepared prepared;
    prepared.path = path;
    const auto refused = [&prepared](const QString &why) {
        prepared.error = why;
        return prepared;
    };
    if (!panel.hasMaximum())
        return refused(tr("There is no figure to export yet: load both scans first."));
    const FigureFormat *format = FigureFormat::ofFile(path);
    if (!format)
        return refused(tr("Cannot export to \"%1\": the name must end in %2, which chooses the format.")
                           .arg(path, suffixNames()));
    prepared.file.emplace(path);
    QString why;
    if (!prepared.file->resolved(&why))
        return refused(tr("Cannot write \"%1\": %2.").arg(path, why));
    for (int fno = 0; fno < 2; ++fno) {
        for (const QString &input : panel.scanOrigin(fno).files) {
            if (prepared.file->writesOnto(FileSystem::idOf(input)))
                return refused((fno == 0 ? tr("Cannot export to \"%1\": it is the low-energy scan's file \"%2\", "
                                              "which is never written over.")
                                         : tr("Cannot export to \"%1\": it is the high-energy scan's file \"%2\", "
                                              "which is never written over."))
                                   .arg(path, input));
        }
    }
    // Made whole in memory first, so that a failure leaves the file as it was.
    prepared.bytes = render(panel, format->id, exportSize, &why);
    if (prepared.bytes.isEmpty())
        return refused(tr("Cannot export to \"%1\": %2.").arg(path, why));
    return prepared;
}

QString FigureExport::write(Prepared &prepared, const std::atomic<bool> *cancel, bool *canceled)
{
    *canceled = false;
    if (!prepared.error.isEmpty())
        return prepared.error;
    prepared.file->neverWait(cancel);
    QString why;
    if (prepared.file->write(prepared.bytes, &why))
        return QString();
    switch (prepared.file->failure()) {
    case OutputFile::Failure::NoReader:
        return tr("Cannot write \"%1\": it is a named pipe that no program reads from.").arg(prepared.path);
    case OutputFile::Failure::Canceled:
        *canceled = true;
        return tr("The export to \"%1\" was canceled.").arg(prepared.path);
    case OutputFile::Failure::None:
    case OutputFile::Failure::Other:
        break;
    }
    return tr("Cannot write \"%1\": %2.").arg(prepared.path, why);
}

QString FigureExport::write(const QString &path, const ScanBase &panel)
{
    Prepared prepared = prepare(path, panel);
    const std::atomic<bool> never{false};
    bool canceled = false;
    return write(prepared, &never, &canceled);
}

QByteArray FigureExport::render(const ScanBase &panel, FigureFormat::Id format, QSize size, QString *error)
{
    return panel.view()->renderFigure(format, size, error);
}

QString FigureExport::formatNames()
{
    return FigureFormat::upperNames(tr(", "), tr(" or "));
}

QString FigureExport::suffixNames()
{
    return FigureFormat::suffixNames(tr(", "), tr(" or "));
}
