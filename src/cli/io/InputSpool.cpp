#include "cli/io/InputSpool.h"

#include "files/FileSystem.h"
#include "files/SignalCleanup.h"
#include "platform/Failure.h"

#include <QByteArray>
#include <QDir>
#include <QIODevice>

#include <algorithm>
#include <atomic>

namespace {

// Read by every thread that keeps an input, set by tests between runs.
std::atomic<qint64> testLimit{0};
constexpr qint64 blockSize = qint64(1) << 16;

QString bytesText(qint64 bytes)
{
    // Whole mebibytes are shortened: 1 << 30 gives "1024 MiB", while 1000 gives "1000 bytes".
    return bytes % (qint64(1) << 20) == 0 ? QStringLiteral("%1 MiB").arg(bytes >> 20)
                                          : QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

qint64 InputSpool::limit()
{
    const qint64 set = testLimit.load();
    return set > 0 ? set : defaultLimit;
}

void InputSpool::setLimit(qint64 bytes)
{
    // A negative value becomes 0, which limit() takes as the default.
    testLimit = std::clamp(bytes, qint64(0), defaultLimit);
}

InputSpool::~InputSpool()
{
    file.close();
    kept.remove();
}

bool InputSpool::take(QIODevice &source, QString *error)
{
    QString why;
    name = FileSystem::createUnnamed(file, QDir::tempPath(), QStringLiteral("marlovex-ratio-input."), &kept, &why);
    if (name.isEmpty())
        return fail(error, QStringLiteral("no temporary file to keep it in: ") + why);
    const qint64 most = limit();
    QByteArray block(int(blockSize), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = source.read(block.data(), blockSize);
        if (got < 0)
            return fail(error, QStringLiteral("reading stopped: ") + source.errorString());
        if (got == 0 && !source.waitForReadyRead(-1))
            break; // the end: a file or pipe at its end, or a device with nothing more to come
        total += got;
        if (total > most)
            return fail(error, QStringLiteral("it holds more than %1; give it as a file").arg(bytesText(most)));
        if (!FileSystem::writeAll(file.handle(), block.constData(), got, &why))
            return fail(error, QStringLiteral("cannot keep it in a temporary file: ") + why);
    }
    // Kept open: without a name, the file lives as long as its descriptor.
    return true;
}
