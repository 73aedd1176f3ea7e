/*
 * Ignores SIGPIPE for the whole process, so such writes return EPIPE.
 */
#include "platform/BrokenPipe.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

void ignoreBrokenPipe()
{
#ifdef Q_OS_UNIX
    std::signal(SIGPIPE, SIG_IGN);
#endif
}
