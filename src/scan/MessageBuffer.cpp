#include "scan/MessageBuffer.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace {

// Collected bytes are written once this many have come together.
constexpr int blockSize = 1 << 20;

QtMessageHandler previousHandler = nullptr;
// Whether messages are formatted by a pattern of the user's; without one, a message of the
// "default" category is printed as it is.
bool customPattern = false;

QMutex &bufferLock()
{
    static QMutex lock;
    return lock;
}

QByteArray &buffer()
{
    static QByteArray bytes;
    return bytes;
}

void writeBuffer()
{
    QByteArray &bytes = buffer();
    if (bytes.isEmpty())
        return;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    bytes.clear();
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && context.category && std::strcmp(context.category, "default") == 0) {
        // The toolkit's handler prints qFormatLogMessage's result and a line feed, in the local
        // 8-bit encoding, and nothing when the pattern gives a null string.
        const QString formatted = customPattern ? qFormatLogMessage(type, context, message) : message;
        if (formatted.isNull())
            return;
        QMutexLocker locker(&bufferLock());
        QByteArray &bytes = buffer();
        bytes += formatted.toLocal8Bit();
        bytes += '\n';
        if (bytes.size() >= blockSize)
            writeBuffer();
        return;
    }
    {
        QMutexLocker locker(&bufferLock());
        writeBuffer();
    }
    previousHandler(type, context, message);
}

} // namespace

namespace MessageBuffer {

void install()
{
    customPattern = qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN");
    buffer().reserve(blockSize + 4096);
    previousHandler = qInstallMessageHandler(handle);
}

void flush()
{
    QMutexLocker locker(&bufferLock());
    writeBuffer();
}

bool takesBlocks()
{
    if (!previousHandler || customPattern)
        return false;
    // Asked by installing ours again: the handler it replaces is the one in force, which goes back
    // at once where it is another's.
    const QtMessageHandler current = qInstallMessageHandler(handle);
    if (current == handle)
        return true;
    qInstallMessageHandler(current);
    return false;
}

void writeBlock(const QByteArray &bytes)
{
    QMutexLocker locker(&bufferLock());
    writeBuffer();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace MessageBuffer
