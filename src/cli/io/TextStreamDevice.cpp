#include "cli/io/TextStreamDevice.h"

#include <QTextStream>

TextStreamDevice::TextStreamDevice(QTextStream &stream)
    : stream(stream)
{
    open(QIODevice::WriteOnly);
}

qint64 TextStreamDevice::readData(char *, qint64)
{
    return -1;
}

qint64 TextStreamDevice::writeData(const char *data, qint64 size)
{
    stream << QLatin1String(data, int(size));
    if (stream.status() != QTextStream::Ok) {
        // The device beneath the stream knows why, in the system's words ("No space left on
        // device"); a string beneath it cannot fail.
        setErrorString(stream.device() ? stream.device()->errorString()
                                       : QStringLiteral("the output was not written"));
        return -1;
    }
    return size;
}
