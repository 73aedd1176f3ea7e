#pragma once

#include "files/OutputFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <optional>

class ScanBase;

// A file the window writes of its panel, as marlovex-ratio writes its outputs: made whole in memory
// on the panel's thread, then written through the command line's OutputFile on any thread, so
// that a failure leaves the file as it was and a loaded scan's file is never written over. The
// write never waits on another program to begin: a FIFO that no program reads is refused.
class ExportFile
{
    Q_DECLARE_TR_FUNCTIONS(ExportFile)

public:
    // A file's bytes made and its target resolved, ready to be written on any thread; or why not.
    struct Prepared
    {
        QString error; // empty when ready
        QString path;
        QByteArray bytes;
        std::optional<OutputFile> file;
    };

    // The target resolved, and refused where it is one of the scans' files under any name; the
    // bytes are the caller's to make.
    static Prepared target(const QString &path, const ScanBase &panel);
    // The ratio curve as marlovex-ratio --table writes it of the same comparison, to path.
    static Prepared table(const QString &path, const ScanBase &panel);
    // Writes what was prepared; every wait (a pipe's reader that takes its time, another program's
    // lock) looks at *cancel. Empty when written, else why not, in one or two sentences naming the
    // file; *canceled tells a write that *cancel ended.
    static QString write(Prepared &prepared, const std::atomic<bool> *cancel, bool *canceled);
    // Writes it on the calling thread: empty when written, else why not.
    static QString write(Prepared prepared);
};
