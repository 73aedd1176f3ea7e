#pragma once

#include "RatioCommandLine.h"

class QStringList;
class QTextStream;

// marlovex-ratio from its arguments (the program first) to its exit status: help, version, a
// usage error or a run. The command line is read before any application object exists, so that
// the program can choose the one it needs.
class RatioCommand
{
public:
    explicit RatioCommand(const QStringList &arguments);

    // Whether the run paints a picture: that needs fonts, and so a QGuiApplication; everything
    // else runs on a QCoreApplication.
    bool paints() const;

    // Runs under the application object. The result and the help go to out, one line per
    // failure to err.
    int exec(QTextStream &out, QTextStream &err);

private:
    RatioCommandLine commandLine;
    RatioCommandLine::Request request;
};
