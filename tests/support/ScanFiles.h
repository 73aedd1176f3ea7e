#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

// Scan files for tests, fuzz targets and the benchmark: written from bytes, and read back the
// two ways the project reads them.

// Writes bytes to path, replacing what was there. False when the whole file cannot be written.
bool writeScanFile(const QString &path, const QByteArray &bytes);

// The whole file as it is on disk, or "(cannot be read)", so that a comparison with it shows why
// it fails.
QByteArray readWholeFile(const QString &path);

// The points the window and marlovex-ratio get from the file: ScanFile, the fast reader. None
// when the file does not open.
QVector<QPointF> readScanFilePoints(const QString &path, int xColumn, int yColumn);

// The points the toolkit's plain line-by-line pipeline gets from it, the reference the fast
// reader must match. None when the file does not open.
QVector<QPointF> readReferencePoints(const QString &path, int xColumn, int yColumn);

// A temporary folder of scan files, removed with the object.
class ScanFixtures
{
public:
    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }

    // Writes the file and returns its path; a fixture that cannot be written ends the test run,
    // as nothing after it could mean anything.
    QString write(const QString &name, const QByteArray &bytes) const;

private:
    QTemporaryDir dir;
};
