#include "cli/io/StandardOutput.h"

#include "platform/Failure.h"

#include <cstdio>

// Unbuffered on the descriptor itself, so that a failed write reports the system's reason; the
// text stream gathers the output in between.
StandardOutput::StandardOutput()
    : device(fileno(stdout))
    , text(&device)
{
}

bool StandardOutput::finish(QString *error)
{
    text.stream().flush();
    if (text.stream().status() != QTextStream::Ok || !device.sync())
        return fail(error, device.errorString());
    return true;
}
