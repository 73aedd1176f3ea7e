#pragma once

#include "files/DescriptorDevice.h"
#include "files/FileNames.h"

#include <QString>
#include <QTextStream>

// The program's standard output as a text stream whose every write is checked: a result that
// does not reach its reader (a full disk, a closed stream, a reader that went away) is a
// failure of the run, never a success with lines missing.
class StandardOutput
{
public:
    StandardOutput();

    QTextStream &stream() { return text.stream(); }

    // Writes out what the stream holds, and through to the disk when standard output is a file.
    // False when something was not written, with the reason in the system's words ("No space
    // left on device").
    bool finish(QString *error);

private:
    DescriptorDevice device;
    FileNames::TextOutput text;
};
