#pragma once

#include <QString>
#include <QStringList>

// The program's arguments as text, each checked to turn back into the very bytes it came from,
// so that a file name opens the file it names and two names never become one.
class ProgramArguments
{
public:
    ProgramArguments(int argc, char **argv);

    // The program first.
    const QStringList &list() const { return arguments; }
    // Why an argument was refused, naming it; empty when every one survives as text.
    QString error() const { return refusal; }

private:
    QStringList arguments;
    QString refusal;
};
