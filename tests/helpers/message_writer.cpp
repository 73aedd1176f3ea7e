// Writes per-point debug messages, with a few other messages among them, to standard error: the
// toolkit's plain way (`qDebug() << x << y`, its own handler) or the window's way (direct
// formatting and the buffered handler). tst_pointmessages compares the two outputs byte for byte.
//
//   message_writer plain|buffered

#include "scan/MessageBuffer.h"
#include "scan/PointMessages.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointF>
#include <QRandomGenerator>
#include <QVector>

#include <cstring>

namespace {

QVector<QPointF> points()
{
    QVector<QPointF> result{{0, -0.0}, {1e300, -1e-300}, {qInf(), -qInf()}, {qQNaN(), -qQNaN()}, {8950, 1200}};
    QRandomGenerator random(5);
    for (int i = 0; i < 3000; ++i)
        result.append(QPointF((random.generateDouble() - 0.5) * 1e6, random.generateDouble() * 1e-3));
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool buffered = argc > 1 && std::strcmp(argv[1], "buffered") == 0;
    if (buffered)
        MessageBuffer::install();
    QCoreApplication app(argc, argv);

    const QVector<QPointF> all = points();
    const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default");
    for (int i = 0; i < all.size(); ++i) {
        if (buffered)
            PointMessages::write(context, all[i]);
        else
            qDebug() << all[i].x() << all[i].y();
        if (i == 1000)
            qWarning("a warning among the points");
        if (i == 2000)
            qInfo("some information");
    }
    if (buffered)
        MessageBuffer::flush();
    qWarning("the end");
    return 0;
}
