#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

// One finished run of a built program.
struct ProgramRun
{
    int status = -1; // -1: it did not end by itself (a crash, a signal, no end within a minute)
    QByteArray out;  // standard output, unless the process sent it elsewhere
    QString err;

    QString outText() const { return QString::fromUtf8(out); }
};

// The environment a script has on a machine without a display: no platform chosen and no
// display, and the session's runtime folder set, as a login gives it, so that the toolkit has
// nothing to say about the machine.
QProcessEnvironment scriptEnvironment();

// Starts the program in process, which the caller has set up (environment, working folder,
// files for its streams), and waits for its end.
ProgramRun runProgram(QProcess &process, const QString &program, const QStringList &arguments);
// The same with input written to a pipe that is its standard input, then closed.
ProgramRun runProgram(QProcess &process, const QString &program, const QStringList &arguments,
                      const QByteArray &input);

// A PDF a program wrote without the moment it was made, which is all that differs between two
// runs a second apart.
QByteArray withoutCreationDate(QByteArray pdf);
