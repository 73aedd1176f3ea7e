#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// One message the toolkit's logging handed over, with its source context.
struct LoggedMessage
{
    QtMsgType type = QtDebugMsg;
    QString category;
    QString text;
    QString function;
    QString file;
    int line = 0;
};

// Collects every message logged while it lives, instead of letting the test log print them; the
// handler that was installed before comes back afterwards. One at a time.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    // The texts of the messages of one type, in order.
    QStringList texts(QtMsgType type) const;

    QVector<LoggedMessage> messages;

private:
    QtMessageHandler previous = nullptr;
};

// The debug messages a load writes for these points, one each, in order.
QStringList messagesOf(const QVector<QPointF> &points);
