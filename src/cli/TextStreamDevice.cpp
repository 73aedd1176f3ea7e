#include "TextStreamDevice.h"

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
        setErrorString(QStringLiteral("the output was not written"));
        return -1;
    }
    return size;
}
