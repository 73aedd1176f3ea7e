#pragma once

#include <QtGlobal>

// The most memory this process has held resident so far, in bytes, or -1 where the system does
// not say.
qint64 peakResidentBytes();

// The memory this process holds resident now, in bytes, or -1 where the system does not say.
qint64 currentResidentBytes();
