/*
 * Passes a QIODevice's writes and syncs straight to FileSystem calls on the descriptor, and turns
 * their failure reasons into the device's error string.
 */
#include "files/DescriptorDevice.h"

#include "files/FileSystem.h"

DescriptorDevice::DescriptorDevice(int descriptor, const std::atomic<bool> *cancel)
    : fd(descriptor)
    , cancel(cancel)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool DescriptorDevice::sync()
{
    QString why;
    if (FileSystem::syncToDisk(fd, &why))
        return true;
    setErrorString(why);
    return false;
}

qint64 DescriptorDevice::readData(char *, qint64)
{
    return -1;
}

qint64 DescriptorDevice::writeData(const char *data, qint64 size)
{
    QString why;
    if (FileSystem::writeAll(fd, data, size, &why, cancel))
        return size;
    // Bytes that went out before the failure are not counted: the result is the full size or -1.
    setErrorString(why);
    return -1;
}
