#pragma once

#include <cstddef>

// How a large store that is about to be written gets its memory. A page the program touches for
// the first time costs a page fault, and on some systems (virtual machines most of all) a fault
// costs tens of microseconds, more than reading the lines that fill the page. Both functions are
// advice: they change no content, and elsewhere, or when the system declines, nothing happens.

// Asks the system to back the memory from begin, size bytes, with large pages where it has them
// and leaves that to each program (Linux's transparent huge pages in "madvise" mode): millions of
// points then cost a few hundred page faults instead of hundreds of thousands. A large page is held
// whole once touched, so give only memory that will be written; only the large pages that lie
// wholly within it are used.
void adviseLargePages(void *begin, std::size_t size);

// Makes the memory from begin, size bytes, present and writable in one step (Linux 5.14 and later),
// instead of one fault per page as it is first written.
void prefaultPages(void *begin, std::size_t size);
