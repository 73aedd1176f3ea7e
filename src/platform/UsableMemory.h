#pragma once

#include <QtGlobal>

// The bytes of memory this process may use at most: the machine's physical memory, or less where
// its container (a cgroup's memory.max) or its own limits (RLIMIT_AS, RLIMIT_DATA) allow less;
// -1 where the system does not tell.
qint64 usableMemory();
