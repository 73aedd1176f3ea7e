/*
 * Opens a scan either as a plain QFile or through a descriptor that it waits on in steps.
 * openForReading settles which for the life of the source, and readData follows that choice. The
 * flags gaveUp, failed and ended outlast a call, so a waiting source that has stopped is not read
 * again.
 */
#include "scan/ScanSource.h"

#include "files/FileNames.h"
#include "platform/WaitingSource.h"
#include "scan/ReadProgress.h"

#include <cerrno>

namespace {

constexpr QIODevice::OpenMode scanMode = QIODevice::ReadOnly | QIODevice::Text;
// How long one wait for data lasts when someone hears of the waiting.
constexpr int waitStep = 100;

} // namespace

ScanSource::ScanSource(const QString &name)
    : QFile(name)
{
}

ScanSource::~ScanSource() = default;

bool ScanSource::openForReading(ReadProgress *progress)
{
    this->progress = progress;
    if (fileName().isEmpty()) {
        setErrorString(noNameReason());
        return false;
    }
    const int fd = openWaitingSource(FileNames::encode(fileName()));
    if (fd < 0) {
        QString reason;
        if (FileNames::open(*this, scanMode, &reason))
            return true;
        setErrorString(reason);
        return false;
    }
    // From here QFile owns the descriptor and closes it with itself; when this open fails it is
    // still ours, hence the close below.
    if (!open(fd, scanMode, QFileDevice::AutoCloseHandle)) {
        closeWaitingSource(fd);
        return false;
    }
    waits = true;
    return true;
}

qint64 ScanSource::readData(char *data, qint64 maxSize)
{
    if (!waits)
        return QFile::readData(data, maxSize);
    if (gaveUp || failed)
        return -1;
    if (ended)
        return 0;
    qint64 filled = 0;
    while (filled < maxSize) {
        const qint64 got = readWaitingSource(int(handle()), data + filled, maxSize - filled, progress ? waitStep : -1);
        if (got == 0) {
            ended = true; // a terminal's end of input included, which is not asked again
            break;
        }
        if (got == -1) {
            setErrorString(qt_error_string(errno));
            failed = true;
            break;
        }
        if (got == -2) { // nothing within the step (a wait without progress has no end)
            if (progress && !progress->waiting()) {
                gaveUp = true;
                return -1;
            }
            continue;
        }
        filled += got;
        bytesRead += got;
        // Only a piece that leaves the request unfilled is reported: with 16384 bytes asked for
        // and pieces of 4096, reading() hears of the first three.
        if (filled < maxSize && progress && !progress->reading(bytesRead, -1)) {
            gaveUp = true;
            return -1;
        }
    }
    // Bytes that came before an error are handed over first; the next call then finds failed set
    // and returns -1.
    return filled > 0 || !failed ? filled : -1;
}
