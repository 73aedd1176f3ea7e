#pragma once

#include <QIODevice>

#include <atomic>

// A write-only device on a descriptor the caller holds open, unbuffered: every write is completed
// (a short write continued, an interrupted one retried) or fails with the system's reason as its
// error string ("No space left on device", "Broken pipe"), never a count that falls short
// silently. The descriptor stays open. With cancel, a descriptor that takes no more for now is
// waited on in short steps until *cancel is set (FileSystem::writeAll).
class DescriptorDevice : public QIODevice
{
public:
    explicit DescriptorDevice(int descriptor, const std::atomic<bool> *cancel = nullptr);

    int descriptor() const { return fd; }

    // Writes a regular file's data through to its disk (see FileSystem::syncToDisk). False with
    // the reason as the error string.
    bool sync();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    int fd;
    const std::atomic<bool> *cancel;
};
