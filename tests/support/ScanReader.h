#pragma once

#include "scan/PointFormula.h"
#include "scan/ScanReadCounts.h"

#include <QPointF>
#include <QStringList>
#include <QVector>

#include <optional>

class QString;
class QTextStream;

// Reading of scan data files: plain text, one point per data line, fields separated by white
// space and numbered from 0. This is the toolkit's line-by-line pipeline, kept simple on purpose
// so that any faster reader can be checked against it value for value.
//
// A line as read is simplified first. It is a data line as the line syntax says
// (scan/LineSyntax.h): longer than the larger of the two column numbers, and no comment; every
// other line is skipped. The fields
// at the X and Y columns become the point through QString::toDouble, so a field that is no
// number gives 0. A data line without a field at either column gives no point.
//
// Where a ScanReadCounts is given, what the reading skipped or could not take as a number is
// counted into it; the points are the same with or without it.
//
// A PointFormula generalises the two columns: a data line is then longer than the largest column
// the formula needs, the fields of all its columns are converted (and counted) the same way, each
// once, and the formula makes the point of their values.

// The point that one line as read gives, or nothing when the line is skipped.
std::optional<QPointF> scanPointFromLine(const QString &line, int xColumn, int yColumn,
                                         ScanReadCounts *counts = nullptr);
std::optional<QPointF> scanPointFromLine(const QString &line, const PointFormula &formula,
                                         ScanReadCounts *counts = nullptr);

// Reads stream to its end and appends one point per data line to points, in file order.
void readScanPoints(QTextStream &stream, int xColumn, int yColumn, QVector<QPointF> &points,
                    ScanReadCounts *counts = nullptr);
void readScanPoints(QTextStream &stream, const PointFormula &formula, QVector<QPointF> &points,
                    ScanReadCounts *counts = nullptr);

// Opens the file as the panel opens it (ReadOnly | Text) and reads it through a text stream with
// no codec set, appending to points: the reference the fast reader is measured and checked
// against. False, with nothing appended, when the file does not open.
bool readScanFileReference(const QString &path, int xColumn, int yColumn, QVector<QPointF> &points,
                           ScanReadCounts *counts = nullptr);
bool readScanFileReference(const QString &path, const PointFormula &formula, QVector<QPointF> &points,
                           ScanReadCounts *counts = nullptr);

// The same as readScanPoints, into a new vector.
QVector<QPointF> readScanPoints(QTextStream &stream, int xColumn, int yColumn);
