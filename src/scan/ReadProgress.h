#pragma once

#include <QtGlobal>

// What a long read reports while it runs, and how it is stopped: the reader calls it from its
// read loop, and the caller may show it and offer to cancel. A plain interface, so that the
// reading stays free of any user interface.
class ReadProgress
{
public:
    virtual ~ReadProgress() = default;

    // bytesRead of totalBytes so far; totalBytes is -1 for a source without a size (a pipe, a
    // device). Called at least once per mebibyte read. False stops the read.
    virtual bool reading(qint64 bytesRead, qint64 totalBytes) = 0;

    // The source has no data for now (a pipe whose writer is silent or has not come yet, a
    // terminal); called about every tenth of a second while it stays so. False gives up waiting.
    virtual bool waiting() = 0;
};
