#pragma once

#include "scan/PointIndex.h"

#include <QString>
#include <QVector>

#include <functional>

class QMessageLogContext;
class QPointF;

// The per-point debug messages of a load. Each point is one message "x y" in the toolkit's
// logging, exactly as `qDebug() << x << y` words it (each real in 'g' style with six significant
// digits, one space between), but formatted directly: a load of millions of points writes
// millions of messages.
namespace PointMessages {

// The message text of one point.
QString text(double x, double y);

// Hands one point's message to the toolkit's message output with the given context, as
// QMessageLogger does once the text is made: every installed handler sees it. The caller checks
// that the context's category lets debug messages through.
void write(const QMessageLogContext &context, const QPointF &point);

// The messages of count points, each its text and a line feed, in the local 8-bit encoding: the
// bytes the toolkit's own handler writes for them.
QByteArray block(const QPointF *points, PointIndex count);

// Writes the message of every point of first and then of second, as write() does for each, and
// asks goOn(written) every blockPoints messages whether to go on. Where MessageBuffer takes blocks
// they are formatted on threads (WorkThreads) and written in order as blocks of blockPoints
// messages; else, and on one thread, one message at a time. Returns how many were written.
constexpr PointIndex blockPoints = 16384;
PointIndex writeAll(const QMessageLogContext &context, const QVector<QPointF> &first, const QVector<QPointF> &second,
                    const std::function<bool(PointIndex)> &goOn);

} // namespace PointMessages
