#pragma once

#include <QtGlobal>

class QByteArray;

// Sources whose reads may wait on another program: a named pipe, a terminal, a character device.
// They are opened so that neither the open nor a read ever blocks the caller for longer than it
// chose, so that a window can handle its events while it waits. Systems other than Unix have no
// such descriptors: openWaitingSource gives -1 there, and the caller opens the file as usual.

// A descriptor open for reading without blocking, when path names such a source; -1 when it names
// anything else (a regular file, a folder, a block device) or does not open this way, so that the
// caller opens it as a file, which then also says why it fails.
int openWaitingSource(const QByteArray &path);
// Closes a descriptor openWaitingSource gave that nothing else took over.
void closeWaitingSource(int fd);

// Reads at most size bytes of what fd has, waiting up to waitMsec (-1: as long as it takes) for
// the first of them: the number read, 0 at the source's end, -1 on an error (errno says which), -2
// when nothing came in time. A named pipe that no program has opened for writing yet is waited on,
// not taken for its end.
qint64 readWaitingSource(int fd, char *data, qint64 size, int waitMsec);
