#include "RatioCommand.h"

#include "RatioRun.h"

#include <QCoreApplication>
#include <QTextStream>

RatioCommand::RatioCommand(const QStringList &arguments)
    : request(commandLine.parse(arguments))
{
}

bool RatioCommand::paints() const
{
    return request == RatioCommandLine::Request::Run && !commandLine.options().png.isEmpty();
}

int RatioCommand::exec(QTextStream &out, QTextStream &err)
{
    switch (request) {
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
