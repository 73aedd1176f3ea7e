/*
 * Ignores SIGPIPE for the whole process, so such a write returns EPIPE.
 */
#include "platform/BrokenPipe.h"

#include "platform/Platform.h"

#if MARLOVEX_PLATFORM(UNIX)
#include <csignal>
#endif

void ignoreBrokenPipe()
{
#if MARLOVEX_PLATFORM(UNIX)
    std::signal(SIGPIPE, SIG_IGN);
#endif
}
