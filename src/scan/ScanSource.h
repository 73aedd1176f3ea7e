#pragma once

#include <QFile>

class ReadProgress;

// A scan file opened as the panel reads it, ReadOnly | Text. A regular file (and a folder, which
// fails to open) opens and reads as any QFile. Anything else (a named pipe, a terminal, a
// character device) may wait on another program, to open as well as for each piece of data: it
// is opened without blocking, and each read waits in steps of a tenth of a second, telling
// progress after each step without data (waiting()) and after each piece of data (reading()),
// until it has all the bytes asked for, the end, an error, or progress gives up. So the reader
// gets exactly the bytes a blocking read gives, in the same blocks, while the window handles its
// events and its Cancel works throughout. Without progress a read waits as long as it takes.
class ScanSource : public QFile
{
public:
    explicit ScanSource(const QString &name);
    ~ScanSource() override;

    // False, with the reason in errorString(), when it does not open. progress must outlive the
    // reads.
    bool openForReading(ReadProgress *progress);

    // Why an empty name opens nothing: the toolkit's own words, which it would also print.
    static QString noNameReason() { return QStringLiteral("No file name specified"); }

    // Whether progress gave up during a read, which then returned -1: what came before is only a
    // part of the source.
    bool canceled() const { return gaveUp; }

    // Whether reading stopped at an error, with the reason in errorString().
    bool readFailed() const { return failed || error() != QFileDevice::NoError; }

    // The bytes taken from the source so far, before any text-mode change: once a read has
    // reached the end, the offset where a file that grows has new data. A file's is its position,
    // as its reader may have moved it (to sample the file, or past the parts read by threads).
    qint64 bytesTaken() const { return waits ? bytesRead : pos(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    ReadProgress *progress = nullptr;
    bool waits = false; // opened without blocking: reads wait here, under progress
    bool gaveUp = false;
    bool failed = false;
    bool ended = false;
    qint64 bytesRead = 0; // by the waiting reads
};
