/*
 * Asks the C library's isatty; the Windows one may return any nonzero value for yes, hence the
 * different comparison.
 */
#include "platform/Terminal.h"

#include "platform/Platform.h"

#if MARLOVEX_PLATFORM(UNIX)
#include <unistd.h>

bool isTerminal(int descriptor)
{
    return ::isatty(descriptor) == 1;
}

#elif MARLOVEX_PLATFORM(WINDOWS)
#include <io.h>

bool isTerminal(int descriptor)
{
    return ::_isatty(descriptor) != 0;
}

#else

bool isTerminal(int)
{
    return false;
}

#endif
