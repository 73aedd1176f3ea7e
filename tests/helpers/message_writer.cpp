// Writes per-point debug messages, with a few other messages among them, to standard error: the
// toolkit's plain way (`qDebug() << x << y`, its own handler) or the window's ways: one message at
// a time through the buffered handler, or blocks of them formatted on four threads, also where a
// handler of the program's own stands in front of the buffered one (which then sees every message;
// how many it saw goes to standard output). tst_pointmessages compares the outputs byte for byte.
//
//   message_writer plain|buffered|blocks|handler

#include "platform/WorkThreads.h"
#include "scan/MessageBuffer.h"
#include "scan/PointMessages.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointF>
#include <QRandomGenerator>
#include <QVector>

#include <cstdio>
#include <cstring>

namespace {

QVector<QPointF> points()
{
    QVector<QPointF> result{{0, -0.0}, {1e300, -1e-300}, {qInf(), -qInf()}, {qQNaN(), -qQNaN()}, {8950, 1200}};
    QRandomGenerator random(5);
    for (int i = 0; i < 50000; ++i)
        result.append(QPointF((random.generateDouble() - 0.5) * 1e6, random.generateDouble() * 1e-3));
    return result;
}

QtMessageHandler buffering = nullptr;
int seen = 0;

// A handler of the program's own, in front of the buffered one.
void counting(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    ++seen;
    buffering(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("plain");
    if (mode != "plain")
        MessageBuffer::install();
    if (mode == "handler")
        buffering = qInstallMessageHandler(counting);
    WorkThreads::setCount(4);
    QCoreApplication app(argc, argv);

    const QVector<QPointF> all = points();
    const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default");
    if (mode == "blocks" || mode == "handler") {
        // The same messages among the same others; the last call's points lie in two vectors.
        const auto goOn = [](PointIndex) { return true; };
        PointMessages::writeAll(context, all.mid(0, 1001), {}, goOn);
        qWarning("a warning among the points");
        PointMessages::writeAll(context, {}, all.mid(1001, 1000), goOn);
        qInfo("some information");
        PointMessages::writeAll(context, all.mid(2001, 30000), all.mid(32001), goOn);
        MessageBuffer::flush();
    } else {
        for (int i = 0; i < all.size(); ++i) {
            if (mode == "buffered")
                PointMessages::write(context, all[i]);
            else
                qDebug() << all[i].x() << all[i].y();
            if (i == 1000)
                qWarning("a warning among the points");
            if (i == 2000)
                qInfo("some information");
        }
        if (mode == "buffered")
            MessageBuffer::flush();
    }
    qWarning("the end");
    if (mode == "handler")
        std::printf("%d\n", seen);
    return 0;
}
