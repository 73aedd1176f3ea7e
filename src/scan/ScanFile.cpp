#include "ScanFile.h"

#include "FastScanReader.h"

#include <QFile>

ScanFile::ScanFile(int xColumn, int yColumn)
    : xColumn(xColumn)
    , yColumn(yColumn)
{
}

ScanFile::Status ScanFile::read(const QString &fname, QVector<QPointF> &points)
{
    error.clear();
    QFile file(fname);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = file.errorString();
        return Status::CannotOpen;
    }
    FastScanReader(xColumn, yColumn).read(file, points);
    // The reader treats a failed read like the end of the file; the device remembers why.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return Status::ReadFailed;
    }
    return Status::Read;
}
