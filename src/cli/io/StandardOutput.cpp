#include "cli/io/StandardOutput.h"

#include <cstdio>

// Unbuffered on the descriptor itself, so that a failed write reports the system's reason; the
// text stream gathers the output in between.
StandardOutput::StandardOutput()
    : device(fileno(stdout))
    , text(&device)
{
}

QString StandardOutput::finish()
{
    text.flush();
    if (text.status() != QTextStream::Ok || !device.sync())
        return device.errorString();
    return QString();
}
