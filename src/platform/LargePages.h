#pragma once

#include <cstddef>

// Asks the system to back the memory from begin, size bytes, with large pages where it has them
// and leaves that to each program (Linux's transparent huge pages in "madvise" mode): a store of
// many millions of points then costs a few hundred page faults instead of tens of thousands.
// Nothing happens for a store below 64 MiB, elsewhere, or when the system declines.
void adviseLargePages(void *begin, std::size_t size);
