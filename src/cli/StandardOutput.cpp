#include "StandardOutput.h"

#include <cstdio>

StandardOutput::StandardOutput()
{
    // Unbuffered on the descriptor itself, so that a failed write reports the system's reason;
    // the text stream gathers the output in between.
    if (file.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        text.setDevice(&file);
}

QString StandardOutput::finish()
{
    if (!file.isOpen())
        return file.errorString();
    text.flush();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (text.status() != QTextStream::Ok)
        return QStringLiteral("the output was not written");
    return QString();
}
