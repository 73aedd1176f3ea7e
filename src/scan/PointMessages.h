#pragma once

#include <QString>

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

} // namespace PointMessages
