#include "scan/PointMessages.h"

#include <QPointF>
#include <QtGlobal>

namespace PointMessages {

QString text(double x, double y)
{
    // The debug stream's QTextStream writes a real with the toolkit's own conversion in 'g' style
    // and six significant digits: QString::number gives the same digits, with the same rounding
    // of exact ties (half away from zero) and the same unsigned zero and NaN.
    QString message = QString::number(x, 'g', 6);
    message += QLatin1Char(' ');
    message += QString::number(y, 'g', 6);
    return message;
}

void write(const QMessageLogContext &context, const QPointF &point)
{
    qt_message_output(QtDebugMsg, context, text(point.x(), point.y()));
}

} // namespace PointMessages
