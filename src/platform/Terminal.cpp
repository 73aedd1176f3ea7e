#include "platform/Terminal.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <unistd.h>

bool isTerminal(int descriptor)
{
    return ::isatty(descriptor) == 1;
}

#elif defined(Q_OS_WIN)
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
