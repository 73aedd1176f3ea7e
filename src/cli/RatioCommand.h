#pragma once

#include "cli/RatioCommandLine.h"

#include <QStringList>

class QIODevice;
class QTextStream;

// marlovex-ratio from its arguments (the program first) to its exit status: help, version, a
// usage error, a listing of column names or a run. The command line is read before any
// application object exists, so that the program can choose the one it needs.
class RatioCommand
{
public:
    explicit RatioCommand(const QStringList &arguments);

    // Whether the run paints a picture: that needs fonts, and so a QGuiApplication; everything
    // else runs on a QCoreApplication.
    bool paints() const;
    // Whether it runs a batch, whose own failure has a status of its own (BatchFailure).
    bool isBatch() const { return request == RatioCommandLine::Request::Batch; }

    // What "-" reads: by default the process's standard input, opened only when "-" is given; a
    // caller that runs the command in-process hands its own stream.
    void setStandardInput(QIODevice *device) { standardInput = device; }

    // Runs under the application object. The result and the help go to out, warnings and one
    // line per failure to err.
    int exec(QTextStream &out, QTextStream &err);

private:
    int run(QTextStream &out, QTextStream &err, QIODevice *input);

    RatioCommandLine commandLine;
    QString usageError; // why the command line was refused
    RatioCommandLine::Request request;
    QIODevice *standardInput = nullptr;
};
