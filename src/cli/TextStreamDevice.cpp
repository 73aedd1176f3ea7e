#include "TextStreamDevice.h"

#include <QFileDevice>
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
        // The file beneath the stream knows why, in the system's words ("No space left on device").
        const auto *file = qobject_cast<const QFileDevice *>(stream.device());
        setErrorString(file && file->error() != QFileDevice::NoError ? file->errorString()
                                                                      : QStringLiteral("the output was not written"));
        return -1;
    }
    return size;
}
