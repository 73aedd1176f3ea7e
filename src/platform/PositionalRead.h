#pragma once

#include <QtGlobal>

// Reads up to size bytes of the open file descriptor fd at offset, without moving its position, so
// that threads may read one file at once: the bytes read (0 at the end), or -1 with errno set.
// Where the system has no such read, -2: then a file is read by one thread only.
qint64 readAt(int fd, char *data, qint64 size, qint64 offset);

// Whether the descriptor is a regular file, whose bytes do not change by being read.
bool isRegularFile(int fd);
