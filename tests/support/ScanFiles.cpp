/*
 * Moves bytes and points between memory and files on disk. Each call opens its path anew, so the
 * file is all that two calls share.
 */
#include "support/ScanFiles.h"

#include "scan/ScanFile.h"
#include "support/ScanReader.h"

#include <QFile>

bool writeScanFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QFile buffers writes, so a full count from write can still precede a failure on disk; flush
    // brings that out before the result is given.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
        && file.flush();
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

QVector<QPointF> readScanFilePoints(const QString &path, int xColumn, int yColumn)
{
    QVector<QPointF> points;
    ScanFile(xColumn, yColumn).read(path, points);
    return points;
}

QVector<QPointF> readReferencePoints(const QString &path, int xColumn, int yColumn)
{
    QVector<QPointF> points;
    readScanFileReference(path, xColumn, yColumn, points);
    return points;
}

QString ScanFixtures::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = dir.filePath(name);
    // qFatal ends the program, so a returned path names a completely written file.
    if (!writeScanFile(path, bytes))
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}
