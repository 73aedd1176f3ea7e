/*
 * Takes an export from a path to a written file through one Prepared value. target() resolves the
 * path and refuses the panel's own input files, table() fills in the bytes, and write() puts them
 * out without needing the panel. An error set at one step stops the steps after it.
 */
#include "app/ExportFile.h"

#include "files/FileSystem.h"
#include "ratio/RatioTable.h"
#include "scan/panel/ScanBase.h"

#include <QBuffer>

#include <new>

ExportFile::Prepared ExportFile::target(const QString &path, const ScanBase &panel)
{
    Prepared prepared;
    prepared.path = path;
    prepared.file.emplace(path);
    QString why;
    if (!prepared.file->resolved(&why)) {
        prepared.error = tr("Cannot write \"%1\": %2.").arg(path, why);
        return prepared;
    }
    // Scan 0 is the low-energy one and scan 1 the high-energy one; a single match among the files
    // of either refuses the target.
    for (int fno = 0; fno < 2; ++fno) {
        for (const QString &input : panel.scanOrigin(fno).files) {
            // Compares file identities, not path text, so another spelling of an input's path
            // still matches.
            if (!prepared.file->writesOnto(FileSystem::idOf(input)))
                continue;
            prepared.error = (fno == 0 ? tr("Cannot export to \"%1\": it is the low-energy scan's file \"%2\", "
                                            "which is never written over.")
                                       : tr("Cannot export to \"%1\": it is the high-energy scan's file \"%2\", "
                                            "which is never written over."))
                                 .arg(path, input);
            return prepared;
        }
    }
    return prepared;
}

ExportFile::Prepared ExportFile::table(const QString &path, const ScanBase &panel)
{
    // Refused before the target is resolved, so file stays unset here.
    if (!panel.hasMaximum()) {
        Prepared refused;
        refused.path = path;
        refused.error = tr("There is no ratio to export yet: load both scans first.");
        return refused;
    }
    Prepared prepared = target(path, panel);
    if (!prepared.error.isEmpty())
        return prepared;
    // The toolkit reports memory it cannot get by throwing: a table too large for the memory left
    // is a failure like any other.
    try {
        QBuffer buffer(&prepared.bytes);
        buffer.open(QIODevice::WriteOnly);
        if (RatioTable::write(buffer, panel.comparison().pairs()))
            return prepared;
    } catch (const std::bad_alloc &) {
    }
    // Reached when the table's write returns false as well as when it throws; the partial bytes
    // are dropped.
    prepared.bytes.clear();
    prepared.error = tr("Cannot export to \"%1\": out of memory for the table.").arg(path);
    return prepared;
}

QString ExportFile::write(Prepared &prepared, const std::atomic<bool> *cancel, bool *canceled)
{
    *canceled = false;
    // Must come before file is dereferenced, since a refusal for want of a ratio leaves it empty.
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
    // Neither has wording of its own: the general message below gives the reason from why.
    case OutputFile::Failure::None:
    case OutputFile::Failure::Other:
        break;
    }
    return tr("Cannot write \"%1\": %2.").arg(prepared.path, why);
}

QString ExportFile::write(Prepared prepared)
{
    // Stays false, so nothing can cancel this write.
    const std::atomic<bool> never{false};
    bool canceled = false;
    return write(prepared, &never, &canceled);
}
