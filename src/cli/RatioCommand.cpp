#include "RatioCommand.h"

#include "RatioCommandLine.h"
#include "RatioRun.h"

#include <QCoreApplication>
#include <QTextStream>

int runRatioCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    RatioCommandLine commandLine;
    switch (commandLine.parse(arguments)) {
    case RatioCommandLine::Request::Help:
        out << commandLine.helpText();
        return 0;
    case RatioCommandLine::Request::Version:
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    case RatioCommandLine::Request::UsageError:
        err << QCoreApplication::applicationName() << ": " << commandLine.error() << " (see --help)\n";
        return RatioFailure;
    case RatioCommandLine::Request::Run:
        break;
    }
    return RatioRun(commandLine.options()).exec(out, err);
}
