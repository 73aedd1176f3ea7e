/*
 * Swaps in a message handler that appends to the living object's list. The handler is a plain
 * function and cannot carry an object, so a file-wide pointer leads it to that list.
 */
#include "support/MessageCapture.h"

#include "scan/PointMessages.h"

namespace {

QVector<LoggedMessage> *capturedMessages = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    capturedMessages->append({type, QString::fromLatin1(context.category), text, QString::fromLatin1(context.function),
                              QString::fromLatin1(context.file), context.line});
}

} // namespace

MessageCapture::MessageCapture()
{
    // Set before the handler goes in, so that no message can meet a null pointer; the destructor
    // undoes both in reverse.
    capturedMessages = &messages;
    previous = qInstallMessageHandler(captureMessage);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(previous);
    capturedMessages = nullptr;
}

QStringList MessageCapture::texts(QtMsgType type) const
{
    QStringList result;
    for (const LoggedMessage &m : messages) {
        if (m.type == type)
            result << m.text;
    }
    return result;
}

QStringList messagesOf(const QVector<QPointF> &points)
{
    QStringList texts;
    for (const QPointF &p : points)
        texts << PointMessages::text(p.x(), p.y());
    return texts;
}
