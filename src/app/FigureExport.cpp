#include "app/FigureExport.h"

#include "files/FileSystem.h"
#include "files/OutputFile.h"
#include "plot/view/ScanView.h"
#include "scan/panel/ScanBase.h"

#include <optional>

QString FigureExport::write(const QString &path, const ScanBase &panel)
{
    if (!panel.hasMaximum())
        return tr("There is no figure to export yet: load both scans first.");
    const FigureFormat *format = FigureFormat::ofFile(path);
    if (!format)
        return tr("Cannot export to \"%1\": the name must end in %2, which chooses the format.")
            .arg(path, suffixNames());
    OutputFile file(path);
    QString why;
    if (!file.resolved(&why))
        return tr("Cannot write \"%1\": %2.").arg(path, why);
    for (int fno = 0; fno < 2; ++fno) {
        for (const QString &input : panel.scanOrigin(fno).files) {
            if (file.writesOnto(FileSystem::idOf(input)))
                return (fno == 0 ? tr("Cannot export to \"%1\": it is the low-energy scan's file \"%2\", which is "
                                      "never written over.")
                                 : tr("Cannot export to \"%1\": it is the high-energy scan's file \"%2\", which is "
                                      "never written over."))
                    .arg(path, input);
        }
    }

    // Made whole in memory first, so that a failure leaves the file as it was.
    const QByteArray bytes = render(panel, format->id, exportSize, &why);
    if (bytes.isEmpty())
        return tr("Cannot export to \"%1\": %2.").arg(path, why);
    if (!file.write(bytes, &why))
        return tr("Cannot write \"%1\": %2.").arg(path, why);
    return QString();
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
