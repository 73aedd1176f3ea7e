#include "files/DescriptorDevice.h"

#include "files/FileSystem.h"

DescriptorDevice::DescriptorDevice(int descriptor)
    : fd(descriptor)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool DescriptorDevice::sync()
{
    const QString why = FileSystem::syncToDisk(fd);
    if (!why.isEmpty())
        setErrorString(why);
    return why.isEmpty();
}

qint64 DescriptorDevice::readData(char *, qint64)
{
    return -1;
}

qint64 DescriptorDevice::writeData(const char *data, qint64 size)
{
    const QString why = FileSystem::writeAll(fd, data, size);
    if (!why.isEmpty()) {
        setErrorString(why);
        return -1;
    }
    return size;
}
